#pragma once
// The size of the screen the game lays itself out on, in pixels: the window's drawable or
// the headless surface when the game starts; 540 x 960 until the app (or the render system,
// from its renderer) sets it. Zero or negative sizes are ignored. A window resized later
// keeps this size: its picture is stretched over the new drawable (and pointer positions
// are given in this size), so the whole layout stays on the screen whatever its aspect.
namespace rt {

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int w, int h);  // the app, when it opens the window or surface
    static bool wasSet();  // false: still the default 540 x 960
};

}  // namespace rt
