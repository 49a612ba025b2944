/*
 * Keeps the output size and the fitted layout frame as file-wide state that setSize() replaces
 * together, so the getters and the pixel conversions agree with each other.
 */
#include "runtime/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
int g_outW = 540, g_outH = 960;
PixelRect g_frame{0, 0, 540, 960};
// 960/569 is just under 540/320, so height limits the fit and these defaults equal what
// setSize(540, 960) would store.
float g_scale = 960.f / 569.f;
bool g_set = false;
}  // namespace

PixelRect Screen::frameIn(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
    // The smaller ratio wins, so neither side overflows: 1000 x 569 gives min(3.125, 1) = 1, a 320
    // x 569 frame starting at x = 340.
    double k = std::min(double(w) / layoutWidth, double(h) / layoutHeight);
    // Rounded to whole pixels: the side that fills the output keeps all of it.
    int fw = std::clamp(int(std::lround(layoutWidth * k)), 1, w);
    int fh = std::clamp(int(std::lround(layoutHeight * k)), 1, h);
    return {(w - fw) / 2, (h - fh) / 2, fw, fh};
}

int Screen::width() { return g_frame.w; }
int Screen::height() { return g_frame.h; }
int Screen::outputWidth() { return g_outW; }
int Screen::outputHeight() { return g_outH; }
bool Screen::wasSet() { return g_set; }
PixelRect Screen::frame() { return g_frame; }

void Screen::setSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    g_outW = w;
    g_outH = h;
    g_frame = frameIn(w, h);
    g_scale = float(std::min(double(w) / layoutWidth, double(h) / layoutHeight));
    g_set = true;
}

float Screen::scale() { return g_scale; }

Vec2 Screen::toFrame(Vec2 p) { return {p.x - float(g_frame.x), p.y - float(g_frame.y)}; }
Vec2 Screen::toOutput(Vec2 p) { return {p.x + float(g_frame.x), p.y + float(g_frame.y)}; }

}  // namespace rt
