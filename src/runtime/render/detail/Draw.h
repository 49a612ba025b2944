#pragma once
// Inside the runtime only: the SDL side of drawing.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/Renderer.h"
#include "runtime/render/detail/Bands.h"

namespace rt {

class Font;
class Material;

namespace detail {

class ChannelMap;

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

SDL_Renderer* renderer();
bool isSoftwareRenderer();
// The GPU copy of a texture for the current renderer (made on first use); null on failure.
SDL_Texture* gpuTextureOf(const Texture& t);
// The font to use (the default font when null); may be null when even that is missing.
std::shared_ptr<Font> fontOrDefault(const std::shared_ptr<Font>& f);
bool fontMetrics(const Font& font, int pixelSize, FontMetrics& out);
// A cached image of one line of text; null texture for an empty line or a failure.
const TextImage* textImage(const Font& font, int pixelSize, const std::string& line);
void clearTextCache();
void trimTextCache();  // between frames: keeps the cache within its limit
size_t textCacheSize();
int64_t textCachePixels();  // of the images the cache holds
void countGeometryCall();
void countCopyCall();
void countRenderer();

// Text layout shared by TextLabel and UiText: lines in a box, drawn in local units through
// the object's transform.
struct TextBlock {
    std::string_view text;      // the label's own text, which outlives the block
    std::shared_ptr<Font> font;
    float emLocal = 0.32f;      // em height in local units
    float lineSpacing = 1;
    int hAlign = 0;             // 0 left, 1 centre, 2 right
    int vAlign = 0;             // 0 upper, 1 middle, 2 lower
    int lineAlign = -1;         // lines inside the block: 0 left, 1 centre, 2 right; -1 = hAlign
};
// A quad of a native texture (text images); corners in world units.
void drawNativeQuad(DrawContext& dc, SDL_Texture* tex, const Vec2 corners[4], const Vec2 uv[4], Color color);
void countTextImage();
void countChannelPass();
void releaseSilhouettes();
void releaseOverlay();  // the outline composite's overlay texture
// Scaled copies of sprite textures (software drawing): forgotten with their texture, dropped
// between frames once unused for a while, all freed before the renderer goes.
void forgetScaledCopies(SDL_Texture* tex);
// The same for many textures at once, in one pass over the copies (`texs` is sorted).
void forgetScaledCopies(std::vector<SDL_Texture*>& texs);
void trimScaledCopies();
// Between frames: the renderer's copies of image files within their bound (those not drawn
// for a while go first; their files are decoded again when next drawn).
void trimTextureCopies();
void clearScaledCopies();
size_t scaledCopyCount();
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

struct DrawContext::Impl {
    SDL_Renderer* sdl = nullptr;
    Camera* cam = nullptr;
    bool software = false;   // the software renderer (scaled copies are worth keeping)
    bool bands = false;      // drawn onto the software frame in bands (see Bands.h)
    // An outline buffer's pass kept as channel numbers (see ChannelMap.h): what it cannot keep
    // so is not drawn, and marks the pass refused (it is then drawn again the usual way).
    detail::ChannelMap* channels = nullptr;
    bool channelsRefused = false;
    int targetW = 0, targetH = 0;
    float ppu = 1;           // pixels per world unit (vertically; text is sized by it)
    float ppuX = 1;          // across: differs from ppu when the screen is stretched
    float camX = 0, camY = 0;
    // Batch of triangles sharing a texture, blend and clip.
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    // Current renderer's material (null: plain sprite drawing).
    const Material* material = nullptr;
    bool clipOn = false;
    SDL_Rect clip{0, 0, 0, 0};
    // The pixels the pass's quads may have touched (x0 > x1 while none).
    float inkX0 = 1e30f, inkY0 = 1e30f, inkX1 = -1e30f, inkY1 = -1e30f;

    Vec2 toPixel(Vec2 w) const { return {(w.x - camX) * ppuX + targetW * 0.5f, targetH * 0.5f - (w.y - camY) * ppu}; }
    void flush();
    // Before SDL draws anything itself: what the bands hold is drawn first.
    void beforeSdl();
    void setClip(bool on, SDL_Rect r);
    // Adds a quad with pixel positions p[4] (LL, LR, UR, UL), uv[4], colour.
    // Axis-aligned quads (mirrored or not) become one rectangle fill or texture copy (SDL's
    // blit path, several times faster than its software triangle filler); others go into the
    // triangle batch, cut into pieces the filler can take.
    void addQuad(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c, SDL_BlendMode blend);
    bool addRect(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c, SDL_BlendMode blend);
    // `band`: set to the copy's pixels when the bands can read them.
    SDL_Texture* scaledCopy(SDL_Texture* tex, const SDL_Rect& src, int dw, int dh, int flip, SDL_Color tint,
                            detail::BandImage* band);
    // A stretch of a one-colour image drawn as copies of that colour where it is seen.
    bool uniformStretch(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, int flip, SDL_Color c,
                        SDL_BlendMode mode);
    bool tintedColour(SDL_Texture* tex, const SDL_Rect& src, int flip, SDL_Color tint, Uint32& value, Uint32& format);
    void addQuadPiece(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c, SDL_BlendMode blend,
                      int depth);
};

}  // namespace rt
