#pragma once
// The screen and the game's place on it.
//
// The game lays itself out on a 320 x 569 layout. The output (the window's drawable or the
// headless surface) may have any shape: the layout is scaled uniformly to fit it (the same
// factor across and down, never distorted) and centred; what the output has beyond it on
// two sides is filled with bands that carry on the picture's edge (see RenderSystem).
//
// width() x height() is the layout's frame in pixels: the screen the game sees (cameras,
// pointer positions, the layout mapping). The output's pixels map to it through
// toFrame(), and back through toOutput(); both are the one fit of frameIn().
#include "runtime/core/Math.h"

namespace rt {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class Screen {
public:
    static constexpr float layoutWidth = 320.f;
    static constexpr float layoutHeight = 569.f;

    // The layout's frame: width() x height() pixels, of the layout's shape.
    static int width();
    static int height();
    // The output's size in pixels; the layout is fitted into it again (a resize lays the
    // screen out anew). Zero or negative sizes are ignored. 540 x 960 until set.
    static void setSize(int outputW, int outputH);
    static bool wasSet();  // false: still the default 540 x 960
    static int outputWidth();
    static int outputHeight();

    // The layout's frame on an output of w x h pixels: the uniform fit, centred.
    static PixelRect frameIn(int outputW, int outputH);
    // The frame on the current output.
    static PixelRect frame();
    // Pixels of the screen per layout point (the uniform factor).
    static float scale();
    // Output pixels to frame pixels and back.
    static Vec2 toFrame(Vec2 outputPixel);
    static Vec2 toOutput(Vec2 framePixel);
};

}  // namespace rt
