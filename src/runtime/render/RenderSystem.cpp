/*
 * Owns the link to the SDL renderer and runs each frame on it. init() stores the renderer and
 * finds out what it can do; the detail functions then reach it through renderer(), and shutdown()
 * releases what was made with it before forgetting it. renderFrame() lays out the scene, sorts the
 * cameras and draws them between beginScreenFrame() and endScreenFrame(). Drawing code adds to one
 * set of counters, which is published when the frame ends.
 */
#include "runtime/render/RenderSystem.h"
#include "runtime/core/Register.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Screen.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Frame.h"
#include "runtime/render/detail/Outlines.h"
#include "runtime/render/detail/ScreenFrame.h"
#include "runtime/render/detail/Text.h"
#include "runtime/resources/PngFile.h"
#include "runtime/resources/Sprite.h"

namespace rt {

namespace {
SDL_Renderer* g_renderer = nullptr;
bool g_customBlend = false;
// g_building collects the counts of the frame in progress and g_stats holds the last finished one,
// so lastFrameStats() never shows a half-counted frame.
RenderSystem::Stats g_stats, g_building;
int64_t g_framesRendered = 0;
bool g_rectanglePath = true;
bool g_channelBuffers = true;
bool g_software = false;
}  // namespace

namespace detail {
SDL_Renderer* renderer() { return g_renderer; }
bool isSoftwareRenderer() { return g_software; }
void countGeometryCall() { ++g_building.geometryCalls; }
void countCopyCall() { ++g_building.copyCalls; }
void countRenderer() { ++g_building.renderersDrawn; }
void countTextImage() { ++g_building.textImagesMade; }
void countChannelPass() { ++g_building.channelPasses; }
}  // namespace detail

bool RenderSystem::init(void* sdlRenderer, void* frameSurface) {
    // Textures belong to the renderer that made them, so those of a previous one are released
    // while g_renderer still points to it. Calling again with the same renderer releases nothing.
    if (g_renderer && g_renderer != sdlRenderer) shutdown();
    g_renderer = static_cast<SDL_Renderer*>(sdlRenderer);
    detail::setOutputFrame(g_renderer ? static_cast<SDL_Surface*>(frameSurface) : nullptr);
    // Comes before the null check, so component types are registered even when there is no
    // renderer to draw with.
    registerComponents();
    if (!g_renderer) return false;
    int w = 0, h = 0;
    // A size already set on the Screen wins over the renderer's output size.
    if (SDL_GetRendererOutputSize(g_renderer, &w, &h) == 0 && !Screen::wasSet())
        Screen::setSize(w, h);
    // Custom blend modes: try one on a small texture.
    g_customBlend = false;
    // Composing a mode succeeds whether or not the renderer can use it; only setting it on a
    // texture tells. If the texture cannot be made, the flag stays false.
    if (SDL_Texture* t = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2)) {
        SDL_BlendMode m = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                                     SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO,
                                                     SDL_BLENDOPERATION_ADD);
        g_customBlend = SDL_SetTextureBlendMode(t, m) == 0;
        SDL_DestroyTexture(t);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(g_renderer, &info);
    g_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The surface is used only with a software renderer, and that is known only once the
    // renderer's flags have been read, so the frame handed over above is withdrawn here for any
    // other.
    if (!g_software) detail::setOutputFrame(nullptr);
    Log::debugf("render: renderer \"{}\", custom blend modes {}", info.name ? info.name : "?",
                g_customBlend ? "supported" : "not supported (the built-in blends are used)");
    return true;
}

// A second call returns at once, because the renderer is forgotten at the end of the first.
void RenderSystem::shutdown() {
    if (!g_renderer) return;
    SDL_RenderSetClipRect(g_renderer, nullptr);
    // No texture may remain the render target while the textures are being destroyed.
    SDL_SetRenderTarget(g_renderer, nullptr);
    detail::clearTextCache();
    detail::releaseSilhouettes();
    detail::releaseOverlay();
    detail::releaseFrameResources();
    // The pool destroys its free textures first; releaseAllNative() then strips the GPU side from
    // every RenderTexture still alive.
    RenderTexturePool::clear();
    RenderTexture::releaseAllNative();
    Texture::releaseGpuFor(g_renderer);
    detail::releaseBands();
    // Must come last: RenderTexture compares its stored renderer with this one before destroying a
    // texture, and with null here it would skip the release.
    g_renderer = nullptr;
}

