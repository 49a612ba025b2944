#include "runtime/render/Material.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Frame.h"
#include "runtime/render/detail/ScreenFrame.h"

namespace rt {

RenderTexture* Material::texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::setTexture(const std::string& name, RenderTexture* t) {
    if (t) textures_[name] = t;
    else textures_.erase(name);
}
float Material::getFloat(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    if (it != floats.end()) return it->second;
    auto ii = ints.find(name);
    return ii == ints.end() ? fallback : static_cast<float>(ii->second);
}
Color Material::getColor(const std::string& name, Color fallback) const {
    auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}
int Material::getInt(const std::string& name, int fallback) const {
    auto it = ints.find(name);
    if (it != ints.end()) return it->second;
    auto fi = floats.find(name);
    return fi == floats.end() ? fallback : static_cast<int>(fi->second);
}

namespace {

struct Overlay {
    SDL_Texture* tex = nullptr;
    SDL_Renderer* owner = nullptr;
    int w = 0, h = 0;
};
Overlay g_overlay;

SDL_Texture* overlayTexture(SDL_Renderer* r, int w, int h) {
    if (g_overlay.tex && (g_overlay.owner != r || g_overlay.w != w || g_overlay.h != h)) {
        if (g_overlay.owner == r) SDL_DestroyTexture(g_overlay.tex);
        g_overlay = {};
    }
    if (!g_overlay.tex) {
        g_overlay.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!g_overlay.tex) return nullptr;
        g_overlay.owner = r;
        g_overlay.w = w;
        g_overlay.h = h;
        SDL_SetTextureBlendMode(g_overlay.tex, SDL_BLENDMODE_BLEND);
    }
    return g_overlay.tex;
}

// Each channel number of `f` still 0 takes the one of `s` (numbers 0 to 3), eight at a time.
void takeWhereEmpty(unsigned char* f, const unsigned char* s, int n) {
    constexpr std::uint64_t kLow = 0x0101010101010101u;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, f + i, 8);
        std::memcpy(&b, s + i, 8);
        // 0xff in every byte of `a` that is 0 (its two low bits both clear), else 0.
        std::uint64_t empty = (((a | (a >> 1)) & kLow) ^ kLow) * 0xff;
        a |= b & empty;
        std::memcpy(f + i, &a, 8);
    }
    for (; i < n; ++i)
        if (!f[i]) f[i] = s[i];
}

