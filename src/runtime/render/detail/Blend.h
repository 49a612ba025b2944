#pragma once
// Inside the runtime only: the sprite copy the software frame draws most, a 32-bit image laid
// over a 32-bit frame by its own alpha with no colour or alpha modulation, blended here eight
// pixels at a time where the processor allows, to the very bytes SDL's own blitter for that
// pair of formats writes (its rounding and its shortcuts for clear and opaque texels).
#include <SDL.h>

namespace rt::detail {

enum class AlphaBlit : Uint8 {
    None,     // not a pair taken here: SDL blits it
    Same,     // the image's channels in the frame's order
    Swapped,  // red and blue swapped (an ARGB image on an ABGR frame, or the other way)
};

// How an image of format `src` is laid by its alpha over a frame of format `dst`.
AlphaBlit alphaBlitOf(Uint32 src, Uint32 dst);

// w x h pixels of `src` (rows `srcPitch` bytes apart) blended over `dst` (rows `dstPitch`
// bytes apart), as SDL blends that pair of formats.
void blendAlpha(AlphaBlit kind, const Uint32* src, int srcPitch, Uint32* dst, int dstPitch, int w, int h);

// Eight pixels at a time where the processor allows (the default), or one at a time (tests).
void setBlendWide(bool on);

}  // namespace rt::detail
