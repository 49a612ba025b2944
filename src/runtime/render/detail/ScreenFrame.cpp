#include "runtime/render/detail/ScreenFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/FrameRows.h"

namespace rt::detail {

namespace {
SDL_Texture* g_texture = nullptr;  // kept from frame to frame while its size holds
int g_texW = 0, g_texH = 0;
bool g_active = false;  // this frame's cameras draw into g_texture

// The layout's frame drawn in bands: a surface of the texture's size and format, so that the
// bands write the very bytes SDL would write into the texture.
SDL_Surface* g_output = nullptr;  // the software renderer's own output (the usual band frame)
SDL_Surface* g_frame = nullptr;   // the layout's frame, the band frame while it is drawn so
int g_bandsWanted = -1;           // -1: not read yet
bool g_inBands = false;           // this frame's cameras draw onto g_frame in bands
// The texture may hold pixels the surface has not (SDL drew into it, or it is new): read
// back before the bands draw. Once something else drew in a frame, before every list.
bool g_ahead = true;
bool g_otherThisFrame = false;
int g_listsThisFrame = 0;

// Where the frame texture was last put on the output whole or by rows (set: the output has
// held it since).
struct Composed {
    bool set = false;
    int ow = 0, oh = 0, x = 0, y = 0, w = 0, h = 0;
    SDL_Surface* output = nullptr;
    bool operator==(const Composed&) const = default;
};
Composed g_composed;

bool bandsWanted() {
    if (g_bandsWanted < 0) {
        const char* e = std::getenv("HOLDLINE_SHAPED_FRAME_SDL");
        g_bandsWanted = e && std::strcmp(e, "1") == 0 ? 0 : 1;
    }
    return g_bandsWanted == 1;
}

void useBandFrame(SDL_Surface* f) {
    if (bandFrame() != f) setBandFrame(f);
}

void releaseOwnFrame() {
    if (g_frame && bandFrame() == g_frame) setBandFrame(g_output);
    if (g_frame) SDL_FreeSurface(g_frame);
    g_frame = nullptr;
    g_inBands = false;
    g_ahead = true;
}

// The layout's own frame for the bands, of the texture's size; false when it cannot be.
bool ownFrame() {
    if (g_frame && (g_frame->w != g_texW || g_frame->h != g_texH)) releaseOwnFrame();
    if (!g_frame) {
        g_frame = SDL_CreateRGBSurfaceWithFormat(0, g_texW, g_texH, 32, SDL_PIXELFORMAT_RGBA8888);
        if (!g_frame) return false;
        SDL_SetSurfaceBlendMode(g_frame, SDL_BLENDMODE_NONE);
        g_ahead = true;
    }
    return true;
}

// The surface's rows y0 .. y1 - 1 copied into the texture, or the texture's read into it.
void toTexture(int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, g_texH);
    if (y0 >= y1) return;
    const SDL_Rect r{0, y0, g_texW, y1 - y0};
    SDL_UpdateTexture(g_texture, &r, static_cast<const Uint8*>(g_frame->pixels) + size_t(y0) * g_frame->pitch,
                      g_frame->pitch);
}

bool fromTexture(SDL_Renderer* sdl) {
    SDL_Texture* was = SDL_GetRenderTarget(sdl);
    if (was == g_texture)  // as in the frame's passes
        return SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA8888, g_frame->pixels, g_frame->pitch) == 0;
    // Another target: the texture read, then that target and its clip set again.
    const bool clipOn = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(sdl, &clip);
    bool read = SDL_SetRenderTarget(sdl, g_texture) == 0 &&
                SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA8888, g_frame->pixels, g_frame->pitch) == 0;
    SDL_SetRenderTarget(sdl, was);
    if (was && clipOn) SDL_RenderSetClipRect(sdl, &clip);
    return read;
}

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

void setOutputFrame(SDL_Surface* output) {
    g_composed = {};
    if (g_frame && bandFrame() == g_frame) g_inBands = false;
    g_output = output;
    setBandFrame(output);
    g_ahead = true;
}

