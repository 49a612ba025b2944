#include "runtime/render/detail/ScreenFrame.h"

#include "runtime/core/Log.h"
#include "runtime/render/Screen.h"

namespace rt::detail {

namespace {
SDL_Texture* g_texture = nullptr;  // kept from frame to frame while its size holds
int g_texW = 0, g_texH = 0;
bool g_active = false;  // this frame's cameras draw into g_texture
}  // namespace

void beginScreenFrame(SDL_Renderer* sdl) {
    g_active = false;
    int ow = 0, oh = 0;
    if (!sdl || SDL_GetRendererOutputSize(sdl, &ow, &oh) != 0) return;
    int fw = Screen::width(), fh = Screen::height();
    if (fw == ow && fh == oh) return;  // the layout fills the output: drawn straight onto it
    if (!g_texture || g_texW != fw || g_texH != fh) {
        releaseScreenFrame();
        g_texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
        if (!g_texture) {
            Log::errorf("render: cannot make the {}x{} screen frame: {}", fw, fh, SDL_GetError());
            return;
        }
        g_texW = fw;
        g_texH = fh;
        SDL_SetTextureBlendMode(g_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(g_texture, SDL_ScaleModeLinear);
    }
    g_active = true;
}

SDL_Texture* screenTarget() { return g_active ? g_texture : nullptr; }

void screenTargetSize(SDL_Renderer* sdl, int& w, int& h) {
    if (g_active) {
        w = g_texW;
        h = g_texH;
    } else if (sdl) {
        SDL_GetRendererOutputSize(sdl, &w, &h);
    }
}

void endScreenFrame(SDL_Renderer* sdl) {
    if (!g_active || !sdl) return;
    g_active = false;
    int ow = 0, oh = 0;
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_RenderSetClipRect(sdl, nullptr);
    if (SDL_GetRendererOutputSize(sdl, &ow, &oh) != 0) return;
    PixelRect f = Screen::frameIn(ow, oh);
    SDL_Rect dst{f.x, f.y, f.w, f.h};
    SDL_RenderCopy(sdl, g_texture, nullptr, &dst);
    // The bands: the frame's outermost row (or column) drawn out to the output's edge.
    int tw = g_texW, th = g_texH;
    auto band = [&](SDL_Rect src, SDL_Rect out) {
        if (out.w > 0 && out.h > 0) SDL_RenderCopy(sdl, g_texture, &src, &out);
    };
    band({0, 0, tw, 1}, {f.x, 0, f.w, f.y});
    band({0, th - 1, tw, 1}, {f.x, f.y + f.h, f.w, oh - f.y - f.h});
    band({0, 0, 1, th}, {0, f.y, f.x, f.h});
    band({tw - 1, 0, 1, th}, {f.x + f.w, f.y, ow - f.x - f.w, f.h});
    // Beside the layout (a wide window) whatever crosses its edge, an enemy walking in,
    // would run out as streaks: the side bands are shaded down to a quiet frame.
    if (f.x > 0 || f.x + f.w < ow) {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 8, 10, 16, 200);
        SDL_Rect sides[2] = {{0, f.y, f.x, f.h}, {f.x + f.w, f.y, ow - f.x - f.w, f.h}};
        SDL_RenderFillRects(sdl, sides, 2);
    }
}

void releaseScreenFrame() {
    if (g_texture) SDL_DestroyTexture(g_texture);
    g_texture = nullptr;
    g_texW = g_texH = 0;
    g_active = false;
}

}  // namespace rt::detail
