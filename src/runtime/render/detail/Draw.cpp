#include "runtime/render/detail/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "runtime/core/Log.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/ChannelMap.h"
#include "runtime/render/detail/FrameRows.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/TextureAccess.h"

namespace rt {

// ---------------------------------------------------------------------------------------
// DrawContext

Camera& DrawContext::camera() const { return *impl_->cam; }
Vec2 DrawContext::toPixel(Vec2 world) const { return impl_->toPixel(world); }
float DrawContext::pixelsPerUnit() const { return impl_->ppu; }

namespace {

// std::lround of a float, inline: half away from zero, exact in double for any texel count.
long roundTexel(float v) {
    const double d = v;
    if (!(std::abs(d) < 1e9)) return std::lround(v);
    return d >= 0 ? static_cast<long>(d + 0.5) : -static_cast<long>(0.5 - d);
}

SDL_Color toSdl(Color c) {
    c = c.clamped();
    // Rounded half away from zero, as lround does (exact in double for 0 to 255), without a
    // call for each of the four channels of every quad.
    auto b = [](float v) { return static_cast<Uint8>(static_cast<int>(static_cast<double>(v * 255.f) + 0.5)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

char g_silhouetteTag;  // key of the silhouette copies in a texture's GPU slots

// Textures with no transparent texel carry this mark: drawn untinted in alpha they need no
// blending, which the software renderer does several times faster.
char g_opaqueTag;

bool isOpaque(SDL_Surface* s) {
    if (!s || !s->format) return false;
    if (!s->format->Amask) return SDL_HasColorKey(s) == SDL_FALSE;
    if (s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        // Read where they are (an image's pixels are not copied again to be looked at).
        const Uint32 mask = s->format->Amask;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & mask) != mask) return false;
        }
        return true;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return false;
    bool opaque = true;
    SDL_LockSurface(c);
    for (int y = 0; y < c->h && opaque; ++y) {
        auto* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < c->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return opaque;
}

// Sprite and text images (their pixels never change) carry one of these marks; render
// textures none.
char g_imageTag;
// Silhouettes: every texel wholly opaque or wholly clear, scaled without filtering, so their
// copies stay so. Blended, such a copy is a copy of its opaque texels, the same whichever
// blend routine does it; its copies are kept in the render textures' format, which the
// software renderer blends fastest.
char g_cutTag;
void markImage(SDL_Texture* t, bool opaque) { SDL_SetTextureUserData(t, opaque ? &g_opaqueTag : &g_imageTag); }
bool markedOpaque(SDL_Texture* t) { return SDL_GetTextureUserData(t) == &g_opaqueTag; }
bool markedImage(SDL_Texture* t) {
    void* u = SDL_GetTextureUserData(t);
    return u == &g_opaqueTag || u == &g_imageTag || u == &g_cutTag;
}

// The surface converted by SDL to the texture t's format into a streaming texture, which
// replaces t; t itself when that fails.
SDL_Texture* streamingCopy(SDL_Renderer* r, SDL_Surface* s, SDL_Texture* t, Uint32 format, int w, int h,
                           SDL_BlendMode blend) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, format, 0);
    SDL_Texture* st = c ? SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    void* px = nullptr;
    int pitch = 0;
    if (!st || SDL_LockTexture(st, nullptr, &px, &pitch) != 0) {
        if (st) SDL_DestroyTexture(st);
        if (c) SDL_FreeSurface(c);
        return t;
    }
    SDL_LockSurface(c);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(px) + size_t(y) * pitch, static_cast<const Uint8*>(c->pixels) + size_t(y) * c->pitch,
                    size_t(w) * 4);
    SDL_UnlockSurface(c);
    SDL_UnlockTexture(st);
    detail::setTextureVersion(st, px, detail::newImageVersion());
    SDL_FreeSurface(c);
    SDL_SetTextureBlendMode(st, blend);
    SDL_DestroyTexture(t);
    return st;
}

// A texture of the surface's pixels. When the software frame is drawn in bands, the bands read
// image pixels themselves: the texture is then a streaming one, in the format SDL picks for
// the surface and with the same pixels, whose memory stays where it is. The pixels go
// straight into it: the format SDL picks is learnt once for each format of surface (by
// letting SDL make one texture), so an image is held twice at most while it is made, not four
// times. Surfaces with a palette or a colour key take SDL's own conversion.
SDL_Texture* imageTexture(SDL_Renderer* r, SDL_Surface* s) {
    if (!detail::bandFrame()) return SDL_CreateTextureFromSurface(r, s);
    struct Pick {
        SDL_Renderer* renderer = nullptr;
        Uint32 from = 0, to = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    };
    static Pick picks[4];
    const bool plain = !s->format->palette && SDL_HasColorKey(s) == SDL_FALSE;
    Pick* pick = nullptr;
    for (Pick& p : picks)
        if (plain && p.renderer == r && p.from == s->format->format) pick = &p;
    if (!pick) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        if (!t) return nullptr;
        Uint32 format = 0;
        int w = 0, h = 0;
        SDL_QueryTexture(t, &format, nullptr, &w, &h);
        if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) return t;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(t, &blend);
        if (!plain) return streamingCopy(r, s, t, format, w, h, blend);
        SDL_DestroyTexture(t);
        pick = &picks[0];
        for (Pick& p : picks)
            if (!p.renderer || p.renderer == r) {
                pick = &p;
                break;
            }
        *pick = {r, s->format->format, format, blend};
    }
    SDL_Texture* st = SDL_CreateTexture(r, pick->to, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    void* px = nullptr;
    int pitch = 0;
    if (!st || SDL_LockTexture(st, nullptr, &px, &pitch) != 0) {
        if (st) SDL_DestroyTexture(st);
        return SDL_CreateTextureFromSurface(r, s);
    }
    SDL_LockSurface(s);
    const int converted = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, pick->to, px, pitch);
    SDL_UnlockSurface(s);
    SDL_UnlockTexture(st);
    if (converted != 0) {
        SDL_DestroyTexture(st);
        return SDL_CreateTextureFromSurface(r, s);
    }
    detail::setTextureVersion(st, px, detail::newImageVersion());
    SDL_SetTextureBlendMode(st, pick->blend);
    return st;
}

