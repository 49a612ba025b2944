#include "runtime/render/Material.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Frame.h"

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

// Outlines around the shapes of the buffer: each empty pixel near a coloured one takes the
// colour of that channel (red, green, blue: colours 1, 2, 3).
void drawOutlines(SDL_Renderer* r, RenderTexture* buffer, const Material& m, int dstW, int dstH) {
    std::vector<unsigned char> px;
    if (!buffer->readPixels(px)) return;
    int w = buffer->width, h = buffer->height;
    bool flip = m.getFloat("_FlipY", 0) != 0;
    auto channel = [&](int x, int y) -> int {  // 0 empty, 1..3
        if (flip) y = h - 1 - y;
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        if (p[0] >= 128) return 1;
        if (p[1] >= 128) return 2;
        if (p[2] >= 128) return 3;
        return 0;
    };
    // Bounds of the shapes (nothing to do when the buffer is empty).
    int bx0 = w, by0 = h, bx1 = -1, by1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (channel(x, y)) {
                bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
                by0 = std::min(by0, y), by1 = std::max(by1, y);
            }
    if (bx1 < 0) return;
    int rx = std::max(1, static_cast<int>(std::lround(m.getFloat("_LineThicknessX", 0.004f) * h)));
    int ry = std::max(1, static_cast<int>(std::lround(m.getFloat("_LineThicknessY", 0.008f) * h * 0.5f)));
    rx = std::min(rx, 64);
    ry = std::min(ry, 64);
    float intensity = std::clamp(m.getFloat("_LineIntensity", 0.5f), 0.f, 1.f);
    bool dark = m.getFloat("_Dark", 0) != 0;
    Color colors[4] = {{0, 0, 0, 0}, m.getColor("_LineColor1", {1, 0, 0, 1}), m.getColor("_LineColor2", {0, 1, 0, 1}),
                       m.getColor("_LineColor3", {0, 0, 1, 1})};
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4, 0);
    // Sample directions: the eight neighbours at full and half reach.
    const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    int x0 = std::max(0, bx0 - rx), x1 = std::min(w - 1, bx1 + rx);
    int y0 = std::max(0, by0 - ry), y1 = std::min(h - 1, by1 + ry);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (channel(x, y)) continue;
            int found = 0;
            for (int step = 2; step >= 1 && !found; --step)
                for (auto& d : dirs) {
                    int sx = x + d[0] * rx * step / 2, sy = y + d[1] * ry * step / 2;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    if ((found = channel(sx, sy))) break;
                }
            if (!found) continue;
            Color c = dark ? Color{0, 0, 0, 1} : colors[found].clamped();
            unsigned char* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = static_cast<unsigned char>(c.r * 255);
            o[1] = static_cast<unsigned char>(c.g * 255);
            o[2] = static_cast<unsigned char>(c.b * 255);
            o[3] = static_cast<unsigned char>(std::lround(c.a * intensity * 255));
        }
    SDL_Texture* t = overlayTexture(r, w, h);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, out.data(), w * 4);
    SDL_Rect dst{0, 0, dstW, dstH};
    SDL_RenderCopy(r, t, nullptr, &dst);
}

}  // namespace

void Graphics::blit(RenderTexture* src, RenderTexture* dst, Material* m) {
    SDL_Renderer* r = detail::renderer();
    if (!r || !src || src == dst) return;
    auto* s = static_cast<SDL_Texture*>(src->nativeHandle());
    if (!s) return;
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Texture* d = detail::targetOf(dst);
    if (dst && !d) return;
    SDL_SetRenderTarget(r, d);
    SDL_RenderSetClipRect(r, nullptr);
    int dw = 0, dh = 0;
    if (dst) dw = dst->width, dh = dst->height;
    else SDL_GetRendererOutputSize(r, &dw, &dh);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect full{0, 0, dw, dh};
    SDL_RenderCopy(r, s, nullptr, &full);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    if (m && m->routine == "outline-composite") {
        if (RenderTexture* buffer = m->texture("_OutlineSource")) drawOutlines(r, buffer, *m, dw, dh);
    }
    SDL_SetRenderTarget(r, old);
}

}  // namespace rt
