#pragma once
// Inside the runtime only: the SDL side of textures (the render code's way in).
#include <memory>
#include <string>

#include "runtime/resources/Sprite.h"

struct SDL_Surface;

namespace rt::detail {

struct TextureAccess {
    // The decoded pixels (RGBA32); null never happens for a texture that exists.
    static SDL_Surface* surface(const Texture& t) { return static_cast<SDL_Surface*>(t.surface_); }
    // Makes a texture of a surface: converts it to RGBA32 and takes ownership of `surface`
    // (freed here in every case). Null if the surface is null or cannot be converted.
    static std::shared_ptr<Texture> adopt(SDL_Surface* surface, std::string name);
};

}  // namespace rt::detail