void* RenderSystem::nativeRenderer() { return g_renderer; }
bool RenderSystem::customBlendSupported() { return g_customBlend; }
RenderSystem::Stats RenderSystem::lastFrameStats() { return g_stats; }
int64_t RenderSystem::framesRendered() { return g_framesRendered; }

void RenderSystem::setRectanglePath(bool on) { g_rectanglePath = on; }
void RenderSystem::setChannelBuffers(bool on) { g_channelBuffers = on; }
bool RenderSystem::channelBuffers() { return g_channelBuffers; }
void RenderSystem::setDrawBands(int n) { detail::setBandCount(n); }
// Reports 0 when there is no band frame, whatever count was set.
int RenderSystem::drawBands() { return detail::bandFrame() ? detail::bandCount() : 0; }
bool RenderSystem::rectanglePath() { return g_rectanglePath; }

void RenderSystem::registerComponents() { registerRuntimeComponents(); }

// The same pass renderFrame() runs, without collecting cameras; it needs no renderer.
void RenderSystem::layoutFrame(Scene& scene) { detail::layoutPass(scene); }

void RenderSystem::renderFrame(Scene& scene) {
    // Cleared before the layout pass, so text images made during layout count towards this frame.
    g_building = {};
    if (!g_renderer) return;
    static std::vector<Camera*> cams;  // kept between frames: drawing allocates nothing here
    detail::layoutPass(scene, &cams);
    // Cameras that draw only on request, are disabled or are being destroyed leave the list before
    // sorting. The sort's strict comparison never swaps equal depths: depths 1, 0, 0 become 0, 0,
    // 1 with the two zeros in their former order.
    std::erase_if(cams, [](Camera* cam) { return cam->isBeingDestroyed() || !cam->enabled() || cam->renderOnRequest; });
    // By depth, in scene order at the same depth; an insertion sort: the few cameras need
    // no buffer (std::stable_sort takes one from the heap).
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
    detail::beginScreenFrame(g_renderer);
    SDL_SetRenderTarget(g_renderer, detail::screenTarget());
    // With no camera to clear the screen, it is cleared to black so that the previous picture does
    // not linger.
    if (cams.empty()) {
        SDL_RenderSetClipRect(g_renderer, nullptr);
        SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_renderer);
    }
    // Checked again for each camera, because a hook run by an earlier one may have destroyed it.
    for (Camera* c : cams)
        if (c->isAlive()) detail::renderCamera(*c);
    detail::endScreenFrame(g_renderer);
    detail::endFrame();
    // Copied after endScreenFrame(), so drawing counted there is included.
    g_stats = g_building;
    ++g_framesRendered;
}

bool RenderSystem::saveScreenshot(const std::string& pngPath) {
    if (!g_renderer) {
        Log::errorf("render: no renderer for the screenshot {}", pngPath);
        return false;
    }
    SDL_Texture* old = SDL_GetRenderTarget(g_renderer);
    // Reads the renderer's own output, not a texture that happens to be bound; the former target
    // is put back before returning.
    SDL_SetRenderTarget(g_renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    bool ok = false;
    std::string why;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_RenderSetClipRect(g_renderer, nullptr);
        if (SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0) {
            // Opaque output: the screen has no meaningful alpha.
            auto* px = static_cast<Uint8*>(s->pixels);
            // Rows are pitch bytes apart, which may exceed w x 4. In RGBA32 alpha is the fourth
            // byte: with a pitch of 400, pixel (2, 1) has it at 400 + 8 + 3 = 411.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) px[y * s->pitch + x * 4 + 3] = 255;
            ok = detail::writePngFile(s, pngPath, why);  // a full disk is a failure, not a cut file
        } else {
            why = SDL_GetError();
        }
        if (!ok) Log::errorf("render: cannot write the screenshot {}: {}", pngPath, why);
        SDL_FreeSurface(s);
    }
    SDL_SetRenderTarget(g_renderer, old);
    return ok;
}

}  // namespace rt
