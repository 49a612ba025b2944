#pragma once
// Inside the runtime only: the "outline-composite" routine of Graphics::blit (see Material.h).
// The lines around the shapes of an outline buffer are worked out from its channel map (see
// ChannelMap.h) and blended into the target: straight into the software frame (as a command
// of its list while it is recorded, each band drawing them over its own rows), or through an
// overlay texture that SDL blends.
#include <SDL.h>

namespace rt {

class Material;
class RenderTexture;

namespace detail {

// The lines of `buffer`'s shapes onto the current target (dstW x dstH), by the material's
// reach, intensity, colours, flip and dark switch. `frame`: the software frame the lines may
// be blended straight into (the target, of the buffer's size); null: through the overlay.
// `onScreen`: the target is the screen. `mayRecord`: lines straight into the frame may go into
// its list while it is being recorded (drawn with it); otherwise what the list holds is drawn
// first.
void drawOutlines(SDL_Renderer* r, RenderTexture* buffer, const Material& m, int dstW, int dstH, SDL_Surface* frame,
                  bool onScreen, bool mayRecord);
// An outline buffer's pass has kept its shapes as channel numbers: the lines of the composite
// to come may be worked out while the frame is drawn.
void outlineBufferDrawn(RenderTexture& buffer);
// Before the renderer goes: the overlay is its texture.
void releaseOverlay();

}  // namespace detail
}  // namespace rt
