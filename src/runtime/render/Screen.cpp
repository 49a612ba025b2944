#include "runtime/render/Screen.h"

namespace rt {
namespace {
int g_w = 540, g_h = 960;
bool g_set = false;
}  // namespace

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
bool Screen::wasSet() { return g_set; }
void Screen::setSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    g_w = w;
    g_h = h;
    g_set = true;
}

}  // namespace rt