// The pixels of a target texture (drawn by SDL) moved into a streaming texture the bands can
// read; the target is destroyed. The same texture back when that fails.
SDL_Texture* readableCopy(SDL_Renderer* r, SDL_Texture* target) {
    Uint32 format = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(target, &format, nullptr, &w, &h);
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) return target;
    SDL_Texture* st = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* px = nullptr;
    int pitch = 0;
    if (!st || SDL_LockTexture(st, nullptr, &px, &pitch) != 0) {
        if (st) SDL_DestroyTexture(st);
        return target;
    }
    SDL_Texture* was = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    bool ok = SDL_RenderReadPixels(r, nullptr, format, px, pitch) == 0;
    SDL_SetRenderTarget(r, was);
    SDL_UnlockTexture(st);
    if (!ok) {
        SDL_DestroyTexture(st);
        return target;
    }
    detail::setTextureVersion(st, px, detail::newImageVersion());
    SDL_DestroyTexture(target);
    return st;
}

bool bandBlend(SDL_BlendMode b) {
    return b == SDL_BLENDMODE_NONE || b == SDL_BLENDMODE_BLEND || b == SDL_BLENDMODE_ADD || b == SDL_BLENDMODE_MOD ||
           b == SDL_BLENDMODE_MUL;
}

void destroyTexture(void* t) {
    auto* tex = static_cast<SDL_Texture*>(t);
    detail::forgetScaledCopies(tex);
    SDL_DestroyTexture(tex);
}

// ---------------------------------------------------------------------------------------
// Scaled copies (software drawing): a sprite drawn again at the same size and tint is copied
// 1:1 from a copy already scaled, mirrored and tinted, which the software renderer blits
// several times faster than it scales or tints as it blends; an opaque one needs no blending
// at all. The same pixels: a scaled copy in software is itself a linear stretch into a
// scratch surface, then a blit, and a tint is the same product of colours whether it is
// taken before the blend or during it (to the rounding of the blend).

struct ScaledKey {
    SDL_Texture* tex;
    int sx, sy, sw, sh, dw, dh, flip;
    Uint32 tint;  // r, g, b, a of the colour the copy is multiplied by
    bool operator==(const ScaledKey&) const = default;
};

struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
        size_t h = std::hash<const void*>()(k.tex);
        for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flip}) h = h * 1000003u ^ std::hash<int>()(v);
        return h * 1000003u ^ std::hash<Uint32>()(k.tint);
    }
};

Uint32 packTint(SDL_Color c) { return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a; }

struct ScaledCopy {
    SDL_Texture* copy = nullptr;  // null: asked for once so far
    uint64_t lastUsed = 0;
    detail::BandImage band;       // its pixels, when the frame is drawn in bands
    detail::SilhouetteBits bits;  // a silhouette's, once an outline buffer's pass has kept it
};

struct ScaledCache {
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> entries;
    int64_t pixels = 0;  // held by the copies
    uint64_t frame = 1;
    uint64_t noneOld = 0;  // the frame in which every copy left was drawn in that frame
};

ScaledCache& scaledCache() {
    static ScaledCache c;
    return c;
}