void beginScreenFrame(SDL_Renderer* sdl) {
    g_active = false;
    g_otherThisFrame = false;
    g_listsThisFrame = 0;
    beginFrameRows();
    int ow = 0, oh = 0;
    const bool wasInBands = g_inBands;
    g_inBands = false;
    if (!sdl || SDL_GetRendererOutputSize(sdl, &ow, &oh) != 0) {
        useBandFrame(g_output);
        return;
    }
    int fw = Screen::width(), fh = Screen::height();
    if (fw == ow && fh == oh) {  // the layout fills the output: drawn straight onto it
        useBandFrame(g_output);
        return;
    }
    if (!g_texture || g_texW != fw || g_texH != fh) {
        releaseScreenFrame();
        g_texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
        if (!g_texture) {
            Log::errorf("render: cannot make the {}x{} screen frame: {}", fw, fh, SDL_GetError());
            useBandFrame(g_output);
            return;
        }
        g_texW = fw;
        g_texH = fh;
        SDL_SetTextureBlendMode(g_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(g_texture, SDL_ScaleModeLinear);
    }
    g_active = true;
    // On the software renderer, the layout's frame is drawn in bands onto a surface of its own.
    if (g_output && bandsWanted() && ownFrame()) {
        if (!wasInBands) g_ahead = true;  // SDL drew the last frame into the texture
        useBandFrame(g_frame);
        g_inBands = true;
    } else {
        useBandFrame(g_output);
    }
}

SDL_Texture* screenTarget() { return g_active ? g_texture : nullptr; }

bool screenTargetInBands(SDL_Texture* target) {
    return g_active && g_inBands && target && target == g_texture && bandFrame() == g_frame;
}

void bandsWillDraw(SDL_Surface* frame) {
    if (!g_active || !g_inBands || frame != g_frame || !g_ahead) return;
    SDL_Renderer* sdl = renderer();
    if (sdl && fromTexture(sdl)) {
        g_ahead = g_otherThisFrame;  // SDL may draw into the texture again after these bands
    } else {
        // Not read back: the bands cannot draw over what SDL drew; the layout's frame is left
        // to SDL from the next frame on.
        Log::errorf("render: the layout's frame could not be read back for the bands: {}", SDL_GetError());
        g_bandsWanted = 0;
    }
}

void bandsDrew(SDL_Surface* frame, bool partial, const std::vector<RowSpan>& rows) {
    if (!g_active || !g_inBands || frame != g_frame) return;
    ++g_listsThisFrame;
    if (!partial) {
        toTexture(0, g_texH);
        return;
    }
    for (const RowSpan& r : rows) toTexture(r.y0, r.y1);
}

void screenFrameOtherDrawing() {
    if (!g_active || !g_inBands) return;
    g_otherThisFrame = true;
    g_ahead = true;
}

void screenTargetSize(SDL_Renderer* sdl, int& w, int& h) {
    if (g_active) {
        w = g_texW;
        h = g_texH;
    } else if (sdl) {
        SDL_GetRendererOutputSize(sdl, &w, &h);
    }
}

void endScreenFrame(SDL_Renderer* sdl) {
    if (g_active && !g_inBands) noteOtherDrawing();  // the frame texture goes onto the output through SDL
    endFrameRows();
    // The rows of the layout's frame changed since the output was put together (drawn in
    // bands, by rows); false: all of it.
    static std::vector<RowSpan> changed;  // kept: a frame allocates nothing here
    bool byRows = false;
    if (g_active && g_inBands) {
        byRows = takeRowsToShow(changed);
        // A frame whose texture got no list of the bands (SDL cleared it, say): read back.
        if (g_listsThisFrame == 0) g_ahead = true;
    }
    if (!g_active) leaveOwnOutput();  // drawn straight onto the output
    if (!g_active || !sdl) {
        g_composed = {};
        return;
    }
    g_active = false;
    int ow = 0, oh = 0;
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_RenderSetClipRect(sdl, nullptr);
    if (SDL_GetRendererOutputSize(sdl, &ow, &oh) != 0) {
        g_composed = {};
        showOutputWhole();
        return;
    }
    PixelRect f = Screen::frameIn(ow, oh);
    int tw = g_texW, th = g_texH;
    // The output holds the frame texture put on it last frame, at the same place and size
    // (copied 1:1, row for row): only the rows changed since are put on it again.
    const Composed now{true, ow, oh, f.x, f.y, f.w, f.h, g_output};
    const bool again = byRows && g_inBands && g_composed == now && f.w == tw && f.h == th;
    g_composed = g_inBands ? now : Composed{};
    if (!again) {
        changed.assign(1, RowSpan{0, th});
        showOutputWhole();
    }
    bool top = false, bottom = false;
    for (const RowSpan& r : changed) {
        const SDL_Rect src{0, r.y0, tw, r.y1 - r.y0};
        const SDL_Rect dst = again ? SDL_Rect{f.x, f.y + r.y0, tw, r.y1 - r.y0} : SDL_Rect{f.x, f.y, f.w, f.h};
        SDL_RenderCopy(sdl, g_texture, again ? &src : nullptr, &dst);
        if (again) showOutputRows(oh, dst.y, dst.y + dst.h);
        top = top || r.y0 == 0;
        bottom = bottom || r.y1 == th;
    }
    // The bands: the frame's outermost row (or column) drawn out to the output's edge.
    auto band = [&](SDL_Rect src, SDL_Rect out) {
        if (out.w > 0 && out.h > 0) SDL_RenderCopy(sdl, g_texture, &src, &out);
        if (again) showOutputRows(oh, out.y, out.y + out.h);
    };
    if (top) band({0, 0, tw, 1}, {f.x, 0, f.w, f.y});
    if (bottom) band({0, th - 1, tw, 1}, {f.x, f.y + f.h, f.w, oh - f.y - f.h});
    // Beside the layout (a wide window): the softened edges, shaded down to a quiet frame.
    if (!changed.empty() && (f.x > 0 || f.x + f.w < ow)) {
        if (again) showOutputRows(oh, f.y, f.y + f.h);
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
    g_composed = {};
    releaseOwnFrame();
    releaseSides();
    if (g_texture) SDL_DestroyTexture(g_texture);
    g_texture = nullptr;
    g_texW = g_texH = 0;
    g_active = false;
}

}  // namespace rt::detail

namespace rt {

void RenderSystem::setShapedFrameBands(bool on) {
    detail::g_bandsWanted = on ? 1 : 0;
    detail::forgetFrameRows();
}

bool RenderSystem::shapedFrameBands() { return detail::bandsWanted(); }

}  // namespace rt
