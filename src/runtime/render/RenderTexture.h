#pragma once
// Off-screen images the cameras can draw into, and a pool of temporary ones.
#include <memory>
#include <vector>

namespace rt {

namespace detail {
class ChannelMap;
}

class RenderTexture {
public:
    RenderTexture(int w, int h);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width, height;
    // The GPU texture (an SDL_Texture of the render system's renderer), made on first use;
    // null when there is no renderer.
    void* nativeHandle();
    // Reads the pixels back as RGBA bytes (width*height*4); false without a renderer.
    bool readPixels(std::vector<unsigned char>& rgba);
    // Frees the GPU textures of every render texture (the renderer is going away).
    static void releaseAllNative();

    // true while it holds transparent black only: a camera pass cleared it so and drew
    // nothing, and nothing has drawn into it since. Whoever draws into it sets it false.
    bool blank = false;
    // Outside this rectangle of pixels (x0, y0 inclusive, x1, y1 exclusive) it holds
    // transparent black only: what a camera pass drew after clearing it so. All of it
    // otherwise; whoever draws into it some other way sets it so with inkAll().
    struct Area {
        int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
    } ink;
    void inkAll() { ink = Area{}; }

    // An outline buffer: with drawChannels set, a camera pass into it keeps, instead of the
    // pixels, the channel number of each (see detail/ChannelMap.h), when all it draws are
    // flat-coloured silhouettes and fills; channelsDrawn is then set (the pixels are not what
    // the pass drew, the channel map is) and cleared by any other drawing into it.
    bool drawChannels = false;
    bool channelsDrawn = false;
    detail::ChannelMap& channelMap();

private:
    std::unique_ptr<detail::ChannelMap> channels_;
    void* texture_ = nullptr;
    void* renderer_ = nullptr;
};

// Temporary textures: get() reuses a released texture of the same size, else makes one.
class RenderTexturePool {
public:
    static RenderTexture* get(int w, int h);
    static void release(RenderTexture* t);
    static void clear();          // frees every pooled texture (renderer shutdown)
    static size_t liveCount();    // textures made and not freed (tests)
};

}  // namespace rt