// Copies kept at most (pixels), and frames after which a copy not drawn is dropped.
// 4M pixels (16 MB) hold the heaviest battle's looks many times over at phone size; on a
// larger screen every copy is larger by its area, so the bound grows with it (four screens'
// worth): the heaviest battle at 1080 x 1920 needs about 5.6M pixels of copies, and without
// room for them its sprites would be stretched again on every frame.
constexpr int64_t kScaledPixelLimit = 4 << 20;
constexpr int64_t kScaledScreens = 4;
int64_t scaledPixelLimit(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) return kScaledPixelLimit;
    return std::max(kScaledPixelLimit, kScaledScreens * int64_t(w) * h);
}
constexpr uint64_t kScaledKeepFrames = 120;
// Asked for once only (no copy made yet): kept this long for a second asking. A look that
// comes back within it (a walk's other frame) gets its copy; a tint that changes on every
// frame (a fade) leaves no pile of entries behind.
constexpr uint64_t kAskedKeepFrames = 30;
// The renderer's copies of image files kept at most (bytes): past it, those not drawn for a
// while go (their files are decoded again when they are next drawn). 16 MB hold what the
// busiest screen or battle draws, with room for the screens just left.
constexpr int64_t kTextureCopyBytes = int64_t{16} << 20;
constexpr uint64_t kTextureKeepFrames = 600;
// Stretches at least this large (pixels) of a one-colour image of at most kUniformSourcePixels
// are drawn from a strip of its colour, kUniformStripRows high.
constexpr int64_t kUniformStretchPixels = 1 << 16;
constexpr int64_t kUniformSourcePixels = 1 << 14;
constexpr int kUniformStripRows = 32;
// Copies of at most this many pixels (larger ones are rare, and scaled each time).
constexpr int64_t kScaledMaxPixels = 4 << 20;

void dropScaled(ScaledCache& c, decltype(ScaledCache::entries)::iterator it) {
    if (it->second.copy) {
        SDL_DestroyTexture(it->second.copy);
        c.pixels -= int64_t(it->first.dw) * it->first.dh;
    }
    c.entries.erase(it);
}

// White where the texture's alpha is above the cut-off, transparent elsewhere. Drawn in a
// flat colour, it is tinted; drawn again in that colour, it comes from a tinted copy.
SDL_Texture* silhouetteOf(const Texture& t, float cutoff) {
    SDL_Renderer* r = detail::renderer();
    if (!r) return nullptr;
    t.markUsed(scaledCache().frame);
    if (auto* g = static_cast<SDL_Texture*>(t.gpuTexture(&g_silhouetteTag))) return g;
    SDL_Surface* src = detail::TextureAccess::surface(t);
    if (!src) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    auto limit = static_cast<int>(std::lround(std::clamp(cutoff, 0.f, 1.f) * 255.f));
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + x * 4;
            Uint8 a = p[3] > limit ? 255 : 0;
            p[0] = p[1] = p[2] = 255;
            p[3] = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* g = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!g) return nullptr;
    SDL_SetTextureBlendMode(g, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(g, SDL_ScaleModeNearest);
    SDL_SetTextureUserData(g, &g_cutTag);  // its pixels never change: copies may be kept
    t.setGpuTexture(&g_silhouetteTag, g, destroyTexture);
    // Made from the file's pixels: those go again once the renderer's own copy exists too.
    if (t.gpuTexture(r)) t.releasePixels();
    return g;
}

SDL_BlendFactor factorOf(int unityFactor) {
    switch (unityFactor) {
        case 0: return SDL_BLENDFACTOR_ZERO;
        case 1: return SDL_BLENDFACTOR_ONE;
        case 2: return SDL_BLENDFACTOR_DST_COLOR;
        case 3: return SDL_BLENDFACTOR_SRC_COLOR;
        case 4: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case 5: return SDL_BLENDFACTOR_SRC_ALPHA;
        case 6: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case 7: return SDL_BLENDFACTOR_DST_ALPHA;
        case 8: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case 10: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        default: return SDL_BLENDFACTOR_ONE;
    }
}

// The blend of a material: its _SrcBlend/_DstBlend pair when given.
SDL_BlendMode blendOf(const Material* m) {
    if (!m || !m->ints.count("_SrcBlend") || !m->ints.count("_DstBlend")) return SDL_BLENDMODE_BLEND;
    int s = m->getInt("_SrcBlend"), d = m->getInt("_DstBlend");
    if (s == 5 && d == 10) return SDL_BLENDMODE_BLEND;
    if (s == 5 && d == 1) return SDL_BLENDMODE_ADD;
    if (s == 1 && d == 0) return SDL_BLENDMODE_NONE;
    if (!RenderSystem::customBlendSupported()) return SDL_BLENDMODE_BLEND;
    return SDL_ComposeCustomBlendMode(factorOf(s), factorOf(d), SDL_BLENDOPERATION_ADD, factorOf(s), factorOf(d),
                                      SDL_BLENDOPERATION_ADD);
}

}  // namespace

void DrawContext::drawQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color color) {
    Impl& im = *impl_;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 q = im.toPixel(corners[i]);
        p[i] = {q.x, q.y};
    }
    SDL_Texture* tex = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    const Material* m = im.material;
    if (m && m->routine == "flat") {
        Color fc = m->getColor("_Color", {1, 1, 1, 1}).clamped();
        // A colour with no alpha but some rgb still marks its channel (the outline buffer);
        // all zero erases (drawn opaque black: the buffer reads black as empty).
        fc.a = 1;
        color = fc;
        if (texture) {
            tex = silhouetteOf(*texture, m->getFloat("_Cutoff", 0.5f));
            if (!tex) return;
        }
    } else {
        if (texture) {
            tex = detail::gpuTextureOf(*texture);
            if (!tex) return;
        }
        blend = blendOf(m);
    }
    im.addQuad(tex, p, uv, toSdl(color), blend);
}

