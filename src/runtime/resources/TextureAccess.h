#pragma once
// Inside the runtime only: the SDL side of textures (the render code's way in).
#include <functional>
#include <memory>
#include <string>

#include "runtime/resources/Sprite.h"

struct SDL_Surface;

namespace rt::detail {

struct TextureAccess {
    // The decoded pixels (RGBA32), decoded on the first call; null when the file could not
    // be decoded (logged once).
    static SDL_Surface* surface(const Texture& t) { return static_cast<SDL_Surface*>(t.surfaceHandle()); }
    // Makes a texture of a surface: converts it to RGBA32 and takes ownership of `surface`
    // (freed here in every case). Null if the surface is null or cannot be converted.
    static std::shared_ptr<Texture> adopt(SDL_Surface* surface, std::string name);
    // A texture of w x h pixels whose pixels `decode` makes on first use (an SDL_Surface of
    // any format, converted here; null with a reason when it fails). A decoded surface of
    // another size than announced is refused (logged, no pixels).
    static std::shared_ptr<Texture> deferred(int width, int height, std::string name,
                                             std::function<SDL_Surface*(std::string& error)> decode);
};

}  // namespace rt::detail
