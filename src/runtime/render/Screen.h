#pragma once
// The size of the output (window drawable or headless surface) in pixels; 540 x 960
// until the app (or the render system, from its renderer) sets it. Zero or negative sizes
// are ignored.
namespace rt {

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int w, int h);  // the app, when the window or surface changes
    static bool wasSet();  // false: still the default 540 x 960
};

}  // namespace rt