// Outlines around the shapes of the buffer: each empty pixel near a coloured one takes the
// colour of that channel (red, green, blue: colours 1, 2, 3). Only bands of rows near a
// shape are worked out and drawn, each over the columns its shapes reach.
void drawOutlines(SDL_Renderer* r, RenderTexture* buffer, const Material& m, int dstW, int dstH) {
    // Kept between frames: the effect runs every frame at the same size.
    static std::vector<Uint32> px, out;
    static std::vector<unsigned char> chan, found;
    static std::vector<int> rowLo, rowHi;
    if (buffer->blank) return;  // no shape, no outline
    const int w = buffer->width, h = buffer->height;
    {
        // Read as the texture holds it (ARGB8888), so no conversion is made.
        auto* t = static_cast<SDL_Texture*>(buffer->nativeHandle());
        if (!t) return;
        px.resize(static_cast<size_t>(w) * h);
        SDL_Texture* was = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, t);
        bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0;
        SDL_SetRenderTarget(r, was);
        if (!ok) return;
    }
    const bool flip = m.getFloat("_FlipY", 0) != 0;
    // The line reaches at most this far, and the channel map has as wide a border of empty
    // pixels all round, so no sample needs a bounds test.
    constexpr int kReach = 64;
    const int pw = w + 2 * kReach;
    // The buffer as one channel number a pixel (0 empty, 1..3 red, green, blue: the first
    // channel at half or more), read the right way up, with each row's first and last shape
    // column (rowLo > rowHi: an empty row).
    chan.assign(static_cast<size_t>(pw) * (h + 2 * kReach), 0);
    rowLo.assign(static_cast<size_t>(h), w);
    rowHi.assign(static_cast<size_t>(h), -1);
    bool anyShape = false;
    for (int y = 0; y < h; ++y) {
        const Uint32* p = &px[static_cast<size_t>(flip ? h - 1 - y : y) * w];
        unsigned char* c = &chan[static_cast<size_t>(y + kReach) * pw + kReach];
        unsigned acc = 0;
        for (int x = 0; x < w; ++x) {
            Uint32 v = p[x];
            Uint32 red = (v >> 23) & 1, green = (v >> 15) & 1, blue = (v >> 7) & 1;
            auto n = static_cast<unsigned char>(red | ((green & ~red) << 1) | ((blue & ~red & ~green) * 3));
            c[x] = n;
            acc |= n;
        }
        if (!acc) continue;
        anyShape = true;
        int lo = 0, hi = w - 1;
        while (!c[lo]) ++lo;
        while (!c[hi]) --hi;
        rowLo[static_cast<size_t>(y)] = lo;
        rowHi[static_cast<size_t>(y)] = hi;
    }
    if (!anyShape) return;
    int rx = std::max(1, static_cast<int>(std::lround(m.getFloat("_LineThicknessX", 0.004f) * h)));
    int ry = std::max(1, static_cast<int>(std::lround(m.getFloat("_LineThicknessY", 0.008f) * h * 0.5f)));
    rx = std::min(rx, kReach);
    ry = std::min(ry, kReach);
    float intensity = std::clamp(m.getFloat("_LineIntensity", 0.5f), 0.f, 1.f);
    bool dark = m.getFloat("_Dark", 0) != 0;
    Color colors[4] = {{0, 0, 0, 0}, m.getColor("_LineColor1", {1, 0, 0, 1}), m.getColor("_LineColor2", {0, 1, 0, 1}),
                       m.getColor("_LineColor3", {0, 0, 1, 1})};
    // The overlay's pixel of each channel, as its bytes lie in memory (R, G, B, A).
    Uint32 pixelOf[4] = {};
    for (int i = 1; i < 4; ++i) {
        Color c = dark ? Color{0, 0, 0, 1} : colors[i].clamped();
        unsigned char rgba[4] = {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                                 static_cast<unsigned char>(c.b * 255),
                                 static_cast<unsigned char>(std::lround(c.a * intensity * 255))};
        std::memcpy(&pixelOf[i], rgba, 4);
    }
    SDL_Texture* t = overlayTexture(r, w, h);
    if (!t) return;
    // Sample points: the eight neighbours at full reach, then at half reach; the first
    // coloured one gives the colour.
    const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    long soff[16];
    for (int step = 2, k = 0; step >= 1; --step)
        for (auto& d : dirs) soff[k++] = static_cast<long>(d[1] * ry * step / 2) * pw + d[0] * rx * step / 2;
    // The buffer's pixels onto the destination's (the same size unless the target differs).
    const float sx = static_cast<float>(dstW) / static_cast<float>(w), sy = static_cast<float>(dstH) / static_cast<float>(h);
    constexpr int kBand = 32;
    for (int ys = 0; ys < h; ys += kBand) {
        const int ye = std::min(h, ys + kBand);
        // The shapes whose outline may reach the band: rows up to `ry` above or below it.
        int lo = w, hi = -1;
        for (int y = std::max(0, ys - ry); y < std::min(h, ye + ry); ++y) {
            lo = std::min(lo, rowLo[static_cast<size_t>(y)]);
            hi = std::max(hi, rowHi[static_cast<size_t>(y)]);
        }
        if (hi < 0) continue;
        const int x0 = std::max(0, lo - rx), x1 = std::min(w - 1, hi + rx);
        const int ow = x1 - x0 + 1, oh = ye - ys;
        out.resize(static_cast<size_t>(ow) * oh);
        found.resize(static_cast<size_t>(ow));
        // A row at a time, one sample point after the other over the whole row.
        for (int y = ys; y < ye; ++y) {
            const unsigned char* row = &chan[static_cast<size_t>(y + kReach) * pw + kReach + x0];
            unsigned char* f = found.data();
            std::memset(f, 0, static_cast<size_t>(ow));
            for (long off : soff) takeWhereEmpty(f, row + off, ow);
            Uint32* o = &out[static_cast<size_t>(y - ys) * ow];
            // A shape's own pixels take no outline (pixelOf[0] is transparent).
            for (int i = 0; i < ow; ++i) o[i] = pixelOf[f[i] & static_cast<unsigned char>((row[i] != 0) - 1)];
        }
        SDL_Rect area{x0, ys, ow, oh};
        SDL_UpdateTexture(t, &area, out.data(), ow * 4);
        SDL_FRect dst{static_cast<float>(x0) * sx, static_cast<float>(ys) * sy, static_cast<float>(ow) * sx,
                      static_cast<float>(oh) * sy};
        SDL_RenderCopyF(r, t, &area, &dst);
    }
}

}  // namespace

namespace detail {
// Before the renderer goes: the overlay is its texture.
void releaseOverlay() {
    if (g_overlay.tex && g_overlay.owner == renderer()) SDL_DestroyTexture(g_overlay.tex);
    g_overlay = {};
}
}  // namespace detail

void Graphics::blit(RenderTexture* src, RenderTexture* dst, Material* m) {
    SDL_Renderer* r = detail::renderer();
    // In place (the source is the destination): the copy is the image as it is, and only
    // what the material draws over it is drawn.
    const bool inPlace = src == dst;
    if (!r || (!src && !inPlace) || (inPlace && !m)) return;
    auto* s = inPlace ? nullptr : static_cast<SDL_Texture*>(src->nativeHandle());
    if (!inPlace && !s) return;
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Texture* d = detail::targetOf(dst);
    if (dst && !d) return;
    SDL_SetRenderTarget(r, d);
    SDL_RenderSetClipRect(r, nullptr);
    int dw = 0, dh = 0;
    if (dst) dw = dst->width, dh = dst->height;
    else detail::screenTargetSize(r, dw, dh);
    if (!inPlace) {
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect full{0, 0, dw, dh};
        SDL_RenderCopy(r, s, nullptr, &full);
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
        if (dst) dst->blank = src->blank;
    }
    if (m && m->routine == "outline-composite") {
        if (RenderTexture* buffer = m->texture("_OutlineSource"); buffer && !buffer->blank) {
            if (dst) dst->blank = false;
            drawOutlines(r, buffer, *m, dw, dh);
        }
    }
    SDL_SetRenderTarget(r, old);
}

}  // namespace rt
