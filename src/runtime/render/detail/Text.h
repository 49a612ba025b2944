#pragma once
// Inside the runtime only: fonts, the cache of rasterised text lines, and the layout of text
// blocks (lines in a box) drawn through a DrawContext.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/render/Renderer.h"

namespace rt {

class Font;

namespace detail {

// A rasterised line of text (white glyphs on transparent; tinted by vertex colour).
struct TextImage {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;        // pixels
    int ascent = 0;          // pixels above the baseline
    int lineSkip = 0;        // pixels from one baseline to the next
};

// Font metrics at a pixel size; false when the font cannot be opened.
struct FontMetrics {
    int ascent = 0, descent = 0, lineSkip = 0, height = 0;
};

// The font to use (the default font when null); may be null when even that is missing.
std::shared_ptr<Font> fontOrDefault(const std::shared_ptr<Font>& f);
bool fontMetrics(const Font& font, int pixelSize, FontMetrics& out);
// A cached image of one line of text; null texture for an empty line or a failure.
const TextImage* textImage(const Font& font, int pixelSize, const std::string& line);
void clearTextCache();
void trimTextCache();  // between frames: keeps the cache within its limit
size_t textCacheSize();
int64_t textCachePixels();  // of the images the cache holds

// Text layout shared by TextLabel and UiText: lines in a box, drawn in local units through
// the object's transform.
struct TextBlock {
    std::string_view text;      // the label's own text, which outlives the block
    const Font* font = nullptr;  // the label's own (null: the default), which outlives the block
    float emLocal = 0.32f;      // em height in local units
    float lineSpacing = 1;
    int hAlign = 0;             // 0 left, 1 centre, 2 right
    int vAlign = 0;             // 0 upper, 1 middle, 2 lower
    int lineAlign = -1;         // lines inside the block: 0 left, 1 centre, 2 right; -1 = hAlign
};

// Draws the block so that its anchor point sits at `anchorLocal`; `boxW` > 0 aligns lines
// inside a box of that width whose left edge is anchorLocal.x (UI text); otherwise each line
// is placed relative to the anchor by hAlign. `offset` moves everything (local units).
void drawTextBlock(DrawContext& dc, const Affine2& localToWorld, const TextBlock& tb, Rect boxLocal, bool useBox,
                   Color color, Vec2 offsetLocal);
// The rectangle, in local units, that drawTextBlock covers with the block's lines at `ppu`
// pixels per world unit (the line images' width, the font's line heights); false when
// nothing would be drawn.
bool measureTextBlock(const TextBlock& tb, const Affine2& localToWorld, float ppu, Rect boxLocal, bool useBox,
                      Rect& outLocal);
// The size factor a text is set at to take `share` of its size: glyphs are rasterised at
// whole pixel sizes, so a little more room than the share, and never below a quarter.
inline float fitTextShare(float share) { return share < 1 ? (share * 0.96f > 0.25f ? share * 0.96f : 0.25f) : share; }

}  // namespace detail
}  // namespace rt
