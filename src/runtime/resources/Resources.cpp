/*
 * Finds game files under one root directory and keeps what it loads in maps keyed by the path
 * without the root, so that a second request gets the stored object. A failed load is logged once
 * per key but not stored, so the next request looks on disk again. Sprites are built on images,
 * which pair a texture with the size and pivot read from a meta file; PNGs, and SVGs whose meta
 * gives a size, are decoded only when the texture needs its pixels. The root is settled on first
 * use, and clearCache() empties the maps but leaves the root alone.
 */
#include "runtime/resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Log.h"
#include "runtime/resources/TextureAccess.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

// SVG art is rasterised at this many pixels per point.
constexpr float kSvgScale = 3.f;
// Largest side of a rasterised SVG, so that a wrong size in a meta file cannot eat memory.
constexpr int kMaxRasterSide = 4096;
// Pixel budget of one image: a PNG, or an SVG at the size it states, past it is refused
// before anything is decoded (the game's largest art is far below it).
constexpr uint64_t kMaxImagePixels = uint64_t{4096} * 4096;

std::string pastBudget(uint64_t w, uint64_t h) {
    return fmt::format("{} x {} pixels is past the budget of 4096 x 4096", w, h);
}

// What is known of an image before its pixels are needed. `points` counts only while `hasPoints`
// is set, and both of its sides are then above zero, which makeSprite() relies on when it divides
// by the width.
struct Image {
    std::shared_ptr<Texture> texture;
    bool svg = false;
    bool hasPoints = false;
    Vec2 points;
    Vec2 pivot{0.5f, 0.5f};
};

// Looked up by a view of the path: a cached resource is found without building a string.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
// Lookup by view needs the equality to be transparent as well as the hash, hence std::equal_to<>
// rather than the default one.
template <class V>
using PathMap = std::unordered_map<std::string, V, PathHash, std::equal_to<>>;

struct State {
    std::string root;
    bool rootSet = false;
    PathMap<Image> images;
    PathMap<std::shared_ptr<Sprite>> sprites;
    PathMap<std::unique_ptr<nlohmann::json>> templates;
    PathMap<std::shared_ptr<AudioClip>> clips;
    PathMap<std::string> texts;
    PathMap<std::shared_ptr<Font>> fonts;
    std::unordered_set<std::string> reported;  // "kind:path" already logged
};

State& st() {
    static State s;
    return s;
}

// Logs `message` once per key until the cache is cleared.
void reportOnce(const std::string& key, const std::string& message) {
    // insert() tells whether the key was new, so one set both tests and records. Keys start with a
    // kind, so a bad "points" and a bad "pivot" of the same image are each logged.
    if (st().reported.insert(key).second) Log::error(message);
}

bool isFile(const std::string& p) {
    // With an error code the check does not throw on a file system error; a missing or unreachable
    // path simply counts as no file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// An empty file gives an empty string, not nullopt, so callers can tell it from one that does not
// open.
std::optional<std::string> readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

std::string stemOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string trimSlashes(std::string_view p) {
    while (!p.empty() && p.back() == '/') p.remove_suffix(1);
    return std::string(p);
}

// 1-based line and column of the byte at `offset` (a count of bytes read, as the JSON
// parser reports it: the offending byte is the offset-th).
std::pair<size_t, size_t> lineColumn(const std::string& text, size_t offset) {
    size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, end - lineStart + 1};
}

// `out` is written only on success, so a caller's default survives a missing or malformed pair.
bool readPair(const nlohmann::json& j, const char* key, Vec2& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
    float x = (*it)[0].get<float>(), y = (*it)[1].get<float>();
    // JSON cannot spell infinity, but a number such as 1e300 becomes one when narrowed to float.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {x, y};
    return true;
}

