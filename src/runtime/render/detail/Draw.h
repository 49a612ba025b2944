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

class Material;

namespace detail {

class ChannelMap;
struct SilhouetteBits;

SDL_Renderer* renderer();
bool isSoftwareRenderer();
// The GPU copy of a texture for the current renderer (made on first use); null on failure.
SDL_Texture* gpuTextureOf(const Texture& t);
// A texture of a line of text's image (white glyphs on transparent), drawn blended and
// smoothed when stretched; its pixels never change, so kept copies may be made of it. Null on
// failure.
SDL_Texture* textLineTexture(SDL_Renderer* r, SDL_Surface* s);
void countGeometryCall();
void countCopyCall();
void countRenderer();
// A quad of a native texture (text images); corners in world units.
void drawNativeQuad(DrawContext& dc, SDL_Texture* tex, const Vec2 corners[4], const Vec2 uv[4], Color color);
void countTextImage();
void countChannelPass();
void releaseSilhouettes();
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
    // `band`: set to the copy's pixels when the bands can read them; `bits`: to the bits
    // kept with the copy for a silhouette.
    SDL_Texture* scaledCopy(SDL_Texture* tex, const SDL_Rect& src, int dw, int dh, int flip, SDL_Color tint,
                            detail::BandImage* band, detail::SilhouetteBits** bits = nullptr);
    // A stretch of a one-colour image drawn as copies of that colour where it is seen.
    bool uniformStretch(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, int flip, SDL_Color c,
                        SDL_BlendMode mode);
    bool tintedColour(SDL_Texture* tex, const SDL_Rect& src, int flip, SDL_Color tint, Uint32& value, Uint32& format);
    void addQuadPiece(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c, SDL_BlendMode blend,
                      int depth);
};

}  // namespace rt
