// Small helpers to write SVG text for the art generator: colours, shading and
// shapes in one flat style (dark outline, light from the upper left).
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Color {
    int r = 0, g = 0, b = 0;
    static constexpr Color hex(uint32_t v) { return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}; }
    std::string str() const { return fmt::format("#{:02x}{:02x}{:02x}", clamp(r), clamp(g), clamp(b)); }
    static int clamp(int v) { return std::clamp(v, 0, 255); }
    // f < 1 darkens, f > 1 lightens towards white.
    Color shade(double f) const {
        if (f <= 1) return {int(r * f), int(g * f), int(b * f)};
        double t = std::min(1.0, f - 1);
        return {int(r + (255 - r) * t), int(g + (255 - g) * t), int(b + (255 - b) * t)};
    }
    Color mix(Color o, double t) const {
        return {int(r + (o.r - r) * t), int(g + (o.g - g) * t), int(b + (o.b - b) * t)};
    }
};

// The shared palette.
namespace pal {
inline constexpr Color ink = Color::hex(0x1e1826);       // outline
inline constexpr Color white = Color::hex(0xffffff);
inline constexpr Color cream = Color::hex(0xfff3d6);
inline constexpr Color gold = Color::hex(0xf7c23a);
inline constexpr Color goldDark = Color::hex(0xc1841c);
inline constexpr Color silver = Color::hex(0xc9d3de);
inline constexpr Color iron = Color::hex(0x8a9199);
inline constexpr Color steel = Color::hex(0x5d6670);
inline constexpr Color gunmetal = Color::hex(0x3b4048);
inline constexpr Color wood = Color::hex(0x9a6334);
inline constexpr Color woodDark = Color::hex(0x6b3f1f);
inline constexpr Color red = Color::hex(0xe0443c);
inline constexpr Color orange = Color::hex(0xf08a2c);
inline constexpr Color yellow = Color::hex(0xffd84a);
inline constexpr Color green = Color::hex(0x5cbf4a);
inline constexpr Color teal = Color::hex(0x33b5a5);
inline constexpr Color blue = Color::hex(0x3d8fe0);
inline constexpr Color navy = Color::hex(0x2b3f78);
inline constexpr Color purple = Color::hex(0x8c52d6);
inline constexpr Color pink = Color::hex(0xf06fa8);
inline constexpr Color skin = Color::hex(0xf2c29b);
inline constexpr Color zombie = Color::hex(0x8fbf6a);
inline constexpr Color bone = Color::hex(0xece3c8);
inline constexpr Color ice = Color::hex(0x9fe3ff);
inline constexpr Color fire = Color::hex(0xff7a1f);
inline constexpr Color dark = Color::hex(0x2d2838);
}  // namespace pal

inline std::string num(double v) {
    double r = std::round(v * 100) / 100;
    if (r == 0) r = 0;  // no "-0"
    return fmt::format("{:g}", r);
}

// Outline width in points used by every sprite.
inline constexpr double kLine = 1.1;

// One SVG document being written; coordinates in points.
class Svg {
public:
    Svg(double w, double h) : w_(w), h_(h) {}
    double width() const { return w_; }
    double height() const { return h_; }

    Svg& raw(std::string_view s) { body_ += s; body_ += '\n'; return *this; }