// Reads NAME.meta.json beside an image, when there is one.
void readMeta(const std::string& path, Image& img) {
    std::string file = Resources::fullPath(path + ".meta.json");
    if (!isFile(file)) return;
    auto text = readFile(file);
    // Starting as discarded makes an unreadable file take the same path as bad JSON below. The
    // parse throws nothing and allows comments; a meta file that fails costs the sprite only its
    // size and pivot settings.
    nlohmann::json j(nlohmann::json::value_t::discarded);
    if (text) j = nlohmann::json::parse(*text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        reportOnce("meta:" + path, fmt::format("{}.meta.json: not a JSON object; the sprite keeps its pixel size", path));
        return;
    }
    Vec2 v;
    if (j.contains("points")) {
        // A size must be positive since it is later a divisor and a raster size. The pivot below
        // has no such bound: any two finite numbers are taken, also outside 0 to 1.
        if (readPair(j, "points", v) && v.x > 0 && v.y > 0) {
            img.points = v;
            img.hasPoints = true;
        } else {
            reportOnce("meta-points:" + path, fmt::format("{}.meta.json: \"points\" must be two positive numbers", path));
        }
    }
    if (j.contains("pivot")) {
        if (readPair(j, "pivot", v))
            img.pivot = v;
        else
            reportOnce("meta-pivot:" + path, fmt::format("{}.meta.json: \"pivot\" must be two numbers", path));
    }
}

// Three pixels per point, rounded and then clamped: 200 points give 600 pixels, 2000 points give
// 4096 instead of 6000, and 0.1 points give 1, so that a side is never zero.
int rasterSide(float points) { return std::clamp(static_cast<int>(std::lround(points * kSvgScale)), 1, kMaxRasterSide); }

// Rasterises the SVG text at w x h pixels.
SDL_Surface* rasteriseSvgAt(const std::string& text, int w, int h, std::string& error) {
    // The stream reads straight from `text` without a copy, so the string must live until the
    // image is made. IMG_LoadSizedSVG_RW leaves the stream open, which is why it is closed here on
    // success and failure alike.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) error = IMG_GetError();
    return s;
}

// A length of the root element in pixels at 96 per inch (as the rasteriser reads it);
// nothing for a relative length (%, em) or one that does not read.
std::optional<float> svgLength(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    float n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Zero and negative lengths are refused like unreadable ones, so a value returned from here
    // can be used as a size or a divisor.
    if (ec != std::errc() || !std::isfinite(n) || n <= 0) return std::nullopt;
    // Whatever follows the number must be a unit of the table, whole and in lower case. "72pt"
    // gives 72 * 96 / 72 = 96, while "50%" and "2em" match nothing and leave the size to the
    // viewBox.
    std::string_view unit(p, static_cast<size_t>(v.data() + v.size() - p));
    static const std::pair<std::string_view, float> units[] = {
        {"", 1}, {"px", 1}, {"pt", 96.f / 72}, {"pc", 16}, {"mm", 96 / 25.4f}, {"cm", 96 / 2.54f}, {"in", 96}};
    for (const auto& [u, k] : units)
        if (unit == u) return n * k;
    return std::nullopt;
}

// The size an SVG states for itself (width and height of its root element, else its
// viewBox), read from the text without parsing the drawing.
std::optional<Vec2> svgStatedSize(const std::string& text) {
    size_t at = 0;
    for (;;) {
        at = text.find("<svg", at);
        if (at == std::string::npos) return std::nullopt;
        // The name must end right after "<svg", so a longer element name that merely begins with
        // it is passed over and the search goes on behind it.
        char next = at + 4 < text.size() ? text[at + 4] : '\0';
        if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next))) break;
        at += 4;
    }
    std::map<std::string, std::string, std::less<>> attrs;
    size_t i = at + 4;
    // Collects the root element's attributes up to its '>' or '/'. Each turn either consumes at
    // least one character or leaves the loop, so broken markup cannot hold it for ever.
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] == '>' || text[i] == '/') break;
        size_t nameStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // A name without a value is dropped. If the tag's '>' ended the name, the check at the top
        // of the loop stops on it next.
        if (i >= text.size() || text[i] != '=') continue;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
        char quote = text[i++];
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside, and so may '>'.
        size_t end = text.find(quote, i);
        if (end == std::string::npos) return std::nullopt;
        // emplace keeps the first value when an attribute is repeated.
        attrs.emplace(std::move(name), text.substr(i, end - i));
        i = end + 1;
    }
    std::optional<float> w, h;
    if (auto it = attrs.find("width"); it != attrs.end()) w = svgLength(it->second);
    if (auto it = attrs.find("height"); it != attrs.end()) h = svgLength(it->second);
    // The viewBox is consulted only when a side is missing or relative. From then on it has to be
    // well formed: a bad one fails the whole reading, even if the other side was given.
    if ((!w || !h) && attrs.count("viewBox")) {
        std::string numbers = attrs["viewBox"];
        std::replace(numbers.begin(), numbers.end(), ',', ' ');  // commas or blanks between them
        std::istringstream box(numbers);
        std::string part;
        std::vector<float> v;
        while (box >> part) {
            float n = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
            if (ec != std::errc() || p != part.data() + part.size()) return std::nullopt;
            v.push_back(n);
        }
        // Only the third and fourth numbers, the box's width and height, count for the size. With
        // width="100" and viewBox="0 0 50 25" the height becomes 100 * 25 / 50 = 50; with neither
        // side given the size is 50 x 25.
        if (v.size() != 4 || !std::isfinite(v[2]) || !std::isfinite(v[3]) || v[2] <= 0 || v[3] <= 0) return std::nullopt;
        // One side given: the other follows the box's shape.
        if (w && !h) h = *w * v[3] / v[2];
        else if (h && !w) w = *h * v[2] / v[3];
        else w = v[2], h = v[3];
    }
    if (!w || !h) return std::nullopt;
    // Rounded up to whole points, so 10.2 becomes 11 and a drawing smaller than one point still
    // gets a side of 1.
    return Vec2(std::ceil(*w), std::ceil(*h));
}

