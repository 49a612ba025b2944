#include "runtime/render/detail/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/resources/Resources.h"

namespace rt {
namespace detail {

// ---------------------------------------------------------------------------------------
// Fonts and text images

namespace {

void closeFont(void* f) {
    if (TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

TTF_Font* openSized(const Font& font, int px) {
    if (auto* f = static_cast<TTF_Font*>(font.sized(px))) return f;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::errorf("render: SDL_ttf cannot start: {}", TTF_GetError());
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(font.filePath().c_str(), px);
    if (!f) {
        static std::string lastFailed;
        if (lastFailed != font.filePath()) Log::errorf("render: cannot open font {}: {}", font.filePath(), TTF_GetError());
        lastFailed = font.filePath();
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    font.setSized(px, f, closeFont);
    return f;
}

struct CachedText {
    TextImage image;
    uint64_t lastUsed = 0;
};

struct TextCache {
    std::unordered_map<std::string, CachedText> entries;
    uint64_t useClock = 0;
    uint64_t frameStart = 0;  // the clock when the frame under way began
    int64_t pixels = 0;       // of the images held
    ~TextCache() = default;  // textures are freed by clearTextCache() before the renderer goes
};

TextCache& cache() {
    static TextCache c;
    return c;
}

// Images kept at most, in number and in pixels (1M pixels: 4 MB, several screens' texts).
constexpr size_t kTextCacheLimit = 1500;
constexpr int64_t kTextCachePixels = 1 << 20;

}  // namespace

std::shared_ptr<Font> fontOrDefault(const std::shared_ptr<Font>& f) {
    if (f) return f;
    static std::weak_ptr<Font> cached;
    if (auto c = cached.lock()) return c;
    auto d = Resources::loadFont("fonts/DejaVuSans");
    cached = d;
    return d;
}

bool fontMetrics(const Font& font, int px, FontMetrics& out) {
    TTF_Font* f = openSized(font, px);
    if (!f) return false;
    out.ascent = TTF_FontAscent(f);
    out.descent = TTF_FontDescent(f);
    out.lineSkip = TTF_FontLineSkip(f);
    out.height = TTF_FontHeight(f);
    return true;
}

const TextImage* textImage(const Font& font, int px, const std::string& line) {
    if (line.empty()) return nullptr;
    SDL_Renderer* r = renderer();
    if (!r) return nullptr;
    auto& c = cache();
    static std::string key;  // kept between calls: looking an image up allocates nothing
    key.clear();
    key.append(font.filePath()).push_back('\x1f');
    key.append(std::to_string(px)).push_back('\x1f');
    key.append(line);
    auto it = c.entries.find(key);
    if (it != c.entries.end()) {
        it->second.lastUsed = ++c.useClock;
        return it->second.image.texture ? &it->second.image : nullptr;
    }
    TTF_Font* f = openSized(font, px);
    if (!f) return nullptr;
    CachedText e;
    e.lastUsed = ++c.useClock;
    e.image.ascent = TTF_FontAscent(f);
    e.image.lineSkip = TTF_FontLineSkip(f);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
        e.image.texture = textLineTexture(r, s);
        e.image.w = s->w;
        e.image.h = s->h;
        SDL_FreeSurface(s);
    }
    countTextImage();
    if (e.image.texture) c.pixels += int64_t(e.image.w) * e.image.h;
    auto [pos, ok] = c.entries.emplace(key, e);
    return pos->second.image.texture ? &pos->second.image : nullptr;
}

namespace {
// Text images and the copies kept of them.
void destroyTextImages(std::vector<SDL_Texture*>& texs) {
    forgetScaledCopies(texs);
    for (SDL_Texture* t : texs) SDL_DestroyTexture(t);
}
}  // namespace

// Called between frames only: images drawn in the frame under way are never freed.
void trimTextCache() {
    auto& c = cache();
    const uint64_t drawnFrom = c.frameStart;
    c.frameStart = c.useClock;
    if (c.entries.size() <= kTextCacheLimit && c.pixels <= kTextCachePixels) return;
    // Drop the older half, but not the texts the frame just drawn used while they alone stay
    // within the number and four times the pixels: a screen whose texts pass the bound would
    // otherwise set them all again every frame.
    static std::vector<uint64_t> uses;  // kept: a crowded screen trims every frame
    uses.clear();
    size_t frameTexts = 0;
    int64_t framePixels = 0;
    for (auto& [k, e] : c.entries) {
        uses.push_back(e.lastUsed);
        if (e.lastUsed > drawnFrom) {
            ++frameTexts;
            framePixels += int64_t(e.image.w) * e.image.h;
        }
    }
    std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
    uint64_t cut = uses[uses.size() / 2];
    if (frameTexts <= kTextCacheLimit && framePixels <= 4 * kTextCachePixels) cut = std::min(cut, drawnFrom + 1);
    std::vector<SDL_Texture*> gone;
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        if (it->second.lastUsed < cut) {
            if (it->second.image.texture) {
                gone.push_back(it->second.image.texture);
                c.pixels -= int64_t(it->second.image.w) * it->second.image.h;
            }
            it = c.entries.erase(it);
        } else {
            ++it;
        }
    }
    destroyTextImages(gone);
}

size_t textCacheSize() { return cache().entries.size(); }
int64_t textCachePixels() { return cache().pixels; }

void clearTextCache() {
    auto& c = cache();
    std::vector<SDL_Texture*> gone;
    for (auto& [k, e] : c.entries)
        if (e.image.texture) gone.push_back(e.image.texture);
    c.entries.clear();
    c.pixels = 0;
    destroyTextImages(gone);
}

// ---------------------------------------------------------------------------------------
// Text blocks

namespace {

// The lines of `text` into the first entries of `lines` (their number is returned). The
// strings are reused from call to call and never dropped, so a steady frame allocates none.
size_t splitLines(std::string_view text, std::vector<std::string>& lines) {
    size_t n = 0, start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        size_t len = (nl == std::string_view::npos ? text.size() : nl) - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        if (n == lines.size()) lines.emplace_back();
        lines[n++].assign(text.data() + start, len);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return n;
}

float scaleY(const Affine2& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

}  // namespace

// Pixel size of the em on screen, for the pass's pixels-per-unit.
static int pixelSizeOf(const TextBlock& tb, float ppu, const Affine2& l2w, float& localPerPixel) {
    float emPx = tb.emLocal * scaleY(l2w) * ppu;
    if (!(emPx >= 0.5f)) return 0;
    int px = std::clamp(static_cast<int>(std::lround(emPx)), 1, 512);
    localPerPixel = tb.emLocal / static_cast<float>(px);
    return px;
}

// Where a block of text lines goes in its box (or about its origin without one), in local
// units: the left edge, the top line's top, the block's size and the distance between lines.
struct TextPlacement {
    float left, top, blockW, blockH, advance;
};

static TextPlacement placeTextBlock(const TextBlock& tb, const FontMetrics& fm, float k, size_t lineCount, int maxW,
                                    Rect box, bool useBox) {
    TextPlacement p;
    p.advance = fm.lineSkip * tb.lineSpacing * k;
    p.blockH = (static_cast<float>(lineCount) - 1) * p.advance + fm.height * k;
    p.blockW = maxW * k;
    if (!useBox) box = {0, 0, 0, 0};
    p.left = box.x;
    p.top = box.y + box.h;
    if (tb.hAlign == 1) p.left = box.x + (box.w - p.blockW) * 0.5f;
    else if (tb.hAlign == 2) p.left = box.x + box.w - p.blockW;
    if (tb.vAlign == 1) p.top = box.y + (box.h + p.blockH) * 0.5f;
    else if (tb.vAlign == 2) p.top = box.y + p.blockH;
    return p;
}

void drawTextBlock(DrawContext& dc, const Affine2& l2w, const TextBlock& tb, Rect box, bool useBox, Color color,
                   Vec2 offset) {
    if (tb.text.empty()) return;
    std::shared_ptr<Font> fallback;  // the default font, held while the block is drawn
    const Font* font = tb.font ? tb.font : (fallback = fontOrDefault(nullptr)).get();
    if (!font) return;
    float k = 0;
    int px = pixelSizeOf(tb, dc.pixelsPerUnit(), l2w, k);
    if (px == 0) return;
    FontMetrics fm;
    if (!fontMetrics(*font, px, fm)) return;
    // Kept between calls (texts are drawn one at a time), so drawing allocates nothing.
    static std::vector<std::string> lines;
    static std::vector<const TextImage*> images;
    const size_t lineCount = splitLines(tb.text, lines);
    images.clear();
    int maxW = 0;
    for (size_t i = 0; i < lineCount; ++i) {
        const TextImage* im = textImage(*font, px, lines[i]);
        images.push_back(im);
        if (im) maxW = std::max(maxW, im->w);
    }
    const TextPlacement pl = placeTextBlock(tb, fm, k, lineCount, maxW, box, useBox);
    const float advance = pl.advance, blockW = pl.blockW;
    float left = pl.left, top = pl.top;
    left += offset.x;
    top += offset.y;
    int lineAlign = tb.lineAlign < 0 ? tb.hAlign : tb.lineAlign;
    for (size_t i = 0; i < lineCount; ++i) {
        const TextImage* im = images[i];
        if (!im) continue;
        float w = im->w * k, h = im->h * k;
        float x0 = left;
        if (lineAlign == 1) x0 = left + (blockW - w) * 0.5f;
        else if (lineAlign == 2) x0 = left + blockW - w;
        float y1 = top - static_cast<float>(i) * advance;
        float y0 = y1 - h;
        Vec2 corners[4] = {l2w.apply({x0, y0}), l2w.apply({x0 + w, y0}), l2w.apply({x0 + w, y1}), l2w.apply({x0, y1})};
        Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        drawNativeQuad(dc, im->texture, corners, uv, color);
    }
}

bool measureTextBlock(const TextBlock& tb, const Affine2& l2w, float ppu, Rect box, bool useBox, Rect& out) {
    if (tb.text.empty()) return false;
    std::shared_ptr<Font> fallback;
    const Font* font = tb.font ? tb.font : (fallback = fontOrDefault(nullptr)).get();
    if (!font) return false;
    float k = 0;
    int px = pixelSizeOf(tb, ppu, l2w, k);
    if (px == 0) return false;
    FontMetrics fm;
    if (!fontMetrics(*font, px, fm)) return false;
    TTF_Font* f = openSized(*font, px);
    if (!f) return false;
    static std::vector<std::string> lines;
    const size_t lineCount = splitLines(tb.text, lines);
    int maxW = 0;
    for (size_t i = 0; i < lineCount; ++i) {
        const std::string& l = lines[i];
        int w = 0, h = 0;
        if (!l.empty() && TTF_SizeUTF8(f, l.c_str(), &w, &h) == 0) maxW = std::max(maxW, w);
    }
    const TextPlacement pl = placeTextBlock(tb, fm, k, lineCount, maxW, box, useBox);
    out = {pl.left, pl.top - pl.blockH, pl.blockW, pl.blockH};
    return true;
}


}  // namespace detail
}  // namespace rt
