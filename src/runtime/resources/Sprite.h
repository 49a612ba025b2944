#pragma once
// Textures (decoded pixels kept in memory) and sprites (a rectangle of a texture with a
// pivot and a logical size in points; 100 points make one world unit).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Math.h"

namespace rt {

namespace detail {
struct TextureAccess;
}

// The pixels (RGBA32) of one image. A texture loaded from a file knows its size from the
// file's header and decodes its pixels the first time they are asked for (surfaceHandle(),
// or the render code's first draw), so that loading a folder of sprites costs no decoding.
// A file that then fails to decode is logged once and the texture has no pixels: it draws
// nothing. The render code makes its GPU copy lazily, once per renderer, and keeps it here;
// then the decoded pixels of a file are let go, and decoded again when next asked for. A
// texture made from pixels in memory keeps them for its life.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    const std::string& name() const { return name_; }  // the resource path it was loaded from

    // The decoded SDL_Surface (RGBA32), for the render code inside the runtime; decoded on
    // the first call. Null when the file could not be decoded.
    void* surfaceHandle() const;
    // True while the pixels are in memory (decoded, or given at creation).
    bool pixelsLoaded() const { return surface_ != nullptr; }
    // Whether the pixels come from a file that decoded well, so they can be let go and
    // decoded again when next asked for.
    bool canDecodeAgain() const { return static_cast<bool>(decode_) && decodedOnce_; }
    // Lets the decoded pixels go when they can be decoded again (the render code does so
    // once it has its copy); false when they stay.
    bool releasePixels() const;
    // The render code's clock of the last draw (it keeps copies of recently drawn textures).
    void markUsed(uint64_t tick) const { lastUsed_ = tick; }
    uint64_t lastUsed() const { return lastUsed_; }
    // Each live texture, for the render code's bounds on its copies.
    static void forEachLive(const std::function<void(const Texture&)>& visit);
    // Releases this texture's GPU copy for one renderer, if any.
    void releaseGpu(const void* renderer) const;
    // Image decodes made by textures so far in this process (tests).
    static long decodeCount();

    // GPU copy for one renderer: the render code stores it with a release function; the
    // texture releases it when it dies, or when releaseGpuFor(renderer) is called (do that
    // before destroying a renderer).
    void* gpuTexture(const void* renderer) const;
    void setGpuTexture(const void* renderer, void* gpuTexture, void (*release)(void*)) const;
    static void releaseGpuFor(const void* renderer);

private:
    friend struct detail::TextureAccess;
    Texture() = default;
    struct GpuSlot {
        const void* renderer = nullptr;
        void* texture = nullptr;
        void (*release)(void*) = nullptr;
    };
    mutable void* surface_ = nullptr;  // SDL_Surface*, owned
    // Decodes the pixels on first use: returns an SDL_Surface* (any format) or null with
    // the reason. Kept for decoding again after releasePixels(); empty once it has failed.
    mutable std::function<void*(std::string& error)> decode_;
    mutable bool decodedOnce_ = false;
    mutable uint64_t lastUsed_ = 0;
    int width_ = 0, height_ = 0;
    std::string name_;
    mutable GpuSlot gpu_[4];  // one per renderer (or per kind of copy) that draws it
};

class Sprite {
public:
    std::string name;                  // the file stem ("pause" for sprites/menu/pause.png)
    std::shared_ptr<Texture> texture;
    // The sprite's rectangle inside the texture, in pixels, from the texture's top left
    // corner (x to the right, y down).
    Rect rect;
    // The pivot as fractions of the sprite's size, from its lower left corner:
    // (0, 0) lower left, (0.5, 0.5) centre, (1, 1) upper right.
    Vec2 pivot{0.5f, 0.5f};
    // Pixels of the texture per world unit. A plain image: 100 (one pixel is one point).
    float pixelsPerUnit = 100;

    // Logical size in points: the size given by the sprite's meta file when it has one,
    // else the pixel size / (pixelsPerUnit / 100).
    Vec2 sizePoints() const;
    Vec2 worldSize() const { return sizePoints() * 0.01f; }

    // Overrides the logical size (points); a zero or negative component removes the override.
    void setSizePoints(Vec2 points) { points_ = points; }
    bool hasSizePoints() const { return points_.x > 0 && points_.y > 0; }

    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot,
                                          float pixelsPerUnit, std::string name);

private:
    Vec2 points_{0, 0};
};

}  // namespace rt