// An SVG without a logical size in its meta: the size it states is its size in points. Read
// from the text, and checked against the budget, before anything is rasterised.
SDL_Surface* rasteriseSvgNow(const std::string& file, Image& img, std::string& error) {
    auto text = readFile(file);
    if (!text) {
        error = "cannot read";
        return nullptr;
    }
    auto size = svgStatedSize(*text);
    if (!size) {
        error = "the SVG states no size (width and height, or a viewBox) and has no meta file";
        return nullptr;
    }
    // Multiplied as doubles, since two large sides could pass the range of an integer. The budget
    // is held against the stated size, before kSvgScale enlarges it; rasterSide() then limits the
    // sides actually drawn.
    if (static_cast<double>(size->x) * size->y > static_cast<double>(kMaxImagePixels)) {
        error = pastBudget(static_cast<uint64_t>(size->x), static_cast<uint64_t>(size->y));
        return nullptr;
    }
    // Recorded in the image as if a meta file had given it, so makeSprite() treats both kinds of
    // SVG alike.
    img.points = *size;
    img.hasPoints = true;
    return rasteriseSvgAt(*text, rasterSide(img.points.x), rasterSide(img.points.y), error);
}

// The pixel size of a PNG from its header (the signature, then the IHDR chunk), without
// decoding it. False when the file does not start as a PNG.
bool pngSize(const std::string& file, int& w, int& h, std::string& error) {
    // Up to the end of the height: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then
    // width and height at 16 and 20, 4 bytes each.
    unsigned char head[24];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        error = "too short for a PNG";
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) {
        error = "not a PNG";
        return false;
    }
    auto be32 = [&](int at) {
        // PNG stores numbers with the high byte first. The bytes 00 00 01 2C give 1 * 256 + 44 =
        // 300. Widening to uint32_t before the shift keeps a high byte of 0x80 or more out of the
        // sign bit of an int.
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    uint32_t pw = be32(16), ph = be32(20);
    constexpr uint32_t kMaxSide = 1u << 14;  // larger than any art of the game; a bad header
    if (pw == 0 || ph == 0 || pw > kMaxSide || ph > kMaxSide) {
        error = fmt::format("bad PNG size {} x {}", pw, ph);
        return false;
    }
    // The side limit alone would let 16384 x 16384 through. 16384 x 1024 is exactly the budget and
    // passes; one more row is refused.
    if (uint64_t{pw} * ph > kMaxImagePixels) {
        error = pastBudget(pw, ph);
        return false;
    }
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

// The returned pointer leads into the cache. Adding images does not move it, as unordered_map
// keeps its elements in place, but clearCache() ends its life, so callers should take what they
// need from it at once.
const Image* loadImage(std::string_view pathView) {
    auto& s = st();
    if (auto it = s.images.find(pathView); it != s.images.end()) return &it->second;
    std::string path(pathView);

    Image img;
    std::string png = Resources::fullPath(path + ".png");
    std::string svg = Resources::fullPath(path + ".svg");
    std::string error;
    // Read before the file is chosen, because the SVG branch depends on whether the meta gave a
    // size.
    readMeta(path, img);
    // A .png takes precedence over an .svg of the same name. If its header is bad the load fails;
    // the .svg is not tried instead.
    if (isFile(png)) {
        // Pixels decoded on first use; the header gives the size now.
        int w = 0, h = 0;
        // On failure the texture stays null and `error` holds the reason, which the common check
        // further down reports. The loader runs later, so it holds its own copy of the file name.
        if (pngSize(png, w, h, error))
            img.texture = detail::TextureAccess::deferred(w, h, path, [png](std::string& why) {
                SDL_Surface* surface = IMG_Load(png.c_str());
                if (!surface) why = IMG_GetError();
                return surface;
            });
    } else if (isFile(svg)) {
        img.svg = true;
        if (img.hasPoints) {
            // The meta gives the size: rasterised on first use.
            int w = rasterSide(img.points.x), h = rasterSide(img.points.y);
            img.texture = detail::TextureAccess::deferred(w, h, path, [svg, w, h](std::string& why) -> SDL_Surface* {
                auto text = readFile(svg);
                if (!text) {
                    why = "cannot read";
                    return nullptr;
                }
                return rasteriseSvgAt(*text, w, h, why);
            });
        } else if (SDL_Surface* surface = rasteriseSvgNow(svg, img, error)) {
            img.texture = detail::TextureAccess::adopt(surface, path);
            if (!img.texture) error = SDL_GetError();
        }
    } else {
        reportOnce("image:" + path, fmt::format("missing sprite \"{}\" (no .png or .svg under {})", path, Resources::root()));
        return nullptr;
    }
    if (!img.texture) {
        reportOnce("image:" + path, fmt::format("cannot load sprite \"{}\": {}", path, error));
        return nullptr;
    }
    return &s.images.emplace(path, std::move(img)).first->second;
}

std::shared_ptr<Sprite> makeSprite(const Image& img, std::string name) {
    const auto& t = img.texture;
    Rect r{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    // Pixels per world unit, with 100 points to a unit. An SVG has 3 pixels per point, so 300. A
    // PNG 200 pixels wide with 50 points in its meta gets 200 * 100 / 50 = 400, which makes it 0.5
    // units wide. A PNG without points counts a pixel as a point.
    float ppu = 100;
    if (img.svg)
        ppu = 100 * kSvgScale;
    else if (img.hasPoints)
        ppu = r.w * 100 / img.points.x;
    auto sp = Sprite::create(t, r, img.pivot, ppu, std::move(name));
    if (img.hasPoints) sp->setSizePoints(img.points);
    return sp;
}

bool isSpriteFile(const fs::path& p) {
    auto ext = p.extension().string();
    return ext == ".png" || ext == ".svg";
}

}  // namespace

void Resources::setRoot(std::string dir) {
    auto& s = st();
    // The cache is not touched here: what was loaded under the former root is still returned until
    // clearCache().
    if (dir.empty()) {  // back to the default: found again on the next use
        s.rootSet = false;
        return;
    }
    s.root = trimSlashes(dir);
    // A path of slashes only is trimmed to nothing, yet it meant the file system's root.
    if (s.root.empty()) s.root = "/";
    s.rootSet = true;
}

const std::string& Resources::root() {
    auto& s = st();
    if (!s.rootSet) {
        s.rootSet = true;
        // The environment variable wins if it is set and not empty. Otherwise "assets" beside the
        // program is used when that directory exists, and "./assets", relative to the working
        // directory, is the last resort.
        if (const char* env = SDL_getenv("HOLDLINE_ASSETS"); env && *env) {
            s.root = trimSlashes(env);
        } else {
            s.root = "./assets";
            if (char* base = SDL_GetBasePath()) {
                // SDL ends the base path with a separator, so the name is appended directly. The
                // string belongs to the caller and goes back through SDL_free.
                std::string candidate = std::string(base) + "assets";
                SDL_free(base);
                std::error_code ec;
                if (fs::is_directory(candidate, ec)) s.root = candidate;
            }
        }
        Log::debugf("assets from {}", s.root);
    }
    return s.root;
}

std::string Resources::fullPath(std::string_view relative) {
    std::string out = root();
    // Adds the separator only where the root does not already end in one, as with "/".
    if (out.empty() || out.back() != '/') out += '/';
    out += relative;
    return out;
}

std::shared_ptr<Texture> Resources::loadTexture(std::string_view path) {
    const Image* img = loadImage(path);
    return img ? img->texture : nullptr;
}

std::shared_ptr<Sprite> Resources::loadSprite(std::string_view pathView) {
    auto& s = st();
    // One Sprite per path: all callers share the cached object, so a change made through one
    // pointer shows in the others.
    if (auto it = s.sprites.find(pathView); it != s.sprites.end()) return it->second;
    std::string path(pathView);
    const Image* img = loadImage(path);
    if (!img) return nullptr;
    auto sp = makeSprite(*img, stemOf(path));
    s.sprites.emplace(path, sp);
    return sp;
}

std::vector<std::shared_ptr<Sprite>> Resources::loadSpriteFolder(std::string_view folderView) {
    std::string folder = trimSlashes(folderView);
    std::string dir = fullPath(folder);
    std::vector<std::shared_ptr<Sprite>> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        reportOnce("folder:" + folder, fmt::format("missing sprite folder \"{}\" under {}", folder, root()));
        return out;
    }

    // Every sprite file under the folder, by the byte order of its relative path.
    std::vector<std::string> files;
    // A failure while walking ends the loop and keeps the files found so far. Directories without
    // read permission are skipped.
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !isSpriteFile(it->path())) continue;
        files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    // Sorted with the extensions still on, and this decides the order: "a-b.png" comes before
    // "a.png" because '-' is below '.'. Sorting also makes the result independent of the order in
    // which the file system lists its entries.
    std::sort(files.begin(), files.end());
    std::vector<std::string> stems;  // relative paths without extension, in order, once each
    std::set<std::string> known;
    for (const auto& f : files) {
        // Both accepted extensions are four characters long. "a.png" and "a.svg" share the stem
        // "a", which is kept once; loadImage() then picks the PNG.
        std::string stem = f.substr(0, f.size() - 4);
        if (known.insert(stem).second) stems.push_back(stem);
    }

    std::vector<std::string> order;
    std::string orderFile = dir + "/_order.txt";
    if (isFile(orderFile)) {
        std::set<std::string> listed;
        // An order file that cannot be read acts like an empty one, which leaves the byte order.
        std::istringstream lines(readFile(orderFile).value_or(""));
        std::string line;
        int lineNo = 0;
        while (std::getline(lines, line)) {
            ++lineNo;
            // Trimming '\r' lets files with Windows line ends match. Blank lines and lines
            // starting with '#' are skipped but still counted, so a reported number fits the file.
            auto b = line.find_first_not_of(" \t\r");
            if (b == std::string::npos || line[b] == '#') continue;
            auto e = line.find_last_not_of(" \t\r");
            std::string entry = line.substr(b, e - b + 1);
            if (!known.count(entry)) {
                reportOnce("order:" + folder + ":" + std::to_string(lineNo),
                           fmt::format("{}/_order.txt:{}: no sprite \"{}\" in the folder", folder, lineNo, entry));
                continue;
            }
            // Entries are written without extension, relative to the folder. One that is listed
            // twice is also returned twice.
            order.push_back(entry);
            listed.insert(entry);
        }
        // Sprites not listed follow in byte order: with a, b and c in the folder and only "c"
        // listed, the result is c, a, b.
        for (const auto& stem : stems)
            if (!listed.count(stem)) order.push_back(stem);
    } else {
        order = std::move(stems);
    }

    out.reserve(order.size());
    for (const auto& stem : order)
        if (auto sp = loadSprite(folder.empty() ? stem : folder + "/" + stem)) out.push_back(std::move(sp));
    return out;
}