    // Fill and outline attributes.
    static std::string paint(Color fill, double line = kLine, Color stroke = pal::ink) {
        if (line <= 0) return fmt::format("fill=\"{}\"", fill.str());
        return fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"{}\" stroke-linejoin=\"round\" stroke-linecap=\"round\"",
                           fill.str(), stroke.str(), num(line));
    }
    static std::string paintA(Color fill, double alpha) {
        return fmt::format("fill=\"{}\" fill-opacity=\"{}\"", fill.str(), num(alpha));
    }
    static std::string strokeOnly(Color stroke, double line, double alpha = 1) {
        return fmt::format("fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" stroke-opacity=\"{}\" stroke-linejoin=\"round\" stroke-linecap=\"round\"",
                           stroke.str(), num(line), num(alpha));
    }

    Svg& rect(double x, double y, double w, double h, double rx, const std::string& p) {
        return raw(fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" rx=\"{}\" {}/>", num(x), num(y), num(w), num(h), num(rx), p));
    }
    Svg& circle(double cx, double cy, double r, const std::string& p) {
        return raw(fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"{}\" {}/>", num(cx), num(cy), num(r), p));
    }
    Svg& ellipse(double cx, double cy, double rx, double ry, const std::string& p) {
        return raw(fmt::format("<ellipse cx=\"{}\" cy=\"{}\" rx=\"{}\" ry=\"{}\" {}/>", num(cx), num(cy), num(rx), num(ry), p));
    }
    Svg& path(std::string_view d, const std::string& p) {
        return raw(fmt::format("<path d=\"{}\" {}/>", d, p));
    }
    Svg& poly(const std::vector<std::pair<double, double>>& pts, const std::string& p) {
        std::string s;
        for (auto& [x, y] : pts) s += num(x) + "," + num(y) + " ";
        return raw(fmt::format("<polygon points=\"{}\" {}/>", s, p));
    }
    Svg& line(double x1, double y1, double x2, double y2, Color c, double wdt, double alpha = 1) {
        return raw(fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" {}/>", num(x1), num(y1), num(x2), num(y2), strokeOnly(c, wdt, alpha)));
    }
    // Groups with a transform.
    Svg& begin(std::string_view transform, double opacity = 1) {
        if (opacity < 1) return raw(fmt::format("<g transform=\"{}\" opacity=\"{}\">", transform, num(opacity)));
        return raw(fmt::format("<g transform=\"{}\">", transform));
    }
    Svg& end() { return raw("</g>"); }
    // Gradients: returns "url(#id)" to use as a fill.
    std::string linear(Color a, Color b, double x1, double y1, double x2, double y2, double oa = 1, double ob = 1) {
        std::string id = fmt::format("g{}", ids_++);
        defs_ += fmt::format(
            "<linearGradient id=\"{}\" gradientUnits=\"userSpaceOnUse\" x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\">"
            "<stop offset=\"0\" stop-color=\"{}\" stop-opacity=\"{}\"/><stop offset=\"1\" stop-color=\"{}\" stop-opacity=\"{}\"/></linearGradient>\n",
            id, num(x1), num(y1), num(x2), num(y2), a.str(), num(oa), b.str(), num(ob));
        return fmt::format("url(#{})", id);
    }
    std::string radial(Color a, Color b, double cx, double cy, double r, double oa = 1, double ob = 1) {
        std::string id = fmt::format("g{}", ids_++);
        defs_ += fmt::format(
            "<radialGradient id=\"{}\" gradientUnits=\"userSpaceOnUse\" cx=\"{}\" cy=\"{}\" r=\"{}\">"
            "<stop offset=\"0\" stop-color=\"{}\" stop-opacity=\"{}\"/><stop offset=\"1\" stop-color=\"{}\" stop-opacity=\"{}\"/></radialGradient>\n",
            id, num(cx), num(cy), num(r), a.str(), num(oa), b.str(), num(ob));
        return fmt::format("url(#{})", id);
    }
    static std::string fillUrl(const std::string& url, double line = kLine) {
        if (line <= 0) return fmt::format("fill=\"{}\"", url);
        return fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"{}\" stroke-linejoin=\"round\"", url, pal::ink.str(), num(line));
    }

    std::string text() const {
        return fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n<defs>{2}</defs>\n{3}</svg>\n",
                           num(w_), num(h_), defs_, body_);
    }

private:
    double w_, h_;
    std::string body_;
    std::string defs_;
    int ids_ = 0;
};

// A small deterministic random source (xorshift), so looks vary by seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() { s_ ^= s_ << 13; s_ ^= s_ >> 7; s_ ^= s_ << 17; return s_; }
    double uniform(double a, double b) { return a + (b - a) * double(next() % 1000000) / 1000000.0; }
    int range(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }
private:
    uint64_t s_;
};

// Where a finished sprite goes.
struct SpriteOut {
    std::string folder;  // e.g. "sprites/hero"
    std::string name;    // file stem
    Svg svg;
    double pivotX = 0.5, pivotY = 0.5;
    double scale = 3;    // pixels per point
    // Logical size over drawn size: a boss enemy is drawn at twice the size for its detail
    // but declared at a normal enemy's size, since the game shows bosses at scale 2.
    double logicalScale = 1;
};

// Every family adds its sprites here.
using Sink = std::vector<SpriteOut>;

void addCharacters(Sink&);
void addWeapons(Sink&);
void addItems(Sink&);
void addInterface(Sink&);
void addScenery(Sink&);

// Splits a sprite key into (folder, name) by its group word; texture keys give
// the path's directory and stem.
std::pair<std::string, std::string> placeOfKey(std::string_view key);

// Adds the sprite of a key to the sink, drawn at `scale` pixels a point.
void put(Sink& sink, std::string_view key, Svg s, double scale = 3);

}  // namespace art