void DrawContext::drawSprite(const Sprite& sprite, const Affine2& l2w, Color color, bool flipX, bool flipY) {
    if (!sprite.texture) return;
    Vec2 size = sprite.worldSize();
    Vec2 pv = sprite.pivot;
    float x0 = -pv.x * size.x, x1 = (1 - pv.x) * size.x;
    float y0 = -pv.y * size.y, y1 = (1 - pv.y) * size.y;
    Vec2 corners[4] = {l2w.apply({x0, y0}), l2w.apply({x1, y0}), l2w.apply({x1, y1}), l2w.apply({x0, y1})};
    float tw = static_cast<float>(std::max(1, sprite.texture->width()));
    float th = static_cast<float>(std::max(1, sprite.texture->height()));
    float u0 = sprite.rect.x / tw, u1 = (sprite.rect.x + sprite.rect.w) / tw;
    float vTop = sprite.rect.y / th, vBot = (sprite.rect.y + sprite.rect.h) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBot);
    Vec2 uv[4] = {{u0, vBot}, {u1, vBot}, {u1, vTop}, {u0, vTop}};
    drawQuad(sprite.texture.get(), corners, uv, color);
}

void DrawContext::Impl::beforeSdl() {
    if (!bands) return;
    detail::noteOtherDrawing();  // SDL draws onto the frame: the next frame is drawn whole
    if (detail::bandsPending()) detail::drawBands(sdl);
}

void DrawContext::Impl::flush() {
    if (indices.empty()) return;
    if (channels) {  // triangles are not kept as channel numbers
        channelsRefused = true;
        verts.clear();
        indices.clear();
        return;
    }
    beforeSdl();
    if (batchTexture) {
        // A copy may have left its tint on the texture; triangles take theirs from the vertices.
        SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture, 255);
        SDL_SetTextureBlendMode(batchTexture, batchBlend);
    } else {
        SDL_SetRenderDrawBlendMode(sdl, batchBlend);
    }
    SDL_RenderGeometry(sdl, batchTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
    detail::countGeometryCall();
    verts.clear();
    indices.clear();
}

void DrawContext::Impl::setClip(bool on, SDL_Rect r) {
    if (on == clipOn && (!on || (r.x == clip.x && r.y == clip.y && r.w == clip.w && r.h == clip.h))) return;
    flush();
    clipOn = on;
    clip = r;
    if (on) {
        if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
        SDL_RenderSetClipRect(sdl, &r);
    } else {
        SDL_RenderSetClipRect(sdl, nullptr);
    }
}

namespace {

bool near(float a, float b) { return std::abs(a - b) <= 1e-3f; }

// Edges of the pixels covered along one axis, from a to b: SDL's software triangle filler
// drops the fraction of its vertices, and so do the rectangles, for the same picture.
int firstPixel(float a) { return static_cast<int>(std::floor(a)); }

// A texture's width and height in texels.
void texelSize(SDL_Texture* tex, int& w, int& h) {
    w = h = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
}

// SDL's software triangle filler works in 32-bit fixed point: the product of a triangle's
// doubled extent and its texel coordinates must stay well inside 2^31, or it draws garbage
// and can crash (a 960 x 480 texture filling 1080 x 520 pixels overflows). Quads whose
// extent x size exceeds this are cut into smaller ones.
constexpr double kTriangleLimit = 2.5e8;

}  // namespace