// The pointer stays owned by the cache and is valid until clearCache(); null means missing or bad
// JSON.
const nlohmann::json* Resources::loadTemplate(std::string_view pathView) {
    auto& s = st();
    if (auto it = s.templates.find(pathView); it != s.templates.end()) return it->second.get();
    std::string path(pathView);
    std::string rel = path + ".json";
    auto text = readFile(fullPath(rel));
    if (!text) {
        reportOnce("template:" + path, fmt::format("missing template \"{}\" (no {} under {})", path, rel, root()));
        return nullptr;
    }
    try {
        // Unlike readMeta(), this parse throws, because the exception carries the byte position
        // for the message. Comments are allowed here too.
        auto j = std::make_unique<nlohmann::json>(nlohmann::json::parse(*text, nullptr, true, true));
        return s.templates.emplace(path, std::move(j)).first->second.get();
    } catch (const nlohmann::json::parse_error& e) {
        auto [line, col] = lineColumn(*text, e.byte);
        reportOnce("template:" + path, fmt::format("{}:{}:{}: bad JSON: {}", rel, line, col, e.what()));
    } catch (const nlohmann::json::exception& e) {
        reportOnce("template:" + path, fmt::format("{}: bad JSON: {}", rel, e.what()));
    }
    return nullptr;
}

