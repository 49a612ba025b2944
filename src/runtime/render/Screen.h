#pragma once
// The size of the output (window drawable or headless surface) in pixels.
namespace rt {

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int w, int h);  // the app, when the window or surface changes
};

}  // namespace rt