// An axis-aligned quad (p: LL, LR, UR, UL, y down; uv the same corners, v down), mirrored or
// not: one filled rectangle or one copy of a texture rectangle. false: not such a quad.
bool DrawContext::Impl::addRect(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c,
                                SDL_BlendMode blend) {
    if (!(near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x))) return false;
    float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
    float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
    // Far beyond the target: the triangle path cuts it down to what is seen.
    constexpr float kFar = 16384;
    if (x0 < -kFar || x1 > kFar || y0 < -kFar || y1 > kFar) return false;
    SDL_Rect dst{firstPixel(x0), firstPixel(y0), 0, 0};
    dst.w = firstPixel(x1) - dst.x;
    dst.h = firstPixel(y1) - dst.y;
    // Alpha blending of an opaque colour over anything gives that colour: a plain fill or
    // copy, far cheaper in software, draws the same pixels.
    bool opaqueColour = c.a == 255 && blend == SDL_BLENDMODE_BLEND;
    if (!tex) {
        flush();
        if (dst.w <= 0 || dst.h <= 0) return true;
        SDL_BlendMode mode = opaqueColour ? SDL_BLENDMODE_NONE : blend;
        if (channels) {
            if (mode == SDL_BLENDMODE_NONE) channels->fill(dst, detail::ChannelMap::channelOf(c.r, c.g, c.b), clipOn ? &clip : nullptr);
            else channelsRefused = true;
            return true;
        }
        if (bands && mode == SDL_BLENDMODE_NONE) {
            detail::bandFill(dst, c, clipOn ? &clip : nullptr);
            detail::countCopyCall();
            return true;
        }
        if (bands && mode == SDL_BLENDMODE_BLEND && detail::bandBlendFill(dst, c, clipOn ? &clip : nullptr)) {
            detail::countCopyCall();
            return true;
        }
        beforeSdl();
        SDL_SetRenderDrawBlendMode(sdl, mode);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(sdl, &dst);
        detail::countCopyCall();
        return true;
    }
    if (!(near(uv[0].x, uv[3].x) && near(uv[1].x, uv[2].x) && near(uv[0].y, uv[1].y) && near(uv[2].y, uv[3].y)))
        return false;
    int tw = 0, th = 0;
    texelSize(tex, tw, th);
    if (tw <= 0 || th <= 0) return false;
    float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
    SDL_Rect src{static_cast<int>(roundTexel(u0 * tw)), static_cast<int>(roundTexel(v0 * th)), 0, 0};
    src.w = static_cast<int>(roundTexel(u1 * tw)) - src.x;
    src.h = static_cast<int>(roundTexel(v1 * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    // Mirrored where u runs against x (left to right on the screen), or v against y (down).
    int flip = SDL_FLIP_NONE;
    if ((p[1].x > p[0].x) != (uv[1].x > uv[0].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((p[0].y > p[3].y) != (uv[0].y > uv[3].y)) flip |= SDL_FLIP_VERTICAL;
    // Text images come out a pixel wider or narrower than drawn: copied 1:1 they stay sharp.
    if (std::abs(dst.w - src.w) <= 1 && std::abs(dst.h - src.h) <= 1) {
        dst.x += (dst.w - src.w) / 2;
        dst.y += (dst.h - src.h) / 2;
        dst.w = src.w;
        dst.h = src.h;
    }
    flush();
    if (dst.w <= 0 || dst.h <= 0) return true;
    bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    if (bands && (dst.w != src.w || dst.h != src.h) && int64_t(dst.w) * dst.h >= kUniformStretchPixels &&
        uniformStretch(tex, src, dst, flip, c, opaqueColour && markedOpaque(tex) ? SDL_BLENDMODE_NONE : blend))
        return true;
    detail::BandImage img;  // the pixels of a kept copy, known without asking SDL
    detail::SilhouetteBits* bits = nullptr;  // and its silhouette's bits (an outline buffer's pass)
    if ((dst.w != src.w || dst.h != src.h || flip != SDL_FLIP_NONE || tinted) && software) {
        if (SDL_Texture* scaled =
                scaledCopy(tex, src, dst.w, dst.h, flip, c, bands || channels ? &img : nullptr, channels ? &bits : nullptr)) {
            tex = scaled;
            src = {0, 0, dst.w, dst.h};
            flip = SDL_FLIP_NONE;
            c = {255, 255, 255, 255};  // the copy carries the tint
        }
    }
    bool opaque = markedOpaque(tex);
    SDL_BlendMode mode = opaqueColour && opaque ? SDL_BLENDMODE_NONE : blend;
    if (channels) {
        // A silhouette's copy in its flat colour, blended: the cells under its opaque pixels.
        const bool cut = SDL_GetTextureUserData(tex) == &g_cutTag && img.pixels;
        if (!(cut && flip == SDL_FLIP_NONE && mode == SDL_BLENDMODE_BLEND && c.r == 255 && c.g == 255 && c.b == 255 &&
              c.a == 255 && channels->copyOpaque(img, src, dst, clipOn ? &clip : nullptr, bits)))
            channelsRefused = true;
        return true;
    }
    if (bands && flip == SDL_FLIP_NONE && bandBlend(mode) && (img.pixels || detail::bandImageOf(tex, img))) {
        // As SDL does: the source rectangle cut to the texture, the destination kept.
        SDL_Rect whole{0, 0, img.w, img.h}, cut;
        if (!SDL_IntersectRect(&src, &whole, &cut)) return true;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        if ((cut.w == dst.w && cut.h == dst.h) ||
            (SDL_GetTextureScaleMode(tex, &scale) == 0 && scale == SDL_ScaleModeLinear)) {
            if (detail::bandCopy(img, cut, dst, c, mode, clipOn ? &clip : nullptr)) {
                detail::countCopyCall();
                return true;
            }
        }
    }
    beforeSdl();
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(sdl, tex, &src, &dst);
    else
        SDL_RenderCopyEx(sdl, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    detail::countCopyCall();
    return true;
}

namespace {
// The texture's rectangle drawn into the target `copy` as a kept copy is made: cleared, then
// copied in the tint without blending, mirrored by `flip`. Returns the target to put back.
SDL_Texture* drawIntoCopy(SDL_Renderer* sdl, SDL_Texture* copy, SDL_Texture* tex, const SDL_Rect& src, int flip,
                          SDL_Color tint) {
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, copy);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_RenderCopyEx(sdl, tex, &src, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return previous;
}

// The pass's clip rectangle set again on the renderer (an empty one clips everything).
void restoreClip(SDL_Renderer* sdl, bool clipOn, const SDL_Rect& clip) {
    if (clipOn) {
        SDL_Rect r = clip.w > 0 && clip.h > 0 ? clip : SDL_Rect{0, 0, 0, 0};
        SDL_RenderSetClipRect(sdl, &r);
    } else {
        SDL_RenderSetClipRect(sdl, nullptr);
    }
}
}  // namespace

// A one-colour image stretched (a fade over the whole screen) comes out that colour at every
// pixel, whichever way it is stretched: only the part on screen is drawn, copied 1:1 from a
// strip of that colour, instead of a stretch the size of the sprite (often many times the
// screen) made first and mostly thrown away; a tinted look drawn again takes the colour its
// kept copy would have (the tint taken before the blend), without the copy. False when the
// image is not one colour.
bool DrawContext::Impl::uniformStretch(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, int flip,
                                       SDL_Color c, SDL_BlendMode mode) {
    detail::BandImage img;
    if (!bandBlend(mode) || !markedImage(tex) || !detail::bandImageOf(tex, img)) return false;
    SDL_Rect whole{0, 0, img.w, img.h}, cut;
    if (!SDL_IntersectRect(&src, &whole, &cut) || int64_t(cut.w) * cut.h > kUniformSourcePixels) return false;
    auto texel = [&](int x, int y) {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img.pixels) + size_t(y) * img.pitch +
                                                size_t(x) * 4);
    };
    Uint32 value = texel(cut.x, cut.y);
    for (int y = cut.y; y < cut.y + cut.h; ++y)
        for (int x = cut.x; x < cut.x + cut.w; ++x)
            if (texel(x, y) != value) return false;
    Uint32 format = img.format;
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) {
        // Asked for as a kept copy is asked for: drawn again in the same tint, it is drawn as
        // its kept copy would be, of its one colour tinted before the blend.
        auto& cache = scaledCache();
        ScaledKey key{tex, src.x, src.y, src.w, src.h, dst.w, dst.h, flip, packTint(c)};
        auto [it, fresh] = cache.entries.try_emplace(key);
        it->second.lastUsed = cache.frame;
        if (!fresh && int64_t(dst.w) * dst.h <= kScaledMaxPixels) {
            if (!tintedColour(tex, src, flip, c, value, format)) return false;
            c = {255, 255, 255, 255};
        }
    }
    SDL_Rect seen{0, 0, targetW, targetH};
    if (clipOn && !SDL_IntersectRect(&seen, &clip, &seen)) return true;
    if (!SDL_IntersectRect(&dst, &seen, &seen)) return true;
    // The strip is read when the bands draw: another colour waits until they have.
    static std::vector<Uint32> strip;
    static Uint32 stripValue = 0, stripFormat = 0;
    static uint64_t stripVersion = 0;  // its colour's, for the next frame's comparison
    const size_t need = size_t(seen.w) * kUniformStripRows;
    if (stripValue != value || stripFormat != format || strip.size() < need || stripVersion == 0) {
        beforeSdl();
        if (strip.size() < need) strip.resize(need);
        std::fill(strip.begin(), strip.end(), value);
        stripValue = value;
        stripFormat = format;
        stripVersion = detail::newImageVersion();
    }
    detail::BandImage band{strip.data(), seen.w, kUniformStripRows, seen.w * 4, format, stripVersion};
    for (int y = seen.y; y < seen.y + seen.h; y += kUniformStripRows) {
        int rows = std::min(kUniformStripRows, seen.y + seen.h - y);
        if (!detail::bandCopy(band, {0, 0, seen.w, rows}, {seen.x, y, seen.w, rows}, c, mode, nullptr)) return false;
    }
    detail::countCopyCall();
    return true;
}

// The colour a kept copy of a one-colour image takes in `tint` (`value` in, the copy's colour
// and format out): made as the copy is made, two pixels by two, and remembered for the few
// colours and tints drawn so. False when it cannot be made.
bool DrawContext::Impl::tintedColour(SDL_Texture* tex, const SDL_Rect& src, int flip, SDL_Color tint, Uint32& value,
                                     Uint32& format) {
    Uint32 from = SDL_PIXELFORMAT_RGBA32;
    SDL_QueryTexture(tex, &from, nullptr, nullptr, nullptr);
    const bool cut = SDL_GetTextureUserData(tex) == &g_cutTag && (tint.a == 255 || tint.a == 0);
    const Uint32 to = cut ? Uint32(SDL_PIXELFORMAT_ARGB8888) : from;
    struct Known {
        Uint32 value, from, to, tint, colour;
        bool set;
    };
    static Known known[8] = {};
    static int nextKnown = 0;
    for (const Known& k : known)
        if (k.set && k.value == value && k.from == from && k.to == to && k.tint == packTint(tint)) {
            value = k.colour;
            format = to;
            return true;
        }
    SDL_Texture* copy = SDL_CreateTexture(sdl, to, SDL_TEXTUREACCESS_TARGET, 2, 2);
    if (!copy) return false;
    SDL_Texture* previous = drawIntoCopy(sdl, copy, tex, src, flip, tint);
    Uint32 colour = 0;
    const SDL_Rect one{0, 0, 1, 1};
    const bool read = SDL_RenderReadPixels(sdl, &one, to, &colour, 4) == 0;
    SDL_SetRenderTarget(sdl, previous);
    restoreClip(sdl, clipOn, clip);
    SDL_DestroyTexture(copy);
    if (!read) return false;
    known[nextKnown] = {value, from, to, packTint(tint), colour, true};
    nextKnown = (nextKnown + 1) % 8;
    value = colour;
    format = to;
    return true;
}

// The scaled (and mirrored) copy of a sprite texture's rectangle: made the second time it is
// asked for, so sizes that change every frame (a pulsing button) are not copied in vain.
SDL_Texture* DrawContext::Impl::scaledCopy(SDL_Texture* tex, const SDL_Rect& src, int dw, int dh, int flip,
                                           SDL_Color tint, detail::BandImage* band, detail::SilhouetteBits** bits) {
    if (!markedImage(tex) || int64_t(dw) * dh > kScaledMaxPixels) return nullptr;
    auto& c = scaledCache();
    ScaledKey key{tex, src.x, src.y, src.w, src.h, dw, dh, flip, packTint(tint)};
    auto [it, fresh] = c.entries.try_emplace(key);
    ScaledCopy& e = it->second;
    bool again = !fresh;
    e.lastUsed = c.frame;
    if (e.copy && band && channels && !e.band.pixels) {
        // Made for a pass that did not read it: an outline buffer's pass reads it from now on.
        void* tag = SDL_GetTextureUserData(e.copy);
        e.copy = readableCopy(sdl, e.copy);
        SDL_SetTextureUserData(e.copy, tag);
        if (!detail::bandImageOf(e.copy, e.band)) e.band = {};
    }
    if (e.copy && band) *band = e.band;
    if (e.copy && bits) *bits = &e.bits;
    if (e.copy || !again) return e.copy;
    int64_t need = int64_t(dw) * dh;
    const int64_t limit = scaledPixelLimit(sdl);
    if (c.pixels + need > limit && c.noneOld == c.frame) return nullptr;  // no room to make
    if (c.pixels + need > limit) {
        // Room from the copies drawn longest ago (never from those of this frame).
        std::vector<std::pair<uint64_t, ScaledKey>> old;
        for (auto& [k, v] : c.entries)
            if (v.copy && v.lastUsed < c.frame) old.push_back({v.lastUsed, k});
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [used, k] : old) {
            if (c.pixels + need <= limit) break;
            dropScaled(c, c.entries.find(k));
        }
        if (c.pixels + need > limit) {
            // Every older copy is gone: until the frame ends no other can be dropped, and a
            // copy that does not fit now will not fit either.
            c.noneOld = c.frame;
            return nullptr;
        }
    }
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
    const bool cut = SDL_GetTextureUserData(tex) == &g_cutTag && (tint.a == 255 || tint.a == 0);
    if (cut) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* copy = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_TARGET, dw, dh);
    if (!copy) return nullptr;
    SDL_Texture* previous = drawIntoCopy(sdl, copy, tex, src, flip, tint);
    SDL_SetRenderTarget(sdl, previous);
    if (band) {
        copy = readableCopy(sdl, copy);
        if (!detail::bandImageOf(copy, e.band)) e.band = {};
        if (band) *band = e.band;
    }
    restoreClip(sdl, clipOn, clip);
    if (cut) SDL_SetTextureUserData(copy, &g_cutTag);
    else markImage(copy, markedOpaque(tex) && tint.a == 255);
    e.copy = copy;
    c.pixels += need;
    return copy;
}