std::shared_ptr<AudioClip> Resources::loadAudio(std::string_view pathView) {
    auto& s = st();
    if (auto it = s.clips.find(pathView); it != s.clips.end()) return it->second;
    std::string path(pathView);
    std::string file;
    // The first existing file wins, .ogg before .wav. If that one fails to load, the other is not
    // tried.
    for (const char* ext : {".ogg", ".wav"})
        if (std::string f = fullPath(path + ext); isFile(f)) {
            file = f;
            break;
        }
    if (file.empty()) {
        reportOnce("audio:" + path, fmt::format("missing audio clip \"{}\" (no .ogg or .wav under {})", path, root()));
        return nullptr;
    }
    std::string error;
    auto clip = AudioClip::loadFile(file, stemOf(path), path, &error);
    if (!clip) {
        reportOnce("audio:" + path, fmt::format("cannot load audio clip \"{}\": {}", path, error));
        return nullptr;
    }
    s.clips.emplace(path, clip);
    return clip;
}

// Here the path includes the extension, unlike the other loaders' paths. Callers get a copy of the
// text, which clearCache() does not affect.
std::optional<std::string> Resources::loadText(std::string_view pathView) {
    auto& s = st();
    if (auto it = s.texts.find(pathView); it != s.texts.end()) return it->second;
    std::string path(pathView);
    std::string file = fullPath(path);
    auto text = isFile(file) ? readFile(file) : std::nullopt;
    if (!text) {
        reportOnce("text:" + path, fmt::format("missing text asset \"{}\" under {}", path, root()));
        return std::nullopt;
    }
    s.texts.emplace(path, *text);
    return text;
}

