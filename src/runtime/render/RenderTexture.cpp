/*
 * Gives each RenderTexture an SDL texture on demand and keeps a pool of reusable ones.
 * nativeHandle() makes or remakes the SDL texture to fit the current renderer and size, so the
 * object can outlive both. Every object is listed in live(), which lets releaseAllNative() drop
 * all GPU textures at shutdown. The pool owns the textures it hands out by moving them between its
 * free and used lists.
 */
#include "runtime/render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "runtime/core/Log.h"
#include "runtime/render/detail/ChannelMap.h"
#include "runtime/render/detail/Draw.h"

namespace rt {

namespace {
std::set<RenderTexture*>& live() {
    static std::set<RenderTexture*> s;
    return s;
}
}  // namespace

RenderTexture::RenderTexture(int w, int h) : width(std::max(1, w)), height(std::max(1, h)) { live().insert(this); }

RenderTexture::~RenderTexture() {
    live().erase(this);
    // Destroying an SDL renderer destroys its textures too, so a handle from an earlier renderer
    // must not be destroyed again.
    if (texture_ && renderer_ == detail::renderer()) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
}

detail::ChannelMap& RenderTexture::channelMap() {
    if (!channels_) channels_ = std::make_unique<detail::ChannelMap>();
    return *channels_;
}

// Call it for each use rather than keeping the result: a changed width, height or renderer gives a
// new texture, and the old pixels are lost.
void* RenderTexture::nativeHandle() {
    SDL_Renderer* r = detail::renderer();
    if (!r) return nullptr;
    auto* t = static_cast<SDL_Texture*>(texture_);
    if (t && renderer_ == r) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return t;
        SDL_DestroyTexture(t);
    }
    texture_ = nullptr;
    // Neither blank nor the ink record may describe the old pixels any longer, so both fall back
    // to the cautious answer.
    blank = false;  // a new texture's pixels are whatever they are
    inkAll();
    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    // texture_ is still null here, so the next call tries again.
    if (!t) {
        Log::errorf("render: cannot make a {}x{} render texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texture_ = t;
    renderer_ = r;
    return t;
}

bool RenderTexture::readPixels(std::vector<unsigned char>& rgba) {
    SDL_Renderer* r = detail::renderer();
    auto* t = static_cast<SDL_Texture*>(nativeHandle());
    if (!r || !t) return false;
    // Tightly packed rows: 320 x 180 gives 230400 bytes with a stride of 1280. The cast comes
    // first so that the product is computed in size_t.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, t);
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    SDL_SetRenderTarget(r, old);
    return ok;
}

void RenderTexture::releaseAllNative() {
    for (RenderTexture* t : live()) {
        if (t->texture_ && t->renderer_ == detail::renderer()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t->texture_));
        // Cleared so that nativeHandle() makes a new texture if the object is used again.
        t->texture_ = nullptr;
        t->renderer_ = nullptr;
    }
}

// ---------------------------------------------------------------------------------------

namespace {
struct Pool {
    std::vector<std::unique_ptr<RenderTexture>> free;
    std::vector<std::unique_ptr<RenderTexture>> used;
};
Pool& pool() {
    static Pool p;
    return p;
}
constexpr size_t kKeepFree = 6;
}  // namespace

// The pool keeps ownership; the caller gives the pointer back with release(). A reused texture
// still holds its last user's pixels, so clear or overwrite it.
RenderTexture* RenderTexturePool::get(int w, int h) {
    auto& p = pool();
    // Clamped as in the constructor, so a request for 0 x 0 can match a free 1 x 1 texture.
    w = std::max(1, w);
    h = std::max(1, h);
    for (auto it = p.free.begin(); it != p.free.end(); ++it)
        if ((*it)->width == w && (*it)->height == h) {
            p.used.push_back(std::move(*it));
            p.free.erase(it);
            return p.used.back().get();
        }
    p.used.push_back(std::make_unique<RenderTexture>(w, h));
    return p.used.back().get();
}

void RenderTexturePool::release(RenderTexture* t) {
    if (!t) return;
    auto& p = pool();
    auto it = std::find_if(p.used.begin(), p.used.end(), [t](auto& u) { return u.get() == t; });
    if (it == p.used.end()) return;  // not ours, or released twice: ignored
    p.free.push_back(std::move(*it));
    p.used.erase(it);
    // Newly released textures go to the back, so a seventh free one pushes out the one released
    // longest ago.
    if (p.free.size() > kKeepFree) p.free.erase(p.free.begin());
}

// Call it while the renderer is still set, or the destructors leave the SDL textures alone.
void RenderTexturePool::clear() {
    auto& p = pool();
    p.free.clear();
    // Textures still taken stay valid objects; only their GPU side goes (releaseAllNative).
}

// Counts every RenderTexture object, including those made outside the pool and those lying free in
// it.
size_t RenderTexturePool::liveCount() { return live().size(); }

}  // namespace rt
