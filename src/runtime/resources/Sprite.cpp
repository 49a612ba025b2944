/*
 * Manages the life of a texture's pixels and GPU copies, and works out a sprite's size in points.
 * A texture starts either with its pixels (adopt) or with only a size and a decoder (deferred);
 * surfaceHandle() runs that decoder when pixels are first needed, and again after releasePixels().
 * Both ways enter the texture in one process-wide set, which the destructor leaves, so GPU copies
 * can be dropped for a renderer across all live textures.
 */
#include "runtime/resources/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>

#include "runtime/core/Log.h"
#include "runtime/resources/TextureAccess.h"

namespace rt {
namespace {
// Holds bare pointers and owns nothing: the set must not keep a texture alive.
std::unordered_set<const Texture*>& liveTextures() {
    static std::unordered_set<const Texture*> s;
    return s;
}

long g_decodes = 0;

// Any surface as RGBA32; takes `surface` (freed here in every case). Null on failure.
SDL_Surface* toRgba(SDL_Surface* surface) {
    // A surface already in RGBA32 comes back as the same pointer, so the caller always has just
    // the result to free.
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return rgba;
}
}  // namespace

void* Texture::surfaceHandle() const {
    if (surface_ || !decode_) return surface_;
    // Counted before the attempt, so failed decodes count too; calls answered from surface_ do
    // not.
    ++g_decodes;
    std::string error;
    SDL_Surface* s = toRgba(static_cast<SDL_Surface*>(decode_(error)));
    if (!s) {
        decode_ = nullptr;  // one try: a file that fails is logged once and stays without pixels
        Log::errorf("cannot decode image \"{}\": {}; it draws nothing", name_, error.empty() ? SDL_GetError() : error);
        return nullptr;
    }
    // Width and height were given out before decoding, so pixels of another size are refused: 120
    // x 120 announced and 60 x 60 decoded leaves the texture empty for good.
    if (s->w != width_ || s->h != height_) {
        decode_ = nullptr;
        Log::errorf("image \"{}\" decoded at {} x {} pixels, not the {} x {} of its header; it draws nothing", name_,
                    s->w, s->h, width_, height_);
        SDL_FreeSurface(s);
        return nullptr;
    }
    decodedOnce_ = true;
    surface_ = s;
    return surface_;
}

bool Texture::releasePixels() const {
    // An adopted texture has no decoder, so it stops here and keeps its only pixels. After a
    // release, pointers from earlier surfaceHandle() calls are dangling.
    if (!surface_ || !canDecodeAgain()) return false;
    SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    surface_ = nullptr;
    return true;
}

void Texture::forEachLive(const std::function<void(const Texture&)>& visit) {
    // The visitor must not create or destroy textures, since that changes the set during the loop.
    for (const Texture* t : liveTextures()) visit(*t);
}

void Texture::releaseGpu(const void* renderer) const {
    for (auto& slot : gpu_)
        if (slot.renderer == renderer) {
            if (slot.texture && slot.release) slot.release(slot.texture);
            // Clearing the slot frees it for another renderer and keeps the destructor from
            // releasing the same copy again.
            slot = {};
        }
}

long Texture::decodeCount() { return g_decodes; }

Texture::~Texture() {
    for (auto& slot : gpu_)
        if (slot.texture && slot.release) slot.release(slot.texture);
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    liveTextures().erase(this);
}

void* Texture::gpuTexture(const void* renderer) const {
    for (auto& slot : gpu_)
        if (slot.renderer == renderer && slot.texture) return slot.texture;
    return nullptr;
}

void Texture::setGpuTexture(const void* renderer, void* gpuTexture, void (*release)(void*)) const {
    GpuSlot* target = nullptr;
    for (auto& slot : gpu_)
        if (slot.renderer == renderer) target = &slot;
    // The renderer's own slot is looked for first; otherwise it could fill two slots, and
    // gpuTexture() would return whichever comes first.
    if (!target)
        for (auto& slot : gpu_)
            if (!slot.texture) {
                target = &slot;
                break;
            }
    if (!target) target = &gpu_[0];  // more renderers than slots: the first copy goes
    // Storing the same handle again must not release it, as the slot goes on using it.
    if (target->texture && target->texture != gpuTexture && target->release) target->release(target->texture);
    *target = {renderer, gpuTexture, release};
}

void Texture::releaseGpuFor(const void* renderer) {
    for (const Texture* t : liveTextures()) t->releaseGpu(renderer);
}

Vec2 Sprite::sizePoints() const {
    if (hasSizePoints()) return points_;
    // For example, a rect of 120 x 60 pixels at 300 pixels per unit gives 40 x 20 points.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    return {rect.w * 100.f / ppu, rect.h * 100.f / ppu};
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = pixelRect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    s->name = std::move(name);
    return s;
}

namespace detail {
std::shared_ptr<Texture> TextureAccess::adopt(SDL_Surface* surface, std::string name) {
    SDL_Surface* rgba = toRgba(surface);
    if (!rgba) return nullptr;
    // The constructor is private, so std::make_shared cannot call it; this friend uses new.
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = rgba;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->name_ = std::move(name);
    liveTextures().insert(t.get());
    return t;
}

std::shared_ptr<Texture> TextureAccess::deferred(int width, int height, std::string name,
                                                 std::function<SDL_Surface*(std::string& error)> decode) {
    if (width <= 0 || height <= 0 || !decode) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->name_ = std::move(name);
    // Wrapped to return void*, which lets Sprite.h declare the decoder without SDL types.
    t->decode_ = [d = std::move(decode)](std::string& error) -> void* { return d(error); };
    liveTextures().insert(t.get());
    return t;
}
}  // namespace detail

}  // namespace rt