std::shared_ptr<Font> Resources::loadFont(std::string_view pathView) {
    auto& s = st();
    if (auto it = s.fonts.find(pathView); it != s.fonts.end()) return it->second;
    std::string path(pathView);
    std::string file = fullPath(path + ".ttf");
    if (!isFile(file)) {
        reportOnce("font:" + path, fmt::format("missing font \"{}\" (no .ttf under {})", path, root()));
        return nullptr;
    }
    // Only the file's presence is checked. The font is opened per pixel size when text is first
    // measured or drawn, so a damaged file shows up there.
    auto font = std::make_shared<Font>(path, file);
    s.fonts.emplace(path, font);
    return font;
}

namespace {
uint64_t g_cacheGeneration = 0;
}

// A caller that keeps loaded resources can store this number and compare it later to learn that
// the cache has been cleared since.
uint64_t Resources::cacheGeneration() { return g_cacheGeneration; }

void Resources::clearCache() {
    ++g_cacheGeneration;
    auto& s = st();
    // Clearing drops the cache's own references. Sprites, clips and fonts still held elsewhere
    // live on, but a later load makes a new object beside them.
    s.images.clear();
    s.sprites.clear();
    s.templates.clear();
    s.clips.clear();
    s.texts.clear();
    s.fonts.clear();
    // Problems that persist are logged again after a clear.
    s.reported.clear();
}

}  // namespace rt