void DrawContext::Impl::addQuad(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c, SDL_BlendMode blend) {
    if (c.a == 0 && blend == SDL_BLENDMODE_BLEND) return;  // invisible
    if (clipOn && (clip.w <= 0 || clip.h <= 0)) return;
    addQuadPiece(tex, p, uv, c, blend, 0);
}

void DrawContext::Impl::addQuadPiece(SDL_Texture* tex, const SDL_FPoint p[4], const Vec2 uv[4], SDL_Color c,
                                     SDL_BlendMode blend, int depth) {
    // Quads wholly outside the target cost nothing to skip.
    float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(targetW) || minY > static_cast<float>(targetH)) return;
    if (!(maxX - minX > 0) || !(maxY - minY > 0)) return;  // degenerate (or NaN)
    if (depth == 0) {
        inkX0 = std::min(inkX0, minX), inkY0 = std::min(inkY0, minY);
        inkX1 = std::max(inkX1, maxX), inkY1 = std::max(inkY1, maxY);
    }
    if (depth == 0 && RenderSystem::rectanglePath() && addRect(tex, p, uv, c, blend)) return;
    // Too big for the triangle filler: four quarters (exact, as quads are parallelograms).
    int tw = 256, th = 256;
    if (tex) texelSize(tex, tw, th);
    double extent = (double(maxX - minX) + 2) * (double(maxY - minY) + 2) * std::max({tw, th, 256});
    if (extent > kTriangleLimit && depth < 16) {
        auto mid = [](SDL_FPoint a, SDL_FPoint b) { return SDL_FPoint{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; };
        auto midUv = [](Vec2 a, Vec2 b) { return Vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; };
        SDL_FPoint m01 = mid(p[0], p[1]), m12 = mid(p[1], p[2]), m23 = mid(p[2], p[3]), m30 = mid(p[3], p[0]);
        SDL_FPoint mc = mid(m01, m23);
        Vec2 u01 = midUv(uv[0], uv[1]), u12 = midUv(uv[1], uv[2]), u23 = midUv(uv[2], uv[3]), u30 = midUv(uv[3], uv[0]);
        Vec2 uc = midUv(u01, u23);
        const SDL_FPoint q[4][4] = {{p[0], m01, mc, m30}, {m01, p[1], m12, mc}, {mc, m12, p[2], m23}, {m30, mc, m23, p[3]}};
        const Vec2 quv[4][4] = {{uv[0], u01, uc, u30}, {u01, uv[1], u12, uc}, {uc, u12, uv[2], u23}, {u30, uc, u23, uv[3]}};
        for (int i = 0; i < 4; ++i) addQuadPiece(tex, q[i], quv[i], c, blend, depth + 1);
        return;
    }
    if (tex != batchTexture || blend != batchBlend) {
        flush();
        batchTexture = tex;
        batchBlend = blend;
    }
    int base = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) verts.push_back(SDL_Vertex{p[i], c, SDL_FPoint{uv[i].x, uv[i].y}});
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx) indices.push_back(base + i);
}

