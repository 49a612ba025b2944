// Bullets, hit sprites and effects; drops and materials; card pictures and
// guardian medals.
#include "Glyphs.h"
#include "Figure.h"
#include "strings/Art.h"

#include <cstdlib>
#include <set>

namespace art {
namespace {

using C = Color;
// Passes a packed hexadecimal literal to Color::hex, so colours can be written inline. Parameters
// for height are called hgt in these functions because a parameter called h would hide this helper
// inside the function body.
constexpr C h(uint32_t v) { return C::hex(v); }

// A soft glowing burst: rays and a bright core.
Svg burst(double size, Color c, int rays, double inner = 0.45) {
    // Paints from back to front, since later SVG shapes cover earlier ones: halo, outer star,
    // inner star, white core. For size 12 the centre is 6, the halo radius 5.7 and the core radius
    // 1.32. rays is used as a divisor below and must be above zero.
    Svg s(size, size);
    double m = size / 2;
    s.circle(m, m, m * 0.95, Svg::paintA(c, 0.25));
    s.poly(starPoints(m, m, m * 0.92, inner, rays, -90), Svg::paint(c, kLine * 0.8));
    // The start angle is moved by 180 / rays, half the spacing between neighbouring points, so the
    // inner star's points fall between the outer ones. With 6 rays it starts at -60 instead of
    // -90.
    s.poly(starPoints(m, m, m * 0.55, inner + 0.1, rays, -90 + 180.0 / rays), Svg::paint(c.shade(1.5), 0));
    s.circle(m, m, m * 0.22, Svg::paint(pal::white, 0));
    return s;
}

// Flying shots point right unless `left`.
Svg slug(double w, double hgt, Color c, bool left, bool trail = true) {
    Svg s(w, hgt);
    // The mirror maps x to w - x: scaling by -1 throws the drawing to negative x and the
    // translation brings it back onto the canvas. The group is opened in both cases, so the single
    // end() below matches whichever way the shot points.
    s.begin(left ? fmt::format("translate({} 0) scale(-1 1)", num(w)) : "translate(0 0)");
    if (trail) s.path(fmt::format("M0 {} L{} {} L{} {} Z", num(hgt / 2), num(w * 0.6), num(hgt * 0.2), num(w * 0.6), num(hgt * 0.8)), Svg::paintA(c, 0.45));
    // The corner radius is half the height, which turns the rectangle into a capsule. It starts at
    // 35% of the width while the trail reaches to 60%, so it must be painted after the trail to
    // hide the trail's blunt end.
    s.rect(w * 0.35, hgt * 0.18, w * 0.62, hgt * 0.64, hgt * 0.32, Svg::paint(c.shade(1.2), kLine * 0.7));
    s.rect(w * 0.45, hgt * 0.3, w * 0.35, hgt * 0.18, hgt * 0.09, Svg::paint(pal::white, 0));
    s.end();
    return s;
}

// Draws an orb with a tail on a canvas half as wide again as it is high. For size 9 the canvas is
// 13.5 by 9, r is 4.5 and the orb is centred at x 9; its halo reaches 13.275, just inside the
// right edge. Mirrored, the centre moves to x 4.5.
Svg orbShot(double size, Color c, bool left) {
    Svg s(size * 1.5, size);
    double r = size / 2;
    s.begin(left ? fmt::format("translate({} 0) scale(-1 1)", num(size * 1.5)) : "translate(0 0)");
    // The two curves run from the tail tip at the left edge to the top of the orb and back
    // underneath it. The tail's thick end lies under the halo and the orb, which are painted
    // afterwards.
    s.path(fmt::format("M0 {} Q{} {} {} {} Q{} {} 0 {} Z", num(r), num(r * 0.8), num(r * 0.3), num(r * 1.6), num(r * 0.2), num(r * 0.8), num(r * 1.7), num(r)),
           Svg::paintA(c, 0.5));
    s.circle(size * 1.5 - r, r, r * 0.95, Svg::paintA(c, 0.35));
    s.circle(size * 1.5 - r, r, r * 0.65, Svg::paint(c, kLine * 0.7));
    s.circle(size * 1.5 - r * 1.2, r * 0.8, r * 0.25, Svg::paint(pal::white, 0));
    s.end();
    return s;
}

// Wraps one named glyph in a square sprite of its own. The glyph gets 92% of the size, which
// leaves a small margin for its outline, and rot is in degrees about the centre of the canvas.
// With rot 0 the group changes nothing but still needs its end().
Svg glyphSprite(double size, std::string_view g, Color c, double rot = 0) {
    Svg s(size, size);
    s.begin(fmt::format("rotate({} {} {})", num(rot), num(size / 2), num(size / 2)));
    glyph(s, g, size / 2, size / 2, size * 0.92, c);
    s.end();
    return s;
}

// An arrow of length w pointing right (left: mirrored; down: turned to point at the ground).
Svg arrow(double w, double hgt, Color shaft, Color head, bool left, bool flaming, bool down = false) {
    // w and hgt describe the arrow lying on its side, so the canvas swaps them when the arrow
    // points down. A 16 by 6 arrow then gets a canvas 6 wide and 16 high.
    Svg s(down ? hgt : w, down ? w : hgt);
    double m = hgt / 2;
    // Turning by 90 degrees and moving right by hgt sends a point (x, y) to (hgt - y, x). The tip
    // of a 16 by 6 arrow at (16, 3) lands at (3, 16), the middle of the bottom edge. down is
    // tested first, so left has no effect on a falling arrow.
    s.begin(down ? fmt::format("translate({} 0) rotate(90)", num(hgt))
                 : left ? fmt::format("translate({} 0) scale(-1 1)", num(w)) : "translate(0 0)");
    // Both flame shapes come before the shaft and the head, so that the arrow stays readable on
    // top of its own fire.
    if (flaming) s.ellipse(w * 0.82, m, w * 0.2, hgt * 0.5, Svg::paintA(pal::yellow, 0.5));
    if (flaming) s.path(fmt::format("M0 {} Q{} {} {} {} Q{} {} 0 {} Z", num(m), num(w * 0.4), num(0), num(w * 0.8), num(m), num(w * 0.4), num(hgt), num(m)), Svg::paintA(pal::fire, 0.6));
    // An outline made from two strokes: the ink line is 2.2 wide and the shaft colour on top is 1
    // wide, which leaves 0.6 of ink showing on either side. Swapping the two lines would hide the
    // shaft.
    s.line(w * 0.08, m, w * 0.8, m, pal::ink, 2.2);
    s.line(w * 0.08, m, w * 0.8, m, shaft, 1);
    s.poly({{w * 0.75, m - hgt * 0.35}, {w, m}, {w * 0.75, m + hgt * 0.35}}, Svg::paint(head, kLine * 0.6));
    s.poly({{w * 0.05, m}, {w * 0.2, m - hgt * 0.35}, {w * 0.25, m}, {w * 0.2, m + hgt * 0.35}}, Svg::paint(pal::red, kLine * 0.5));
    s.end();
    return s;
}

Svg bat(int frame) {
    Svg s(14, 10);
    Color c = h(0x6a3a9a);
    // Vertical shift of the wings. SVG's y axis points down, so frame 1 with -3 lifts them and any
    // frame other than 0 or 1 lowers them by 3.
    double wy = frame == 0 ? 0 : frame == 1 ? -3 : 3;
    // The numbered placeholders use the same two heights for the left and the right wing, which
    // keeps the bat symmetric about x 7. In frame 1 the tips are at y 1 and the upper control
    // points at -1; in frame 2 they are at 7 and 5. The lower edge of the body does not move.
    s.path(fmt::format("M7 5 Q4 {0} 0.5 {1} Q2.5 6 3 8 Q5 6.5 7 7.5 Q9 6.5 11 8 Q11.5 6 13.5 {1} Q10 {0} 7 5 Z", num(2 + wy), num(4 + wy)), Svg::paint(c));
    s.ellipse(7, 6, 2.2, 2.6, Svg::paint(c.shade(0.8)));
    s.circle(6.2, 5.5, 0.5, Svg::paint(pal::yellow, 0)).circle(7.8, 5.5, 0.5, Svg::paint(pal::yellow, 0));
    s.poly({{5.5, 3.8}, {6, 2.5}, {6.6, 3.8}}, Svg::paint(c, 0)).poly({{7.4, 3.8}, {8, 2.5}, {8.5, 3.8}}, Svg::paint(c, 0));
    return s;
}

Svg pumpkinShot() {
    Svg s(11, 11);
    // The gradient is made on the same Svg that is filled with it, because an SVG fill refers to a
    // gradient by its id within the document. It runs from y 2 to 10.5, about the height of the
    // body.
    s.ellipse(5.5, 6, 5, 4.3, Svg::fillUrl(s.linear(pal::orange.shade(1.2), pal::orange.shade(0.75), 0, 2, 0, 10.5)));
    s.path("M5.5 1.8 Q5.5 6 5.5 10.2", Svg::strokeOnly(pal::orange.shade(0.6), 0.6));
    s.rect(4.8, 0.4, 1.4, 1.8, 0.4, Svg::paint(pal::green.shade(0.7), 0.5));
    s.poly({{3, 5}, {4.5, 5}, {3.75, 3.8}}, Svg::paint(pal::yellow, 0)).poly({{6.5, 5}, {8, 5}, {7.25, 3.8}}, Svg::paint(pal::yellow, 0));
    // Relative steps draw a zigzag mouth from x 3 to x 8, the same span as the outer corners of
    // the two eyes.
    s.path("M3 7 l1 0.8 l1 -0.8 l1 0.8 l1 -0.8 l1 0.8", Svg::strokeOnly(pal::yellow, 0.6));
    return s;
}

Svg axe(double size, Color head) {
    Svg s(size, size);
    // The axe is laid out on a 12 by 12 grid and scaled to the wanted size, so the coordinates
    // below are grid units. Size 11 gives a factor of about 0.917. size must be above zero, as the
    // outline width is divided by this factor.
    double k = size / 12;
    s.begin(fmt::format("scale({})", num(k)));
    s.line(2.5, 10, 9, 2.5, pal::ink, 2.4);
    s.line(2.5, 10, 9, 2.5, pal::wood, 1.2);
    // Dividing by k cancels the group's scale, so the outline of the head comes out at kLine
    // whatever the size. The handle strokes above have fixed grid widths and do grow with the axe.
    s.path("M6.5 2 Q11 0.5 11.5 5.5 Q9.5 3.8 8 5.8 Z", Svg::paint(head, kLine / k));
    s.end();
    return s;
}

Svg star4(double size, Color c) {
    Svg s(size, size);
    // A radius of 0.48 of the size, rather than half, keeps the four points and their outline
    // close to the canvas edge without starting on it.
    s.poly(starPoints(size / 2, size / 2, size * 0.48, 0.3, 4, -90), Svg::paint(c, kLine * 0.7));
    s.circle(size / 2, size / 2, size * 0.1, Svg::paint(pal::ink, 0));
    return s;
}

Svg dagger() {
    Svg s(11, 5);
    s.rect(0.5, 1.5, 3, 2, 0.8, Svg::paint(h(0x3a2a2a), kLine * 0.6));
    // The guard spans x 3.3 to 4.2. It overlaps the end of the grip at 3.5 and stops where the
    // blade begins, so no gap shows between the three parts.
    s.rect(3.3, 0.5, 0.9, 4, 0.3, Svg::paint(pal::green, 0));
    s.path("M4.2 1 L10.5 2.5 L4.2 4 Z", Svg::paint(pal::silver, kLine * 0.6));
    return s;
}

Svg laser(bool left) {
    Svg s(16, 4);
    // The beam and its bright core are both centred on the canvas at (8, 2), so a mirrored beam
    // would look the same and one picture serves both directions.
    s.rect(0.5, 0.5, 15, 3, 1.5, Svg::paintA(pal::blue, 0.5));
    s.rect(2, 1.2, 12, 1.6, 0.8, Svg::paint(h(0xbfe8ff), 0));
    (void)left;
    return s;
}

Svg ghostWisp() {
    Svg s(12, 12);
    s.circle(6, 6, 5.5, Svg::paintA(h(0xb8c8ff), 0.35));
    s.path("M6 1.5 Q10.5 1.5 10.5 6 Q10.5 10 6 10.5 Q9 8 7 6 Q4 4 6 1.5 Z", Svg::paint(h(0xdde6ff), kLine * 0.6));
    s.circle(5, 5.5, 0.8, Svg::paint(pal::ink, 0)).circle(7.3, 5.5, 0.7, Svg::paint(pal::ink, 0));
    return s;
}

Svg spit(bool hit) {
    // One function draws both states of the shot so that they share a colour. The splash needs a
    // square canvas, while the flying blob is wider than it is high.
    Svg s(hit ? 12 : 9, hit ? 12 : 7);
    Color c = h(0x9ad03a);
    if (hit) {
        for (int i = 0; i < 6; ++i) {
            // Places six drops 60 degrees apart, converted to radians for cos and sin. For i = 1
            // the drop sits at about (8, 9.46). A distance of 4 plus a radius of 1.5 reaches 5.5
            // from the centre, which leaves half a unit inside the 12 by 12 canvas.
            double a = i * 60 * 3.14159 / 180;
            s.circle(6 + std::cos(a) * 4, 6 + std::sin(a) * 4, 1.5, Svg::paint(c, kLine * 0.5));
        }
        // The middle blob has radius 2.6 and the drops begin 2.5 from the centre, so it slightly
        // covers their inner edges and the splash looks joined.
        s.circle(6, 6, 2.6, Svg::paint(c.shade(1.2), kLine * 0.6));
    } else {
        s.path("M8.5 3.5 Q8.5 6.5 5 6.5 Q1 6.5 0.5 3.5 Q3 4.5 4 2 Q6 0.5 8.5 3.5 Z", Svg::paint(c, kLine * 0.6));
        s.circle(6.5, 3.3, 0.8, Svg::paint(pal::white, 0));
    }
    return s;
}

Svg iceChunk(bool left) {
    Svg s(12, 7);
    // The 12 in the mirror is the canvas width from the line above; the two have to change
    // together or the shard leaves the canvas.
    s.begin(left ? "translate(12 0) scale(-1 1)" : "translate(0 0)");
    s.path("M0 3.5 L5 1.5 L5 5.5 Z", Svg::paintA(pal::ice, 0.5));
    s.poly({{3.5, 3.5}, {7, 0.5}, {11.5, 3.5}, {7, 6.5}}, Svg::paint(pal::ice, kLine * 0.6));
    s.poly({{7, 0.9}, {9.5, 3}, {7, 3.5}}, Svg::paint(pal::white, 0));
    s.end();
    return s;
}

Svg overlay(double w, double hgt, Color c, double a0, double a1) {
    Svg s(w, hgt);
    // Both gradient stops have the same colour, so just the opacity changes, from a0 to a1. The
    // radius follows the longer side: 340 by 250 gives 204, slightly less than the 211 from the
    // centre to a corner.
    std::string g = s.radial(c, c, w / 2, hgt / 2, std::max(w, hgt) * 0.6, a0, a1);
    s.rect(0, 0, w, hgt, 0, Svg::fillUrl(g, 0));
    return s;
}

Svg freezeOverlay() {
    Svg s(340, 250);
    std::string g = s.radial(pal::ice, pal::ice, 170, 125, 210, 0.05, 0.55);
    s.rect(0, 0, 340, 250, 0, Svg::fillUrl(g, 0));
    // A constant seed instead of a time-based one, so that generating the art again does not
    // scatter the flakes anew.
    Rng r(7);
    for (int i = 0; i < 26; ++i) {
        double x = r.uniform(0, 340), y = r.uniform(0, 250);
        // Keeps the middle of the screen free, so flakes land just in a frame around it: (20, 125)
        // is kept and (170, 125) is dropped. The 26 rounds are therefore tries, not flakes, and a
        // dropped try does not draw a size from the generator.
        if (x > 40 && x < 300 && y > 30 && y < 220) continue;
        glyph(s, "snowflake", x, y, r.uniform(8, 16), pal::white);
    }
    return s;
}

Svg bubble(double w, double hgt, Color c) {
    Svg s(w, hgt);
    // The ellipses are one unit smaller than the canvas on each side. The rim stroke below is 1.6
    // wide, of which 0.8 lies outside the path, so it is not cut off at the edge.
    s.ellipse(w / 2, hgt / 2, w / 2 - 1, hgt / 2 - 1, Svg::fillUrl(s.radial(c, c, w / 2, hgt / 2, w / 2, 0.05, 0.45), 0));
    s.ellipse(w / 2, hgt / 2, w / 2 - 1, hgt / 2 - 1, Svg::strokeOnly(c.shade(1.3), 1.6, 0.9));
    s.ellipse(w * 0.35, hgt * 0.25, w * 0.12, hgt * 0.06, Svg::paintA(pal::white, 0.7));
    return s;
}

// ---- collectable things -------------------------------------------------------------

void thing(Svg& s, std::string_view kind, double cx, double cy, double size) {
    // All kinds are drawn on a 20 by 20 grid with its centre at (10, 10); k scales that grid to
    // the size asked for.
    double k = size / 20;
    // SVG applies the list from right to left: the grid centre moves to the origin, is scaled, and
    // then goes to (cx, cy). With size 10 the grid corner (20, 20) ends up 5 units right of and
    // below the centre.
    s.begin(fmt::format("translate({} {}) scale({}) translate(-10 -10)", num(cx), num(cy), num(k)));
    // Undoes the scale for outlines, so that small and large pictures get lines of the same
    // weight. The floor of 0.5 stops lines on tiny things from swallowing the shape: at size 8, k
    // is 0.4 and the width stays at twice kLine in grid units.
    double lw = kLine / std::max(0.5, k);
    // Makes a fill that runs from a lighter shade at y0 to a darker one at y1, outlined with lw. A
    // part that covers less of the grid passes its own range, as the screw head does with 3 to
    // 7.5; otherwise it would show just a slice of the shading.
    auto F = [&](Color c, double y0 = 2, double y1 = 18) { return Svg::fillUrl(s.linear(c.shade(1.25), c.shade(0.72), 0, y0, 0, y1), lw); };
    if (kind == "gold") {
        // The darker ellipse sits 2.5 lower than the bright one and shows beneath it as the edge
        // of the coin, so it has to be painted first.
        s.ellipse(10, 12.5, 7.5, 5.5, F(pal::goldDark));
        s.ellipse(10, 10, 7.5, 5.5, F(pal::gold));
        s.ellipse(10, 10, 4.5, 3, Svg::strokeOnly(pal::goldDark, 1));
        s.ellipse(7.5, 8, 1.8, 1, Svg::paintA(pal::white, 0.7));
    } else if (kind == "token") {
        s.poly({{10, 2}, {17, 6}, {17, 14}, {10, 18}, {3, 14}, {3, 6}}, F(pal::purple));
        s.poly({{10, 5.5}, {14, 7.8}, {14, 12.2}, {10, 14.5}, {6, 12.2}, {6, 7.8}}, Svg::paint(pal::purple.shade(1.4), 0));
        s.poly(starPoints(10, 10, 3, 0.45), Svg::paint(pal::purple.shade(0.7), 0));
    } else if (kind == "diamond") {
        glyph(s, "gem", 10, 10, 19, h(0x4ac8f0));
    } else if (kind == "card") {
        s.rect(4, 2, 12, 16, 2, F(h(0x3a6ad0)));
        s.rect(6, 4, 8, 12, 1.2, Svg::strokeOnly(pal::gold, 1));
        s.poly(starPoints(10, 10, 3.5, 0.45), Svg::paint(pal::gold, 0));
    } else if (kind == "screw" || kind == "goldscrew" || kind == "terrascrew") {
        // The three screws differ in colour alone. The last choice needs no test of its own,
        // because the surrounding condition lets no fourth name in.
        Color c = kind == "screw" ? pal::iron : kind == "goldscrew" ? pal::gold : h(0x36c48e);
        s.rect(8, 7, 4, 11, 1, F(c, 7, 18));
        for (int i = 0; i < 4; ++i) s.line(8, 9 + i * 2.3, 12, 8 + i * 2.3, c.shade(0.6), 0.7);
        s.rect(4, 3, 12, 4.5, 1.5, F(c, 3, 7.5));
        s.line(10, 3.8, 10, 6.7, pal::ink, 1);
    } else if (kind == "iron") {
        s.poly({{3, 7}, {9, 3}, {17, 6}, {16, 14}, {8, 17}, {3, 13}}, F(pal::iron));
        s.poly({{9, 3}, {17, 6}, {10, 8}}, Svg::paintA(pal::white, 0.35));
        s.circle(7, 12, 1, Svg::paint(pal::steel, 0));
    } else if (kind == "pumpkin") {
        s.ellipse(10, 11.5, 8, 6.5, F(pal::orange, 5, 18));
        s.path("M6 6 Q4 11.5 6 17 M14 6 Q16 11.5 14 17 M10 5 L10 18", Svg::strokeOnly(pal::orange.shade(0.6), 0.7));
        s.path("M10 5 Q10 2 12.5 1.5", Svg::strokeOnly(pal::green.shade(0.6), 1.6));
    } else if (kind == "silver") {
        s.poly({{2.5, 15}, {5, 7}, {10, 3}, {15.5, 6}, {17.5, 15}}, F(h(0x7a7a86)));
        s.poly({{6, 12}, {8, 7}, {11, 9}, {9.5, 13}}, Svg::paint(pal::silver.shade(1.2), lw * 0.6));
        s.poly({{11.5, 13}, {13, 9}, {15, 11}}, Svg::paint(pal::silver.shade(1.2), lw * 0.6));
    } else if (kind == "coin") {
        s.circle(10, 10, 8, F(h(0xc89a4a)));
        s.rect(8, 8, 4, 4, 0.5, Svg::paint(h(0x5a3a1a), lw * 0.6));
        for (int i = 0; i < 4; ++i) {
            // Starts at 45 degrees and steps by 90, so the four dots lie diagonally outside the
            // corners of the square in the middle.
            double a = (45 + i * 90) * 3.14159 / 180;
            s.circle(10 + std::cos(a) * 5.2, 10 + std::sin(a) * 5.2, 0.9, Svg::paint(h(0x8a5a2a), 0));
        }
    } else if (kind == "golddust") {
        s.path("M6 7 Q3 9 3 13 Q3 18 10 18 Q17 18 17 13 Q17 9 14 7 Z", F(h(0xb08a5a)));
        s.rect(6.5, 5, 7, 2.6, 1, Svg::paint(h(0x8a6a3a), lw));
        s.ellipse(10, 5, 3.5, 1.4, Svg::paint(pal::gold, lw * 0.6));
        for (auto [x, y] : std::vector<std::pair<double, double>>{{15, 3}, {5, 2.5}, {17.5, 8}})
            s.poly(starPoints(x, y, 1.8, 0.3, 4), Svg::paint(pal::yellow, 0));
    } else if (kind == "orb") {
        glyph(s, "orb", 10, 10, 19, h(0x9a5ae8));
    } else if (kind == "soul") {
        glyph(s, "flame", 10, 10, 19, h(0x4ab0f0));
        s.circle(8.6, 12, 0.9, Svg::paint(pal::ink, 0)).circle(11.4, 12, 0.9, Svg::paint(pal::ink, 0));
    } else if (kind == "scale") {
        s.path("M10 2 Q18 5 16 12 Q14 17 10 18.5 Q6 17 4 12 Q2 5 10 2 Z", F(h(0xd04a3a)));
        s.path("M6 8 Q10 11 14 8 M6.5 12.5 Q10 15 13.5 12.5", Svg::strokeOnly(h(0x8a1a1a), 0.8));
    } else if (kind == "bone") {
        glyph(s, "bone", 10, 10, 18, pal::bone);
    } else if (kind == "board") {
        // A nested group that tilts the board about the grid centre. It has its own end() in this
        // branch, apart from the one that closes the outer group.
        s.begin("rotate(-20 10 10)");
        s.rect(2, 6.5, 16, 7, 1, F(pal::wood, 6.5, 13.5));
        s.line(3.5, 9, 16, 9.5, pal::woodDark, 0.6);
        s.circle(4, 10, 0.7, Svg::paint(pal::ink, 0)).circle(16, 10, 0.7, Svg::paint(pal::ink, 0));
        s.end();
    } else if (kind == "terrastar") {
        s.poly(starPoints(10, 10.5, 9, 0.45), F(h(0x36c48e)));
        s.poly(starPoints(10, 10.5, 4, 0.45), Svg::paint(pal::gold, 0));
    }
    // Closes the group opened at the top. The branches all run on to this point, and a new kind
    // must do so too instead of returning early. A name that matches no branch leaves an empty
    // group and no picture.
    s.end();
}

Svg thingSprite(std::string_view kind, double size, bool dropGlow) {
    Svg s(size, size);
    // Despite its name, dropGlow adds an ink-coloured ellipse near the bottom, like a shadow on
    // the ground. The thing is then drawn a little smaller and higher: at size 16 its centre is at
    // y 7.36 and the ellipse at 14.4.
    if (dropGlow) s.ellipse(size / 2, size * 0.9, size * 0.35, size * 0.08, Svg::paintA(pal::ink, 0.3));
    thing(s, kind, size / 2, size / 2 - (dropGlow ? size * 0.04 : 0), size * (dropGlow ? 0.86 : 0.92));
    return s;
}

// ---- cards and guardians -----------------------------------------------------------

Svg cardPicture(std::string_view g, Color c, int rarity) {
    Svg s(48, 64);
    // The frame colour shows the rarity: 0 grey, 1 blue, 2 purple, and anything else gold.
    Color frame = rarity == 0 ? h(0x8a9099) : rarity == 1 ? h(0x3a7ad0) : rarity == 2 ? h(0x9a4ae0) : pal::gold;
    s.rect(1.5, 1.5, 45, 61, 5, Svg::fillUrl(s.linear(frame.shade(1.2), frame.shade(0.7), 0, 0, 0, 64), 1.4));
    s.rect(5, 5, 38, 54, 3.5, Svg::fillUrl(s.linear(c.shade(0.45), c.shade(0.22), 0, 5, 0, 59), 0.8));
    s.circle(24, 30, 16, Svg::paintA(c, 0.35));
    s.poly(starPoints(24, 30, 19, 0.8, 16), Svg::paintA(c.shade(1.3), 0.18));
    glyph(s, g, 24, 30, 26, c);
    // Draws rarity + 1 stars, 7 apart. Moving the first one left by 3.5 per rarity step keeps the
    // row centred on x 24: rarity 3 gives 13.5, 20.5, 27.5 and 34.5, and rarity 0 a single star at
    // 24.
    for (int i = 0; i <= rarity; ++i) s.poly(starPoints(24 - rarity * 3.5 + i * 7, 53, 2.6, 0.45), Svg::paint(pal::yellow, 0.6));
    s.rect(7, 7, 34, 8, 3, Svg::paintA(pal::white, 0.12));
    return s;
}

Svg medal(std::string_view g, Color c, Color ring, int n) {
    Svg s(48, 48);
    s.poly(starPoints(24, 24, 23, 0.86, 12, -90), Svg::fillUrl(s.linear(ring.shade(1.25), ring.shade(0.7), 0, 1, 0, 47), 1.3));
    // The gradient centre lies up and to the left of the disc's own centre, which makes the flat
    // disc look domed and lit from that side.
    s.circle(24, 24, 17.5, Svg::fillUrl(s.radial(c.shade(0.9), c.shade(0.35), 20, 18, 22), 1.1));
    s.circle(24, 24, 15, Svg::strokeOnly(ring.shade(1.3), 0.8, 0.7));
    // The glyph sits half a unit high to leave room for the dots below. Their number is n % 4 + 1,
    // so n = 4 gives one dot and n = 7 gives four. Numbers 1 and 13 both get two; those skulls are
    // told apart by colour and ring.
    glyph(s, g, 24, 23.5, 20, c.shade(1.35));
    // A notch pattern so medals that share a symbol still differ.
    for (int i = 0; i < (n % 4) + 1; ++i) s.circle(24 - (n % 4) * 2.2 + i * 4.4, 40.5, 1.3, Svg::paint(pal::white, 0.5));
    s.ellipse(17, 13, 5, 2.4, Svg::paintA(pal::white, 0.25));
    return s;
}

}  // namespace

// Draws the item art and hands each picture to the sink under a key from the strings tables. The
// array index is the link between picture and game object, so an entry in those tables cannot be
// moved without moving its line here.
void addItems(Sink& sink) {
    // Hero bullets (flying right; the ice shard and the magic orb point left and are mirrored for heroes).
    put(sink, strings::heroBulletSprites[0], slug(10, 4, pal::yellow, false));
    put(sink, strings::heroBulletHitSprites[0], burst(12, pal::yellow, 6));
    put(sink, strings::heroBulletSprites[1], pumpkinShot());
    // The level pose is the bullet's own sprite; the raised and lowered poses go under two
    // separate keys.
    put(sink, strings::heroBulletSprites[2], bat(0));
    put(sink, strings::batWingSpriteA, bat(1));
    put(sink, strings::batWingSpriteB, bat(2));
    put(sink, strings::heroBulletSprites[3], star4(9, pal::silver));
    // The hellfire arrows rain straight down.
    put(sink, strings::heroBulletSprites[4], arrow(16, 6, pal::fire, pal::yellow, false, true, true));
    put(sink, strings::heroBulletHitSprites[4], burst(14, pal::fire, 7));
    put(sink, strings::heroBulletSprites[5], dagger());
    // The true here asks for a left-pointing shard, unlike the right-pointing shots above.
    put(sink, strings::heroBulletSprites[6], iceChunk(true));
    put(sink, strings::heroBulletHitSprites[6], burst(14, pal::ice, 6, 0.35));
    put(sink, strings::heroBulletSprites[7], orbShot(9, pal::pink, true));
    put(sink, strings::heroBulletHitSprites[7], burst(14, pal::pink, 8));
    put(sink, strings::heroBulletSprites[8], burst(14, pal::yellow, 4, 0.3));
    // Enemy bullets fly left.
    put(sink, strings::enemyBulletSprites[0], glyphSprite(9, "snowflake", pal::ice));
    put(sink, strings::enemyBulletHitSprites[0], burst(12, pal::ice, 6, 0.35));
    put(sink, strings::enemyBulletSprites[2], orbShot(9, pal::purple, true));
    put(sink, strings::enemyBulletHitSprites[2], burst(13, pal::purple, 7));
    put(sink, strings::enemyBulletSprites[4], spit(false));
    put(sink, strings::enemyBulletHitSprites[4], spit(true));
    put(sink, strings::enemyBulletSprites[6], axe(11, pal::iron));
    put(sink, strings::enemyBulletSprites[7], laser(true));
    put(sink, strings::enemyBulletHitSprites[7], burst(12, pal::blue, 6));
    put(sink, strings::enemyBulletSprites[8], arrow(15, 5, pal::wood, pal::silver, true, false));
    put(sink, strings::enemyBulletSprites[9], axe(13, pal::gold));
    put(sink, strings::enemyBulletSprites[10], glyphSprite(11, "bolt", pal::yellow));
    put(sink, strings::enemyBulletSprites[11], orbShot(9, pal::fire, true));
    put(sink, strings::enemyBulletHitSprites[11], burst(14, pal::fire, 8));
    put(sink, strings::enemyBulletSprites[14], ghostWisp());

    // Effects used by particle templates and the battle.
    put(sink, strings::fxSpark, burst(8, pal::yellow, 4, 0.3));
    {
        // The block gives this effect its own s, so the same short name can be reused for the
        // effects below. put comes last, once the drawing is complete.
        Svg s(16, 16);
        s.circle(8, 9, 6.5, Svg::paintA(h(0xb8b8c0), 0.8));
        s.circle(5.5, 7, 4, Svg::paintA(h(0xd8d8e0), 0.8));
        s.circle(10.5, 6.5, 3.5, Svg::paintA(h(0xe8e8f0), 0.8));
        put(sink, strings::fxSmoke, s);
    }
    {
        Svg s(32, 32);
        s.circle(16, 16, 15, Svg::paintA(pal::orange, 0.3));
        // Nine points are 40 degrees apart. This star starts at -80 and the yellow one at -60,
        // half a step further, so the yellow points sit in the gaps between the orange-red ones.
        s.poly(starPoints(16, 16, 15, 0.55, 9, -80), Svg::paint(pal::fire, kLine));
        s.poly(starPoints(16, 16, 10, 0.6, 9, -60), Svg::paint(pal::yellow, 0));
        s.circle(16, 16, 4.5, Svg::paint(pal::white, 0));
        put(sink, strings::fxExplosion, s);
    }
    put(sink, strings::fxFlame, glyphSprite(12, "flame", pal::fire));
    put(sink, strings::fxStar, glyphSprite(10, "star", pal::yellow));
    {
        Svg s(26, 30);
        s.ellipse(13, 25, 12, 4, Svg::strokeOnly(pal::yellow, 1.6, 0.9));
        glyph(s, "arrowUp", 13, 12, 20, pal::green.shade(1.2));
        s.poly(starPoints(4, 6, 2.5, 0.3, 4), Svg::paint(pal::yellow, 0));
        s.poly(starPoints(22, 9, 2, 0.3, 4), Svg::paint(pal::yellow, 0));
        put(sink, strings::fxLevelUp, s);
    }
    {
        Svg s(8, 8);
        s.poly({{1, 3}, {5, 0.8}, {7.2, 5}, {3, 7.2}}, Svg::paint(h(0x7ab8f0), kLine * 0.6));
        s.poly({{2, 3.2}, {4.8, 1.8}, {4, 4}}, Svg::paint(pal::white, 0));
        put(sink, strings::fxShieldShard, s);
    }
    put(sink, strings::fxHeal, glyphSprite(10, "plus", pal::green));
    put(sink, strings::fxSnow, glyphSprite(8, "snowflake", pal::white));
    {
        Svg s(30, 30);
        // The glow's opacity falls to 0 at radius 14, the same as the circle's radius, so no hard
        // rim is visible.
        s.circle(15, 15, 14, Svg::fillUrl(s.radial(pal::yellow, pal::yellow, 15, 15, 14, 0.6, 0), 0));
        glyph(s, "wing", 9, 15, 14, pal::white);
        // Mirrors the next wing about x 15, the middle of the canvas: its centre at x 9 lands at
        // 21. The halo is drawn after end(), outside the mirrored group.
        s.begin("translate(30 0) scale(-1 1)");
        glyph(s, "wing", 9, 15, 14, pal::white);
        s.end();
        s.ellipse(15, 6, 5, 1.6, Svg::strokeOnly(pal::yellow, 1.4));
        put(sink, strings::fxRevive, s);
    }
    put(sink, strings::fxFeather, glyphSprite(10, "feather", pal::orange, 20));
    put(sink, strings::fxCoin, glyphSprite(9, "coin", pal::gold));
    {
        Svg s(24, 24);
        s.circle(12, 12, 10.5, Svg::strokeOnly(pal::white, 2.2, 0.9));
        put(sink, strings::fxRing, s);
    }
    put(sink, strings::fxBolt, glyphSprite(12, "bolt", pal::yellow));
    put(sink, strings::fxCardInspire, glyphSprite(16, "flag", pal::red));
    put(sink, strings::fxCardEagleEye, glyphSprite(16, "eye", pal::yellow));
    put(sink, strings::fxCardBearClaw, glyphSprite(16, "claw", pal::white));
    put(sink, strings::fxCardBatWing, glyphSprite(16, "bat", h(0x8a4ad0)));
    put(sink, strings::fxCardGorillaHand, glyphSprite(16, "fist", h(0x8a6a5a)));
    put(sink, strings::fxCardLionFace, glyphSprite(16, "lion", pal::gold));
    put(sink, strings::fxCardCheetahLeg, glyphSprite(16, "paw", pal::yellow));
    put(sink, strings::overlayMidas, overlay(340, 250, pal::gold, 0.05, 0.45), 1);
    put(sink, strings::overlayFreezing, freezeOverlay(), 1.5);
    put(sink, strings::overlayInvulnerable, bubble(50, 60, h(0x7ad0ff)));

    // Drops and material icons.
    const char* dropKinds[] = {"gold", "token", "diamond", "card", "screw", "iron", "pumpkin", "silver", "coin",
                               "goldscrew", "golddust", "orb", "soul", "scale", "bone", "board", "terrascrew", "terrastar"};
    // The loop is bounded by the key table, so dropKinds, with 18 names, must have at least as
    // many entries as dropSprites and be in the same order.
    for (size_t i = 0; i < strings::dropSprites.size(); ++i) put(sink, strings::dropSprites[i], thingSprite(dropKinds[i], 16, true));
    // Materials are numbered separately from drops. Iron comes before screw and scale before soul,
    // the other way round from dropKinds, so the lists cannot be merged or indexed with each
    // other's numbers.
    const char* matKinds[] = {"iron", "screw", "pumpkin", "silver", "coin", "goldscrew", "golddust", "orb",
                              "scale", "soul", "bone", "board", "terrascrew", "terrastar"};
    for (size_t i = 0; i < strings::materialIcons.size(); ++i) put(sink, strings::materialIcons[i], thingSprite(matKinds[i], 32, false));

    // Card pictures (index = card kind).
    struct CardArt { const char* glyph; Color c; int rarity; };
    // Glyph, colour and rarity from 0 to 3 for each card kind. Entry 0 is a blank that keeps index
    // and kind equal; the loop below starts at 1 and skips it.
    const CardArt cards[21] = {
        {"", {}, 0},
        {"flag", pal::red, 1}, {"hand", pal::gold, 2}, {"snowflake", pal::ice, 2}, {"shield", pal::blue, 2},
        {"eye", pal::yellow, 1}, {"claw", h(0xc08a5a), 1}, {"bat", h(0xa06ae0), 1}, {"fist", h(0xb08a7a), 1},
        {"lion", pal::gold, 1}, {"feather", pal::fire, 3}, {"portal", h(0x5ad0c0), 1}, {"paw", pal::yellow, 1},
        {"up2", pal::green, 2}, {"ticket", pal::pink, 0}, {"crown", pal::gold, 3}, {"candy", pal::pink, 0},
        {"skull", pal::bone, 1}, {"shield", pal::silver, 1}, {"gem", h(0x4ac8f0), 2}, {"wing", pal::white, 2},
    };
    for (size_t i = 1; i < strings::cardPictures.size(); ++i)
        put(sink, strings::cardPictures[i], cardPicture(cards[i].glyph, cards[i].c, cards[i].rarity));

    // Guardian medals (index = guardian kind): symbol, colour, ring metal.
    struct G { const char* glyph; Color c; int ring; };
    // Entry 0 is again an unused blank. The last number picks from the three ring colours below
    // and has to stay within 0 to 2.
    const G gs[36] = {
        {"", {}, 0},
        {"skull", pal::red, 0}, {"boot", pal::teal, 0}, {"bomb", pal::orange, 0}, {"hammer", pal::iron, 0},
        {"sparkle", pal::yellow, 1}, {"heart", pal::pink, 1}, {"sword", pal::red, 1}, {"up2", pal::green, 1},
        {"clover", pal::green, 1}, {"wing", pal::white, 1}, {"coin", pal::gold, 2}, {"bolt", pal::yellow, 1},
        {"skull", pal::purple, 1}, {"coin", pal::orange, 2}, {"eye", pal::blue, 1}, {"snowflake", pal::ice, 1},
        {"sun", pal::orange, 2}, {"moon", h(0xb8c8ff), 2}, {"skull", h(0x5a8a5a), 1}, {"heart", pal::red, 1},
        {"sword", pal::orange, 1}, {"globe", pal::blue, 1}, {"moon", pal::silver, 1}, {"chest", pal::gold, 2},
        {"hand", pal::purple, 1}, {"hourglass", pal::yellow, 2}, {"flag", pal::blue, 1}, {"shield", pal::red, 1},
        {"scales", pal::gold, 1}, {"scroll", pal::teal, 1}, {"bolt", pal::white, 2}, {"feather", pal::pink, 2},
        {"wing", pal::yellow, 2}, {"cup", pal::teal, 1}, {"fist", pal::red, 2},
    };
    const Color rings[3] = {h(0xa08a6a), pal::silver, pal::gold};
    for (size_t i = 1; i < strings::guardianIconNames.size(); ++i) {
        // Both parts are turned into std::string so that + can join folder and name into one key.
        std::string key = std::string(strings::guardianIconFolder) + std::string(strings::guardianIconNames[i]);
        put(sink, key, medal(gs[i].glyph, gs[i].c, rings[gs[i].ring], int(i)));
    }
}

}  // namespace art
