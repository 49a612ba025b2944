#include "runtime/render/detail/ScreenFrame.h"

#include "runtime/core/Log.h"
#include "runtime/render/Screen.h"
#include "runtime/render/detail/FrameRows.h"

namespace rt::detail {

namespace {
SDL_Texture* g_texture = nullptr;  // kept from frame to frame while its size holds
int g_texW = 0, g_texH = 0;
bool g_active = false;  // this frame's cameras draw into g_texture

// Beside a wide window's layout the sides carry on the picture's left and right edges, but
// softened: the two edge columns are halved in height again and again (each halving averages
// pairs of rows) down to a few dozen rows, then drawn out over the sides, so the scenery's
// colours carry on as a soft glow and nothing crossing the edge runs out as a streak.
constexpr int kSideLevels = 8;
SDL_Texture* g_sides[kSideLevels] = {};
int g_sideH[kSideLevels] = {};
int g_sideCount = 0;
int g_sidesFor = 0;  // the frame height the chain was made for

void releaseSides() {
    for (int i = 0; i < g_sideCount; ++i) SDL_DestroyTexture(g_sides[i]);
    g_sideCount = 0;
    g_sidesFor = 0;
}

// The chain of ever shorter two-column textures for a frame th pixels high; the last is
// the softest. False when the renderer cannot make them.
bool makeSides(SDL_Renderer* sdl, int th) {
    if (g_sidesFor == th && g_sideCount > 0) return true;
    releaseSides();
    for (int h = th / 2; h >= 16 && g_sideCount < kSideLevels; h /= 2) {
        SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 2, h);
        if (!t) break;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        g_sides[g_sideCount] = t;
        g_sideH[g_sideCount++] = h;
    }
    g_sidesFor = th;
    return g_sideCount > 0;
}

// Draws the softened edges over the side bands; false when it cannot, so the caller falls
// back to the plain edge columns.
bool drawSoftSides(SDL_Renderer* sdl, int tw, int th, SDL_Rect left, SDL_Rect right) {
    if (!makeSides(sdl, th)) return false;
    for (int i = 0; i < g_sideCount; ++i) {
        if (SDL_SetRenderTarget(sdl, g_sides[i]) != 0) return false;
        SDL_Rect l{0, 0, 1, g_sideH[i]}, r{1, 0, 1, g_sideH[i]};
        if (i == 0) {
            SDL_Rect sl{0, 0, 1, th}, sr{tw - 1, 0, 1, th};
            SDL_RenderCopy(sdl, g_texture, &sl, &l);
            SDL_RenderCopy(sdl, g_texture, &sr, &r);
        } else {
            SDL_RenderCopy(sdl, g_sides[i - 1], nullptr, nullptr);
        }
    }
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_Texture* soft = g_sides[g_sideCount - 1];
    int sh = g_sideH[g_sideCount - 1];
    SDL_Rect sl{0, 0, 1, sh}, sr{1, 0, 1, sh};
    if (left.w > 0 && left.h > 0) SDL_RenderCopy(sdl, soft, &sl, &left);
    if (right.w > 0 && right.h > 0) SDL_RenderCopy(sdl, soft, &sr, &right);
    return true;
}
}  // namespace

void beginScreenFrame(SDL_Renderer* sdl) {
    g_active = false;
    beginFrameRows();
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
    if (g_active) noteOtherDrawing();  // the frame texture goes onto the output through SDL
    endFrameRows();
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
    // Beside the layout (a wide window): the softened edges, shaded down to a quiet frame.
    if (f.x > 0 || f.x + f.w < ow) {
        SDL_Rect left{0, f.y, f.x, f.h}, right{f.x + f.w, f.y, ow - f.x - f.w, f.h};
        if (!drawSoftSides(sdl, tw, th, left, right)) {
            band({0, 0, 1, th}, left);
            band({tw - 1, 0, 1, th}, right);
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 8, 10, 16, 150);
        SDL_Rect sides[2] = {left, right};
        SDL_RenderFillRects(sdl, sides, 2);
    }
}

void releaseScreenFrame() {
    releaseSides();
    if (g_texture) SDL_DestroyTexture(g_texture);
    g_texture = nullptr;
    g_texW = g_texH = 0;
    g_active = false;
}

}  // namespace rt::detail