namespace detail {

// ---------------------------------------------------------------------------------------
// GPU copies of textures

SDL_Texture* gpuTextureOf(const Texture& t) {
    SDL_Renderer* r = renderer();
    if (!r) return nullptr;
    t.markUsed(scaledCache().frame);
    if (auto* g = static_cast<SDL_Texture*>(t.gpuTexture(r))) return g;
    SDL_Surface* s = TextureAccess::surface(t);
    if (!s) return nullptr;
    SDL_Texture* g = imageTexture(r, s);
    if (!g) {
        Log::errorf("render: cannot make a texture of {}: {}", t.name(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(g, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(g, SDL_ScaleModeLinear);
    markImage(g, isOpaque(s));
    t.setGpuTexture(r, g, destroyTexture);
    // The copy holds the pixels now: the decoded ones are let go (decoded again if the
    // copy goes, or a silhouette is wanted).
    t.releasePixels();
    return g;
}

SDL_Texture* textLineTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = imageTexture(r, s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // stretched screens
    markImage(t, false);  // its pixels never change: copies may be kept
    return t;
}

void drawNativeQuad(DrawContext& dc, SDL_Texture* tex, const Vec2 corners[4], const Vec2 uv[4], Color color) {
    auto& im = dc.impl();
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 q = im.toPixel(corners[i]);
        p[i] = {q.x, q.y};
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (im.material && im.material->routine == "flat") {
        color = im.material->getColor("_Color", {1, 1, 1, 1});
        color.a = 1;
    } else {
        blend = blendOf(im.material);
    }
    im.addQuad(tex, p, uv, toSdl(color), blend);
}

void releaseSilhouettes() { Texture::releaseGpuFor(&g_silhouetteTag); }

void trimTextureCopies() {
    SDL_Renderer* r = renderer();
    auto& c = scaledCache();
    if (!r || c.frame % 60 != 0) return;
    // The copies of textures that can be decoded again from their files, oldest draw first.
    static std::vector<std::pair<uint64_t, const Texture*>> kept;
    kept.clear();
    int64_t bytes = 0;
    Texture::forEachLive([&](const Texture& t) {
        if (!t.gpuTexture(r) || !t.canDecodeAgain()) return;
        kept.emplace_back(t.lastUsed(), &t);
        bytes += int64_t(t.width()) * t.height() * 4;
    });
    if (bytes <= kTextureCopyBytes) return;
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, t] : kept) {
        if (bytes <= kTextureCopyBytes || used + kTextureKeepFrames >= c.frame) break;
        bytes -= int64_t(t->width()) * t->height() * 4;
        t->releaseGpu(r);
        t->releaseGpu(&g_silhouetteTag);
    }
}

void forgetScaledCopies(std::vector<SDL_Texture*>& texs) {
    if (texs.empty()) return;
    std::sort(texs.begin(), texs.end());
    auto& c = scaledCache();
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        auto next = std::next(it);
        if (std::binary_search(texs.begin(), texs.end(), it->first.tex)) dropScaled(c, it);
        it = next;
    }
}

void forgetScaledCopies(SDL_Texture* tex) {
    std::vector<SDL_Texture*> one{tex};
    forgetScaledCopies(one);
}

void trimScaledCopies() {
    auto& c = scaledCache();
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        auto next = std::next(it);
        if (it->second.lastUsed + (it->second.copy ? kScaledKeepFrames : kAskedKeepFrames) < c.frame) dropScaled(c, it);
        it = next;
    }
    ++c.frame;
}

void clearScaledCopies() {
    auto& c = scaledCache();
    while (!c.entries.empty()) dropScaled(c, c.entries.begin());
}

size_t scaledCopyCount() {
    size_t n = 0;
    for (auto& [k, v] : scaledCache().entries) n += v.copy != nullptr;
    return n;
}

}  // namespace detail
}  // namespace rt
