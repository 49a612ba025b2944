#include "runtime/render/Material.h"

#include <SDL.h>

#include "runtime/render/RenderTexture.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Frame.h"
#include "runtime/render/detail/FrameRows.h"
#include "runtime/render/detail/Outlines.h"
#include "runtime/render/detail/ScreenFrame.h"

namespace rt {

RenderTexture* Material::texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::setTexture(const std::string& name, RenderTexture* t) {
    // A texture taken away leaves its entry, empty: an effect that sets its texture for each
    // frame and takes it away after makes no entry again.
    auto it = textures_.find(name);
    if (it != textures_.end()) it->second = t;
    else if (t) textures_.emplace(name, t);
}
float Material::getFloat(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    if (it != floats.end()) return it->second;
    auto ii = ints.find(name);
    return ii == ints.end() ? fallback : static_cast<float>(ii->second);
}
Color Material::getColor(const std::string& name, Color fallback) const {
    auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}
int Material::getInt(const std::string& name, int fallback) const {
    auto it = ints.find(name);
    if (it != ints.end()) return it->second;
    auto fi = floats.find(name);
    return fi == floats.end() ? fallback : static_cast<int>(fi->second);
}

void Graphics::blit(RenderTexture* src, RenderTexture* dst, Material* m) {
    SDL_Renderer* r = detail::renderer();
    // In place (the source is the destination): the copy is the image as it is, and only
    // what the material draws over it is drawn.
    const bool inPlace = src == dst;
    if (!r || (!src && !inPlace) || (inPlace && !m)) return;
    auto* s = inPlace ? nullptr : static_cast<SDL_Texture*>(src->nativeHandle());
    if (!inPlace && !s) return;
    // Whatever draws here comes after what the frame's list holds; only lines drawn in place
    // onto the screen may go into the list instead.
    const bool outlines = m && m->routine == "outline-composite";
    if (!(outlines && inPlace && !dst) && detail::bandsPending()) detail::drawBands(r);
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Texture* d = detail::targetOf(dst);
    if (dst && !d) return;
    SDL_SetRenderTarget(r, d);
    SDL_RenderSetClipRect(r, nullptr);
    int dw = 0, dh = 0;
    if (dst) dw = dst->width, dh = dst->height;
    else detail::screenTargetSize(r, dw, dh);
    if (!inPlace) {
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect full{0, 0, dw, dh};
        SDL_RenderCopy(r, s, nullptr, &full);
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
        if (!dst) detail::noteOtherDrawing();  // SDL drew onto the screen
        if (dst) dst->blank = src->blank, dst->ink = src->ink;
    }
    if (dst) dst->channelsDrawn = false;
    if (outlines) {
        RenderTexture* buffer = m->texture("_OutlineSource");
        if (buffer && (buffer->channelsDrawn || !buffer->blank)) {
            if (dst) dst->blank = false, dst->inkAll();
            // Onto the software frame itself (drawn by SDL or in bands), of the buffer's size:
            // the lines are blended straight into its pixels.
            SDL_Surface* frame = dst || d ? nullptr : detail::bandFrame();
            int ow = 0, oh = 0;
            if (frame && (frame->w != dw || frame->h != dh || buffer->width != dw || buffer->height != dh ||
                          frame->format->BytesPerPixel != 4 || SDL_GetRendererOutputSize(r, &ow, &oh) != 0 ||
                          ow != dw || oh != dh))
                frame = nullptr;
            detail::drawOutlines(r, buffer, *m, dw, dh, frame, !dst, inPlace && !dst);
        }
    }
    SDL_SetRenderTarget(r, old);
}

}  // namespace rt
