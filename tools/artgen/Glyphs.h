// Small symbols shared by cards, guardian medals, effects and interface icons.
#pragma once

#include "Svg.h"

namespace art {

// Draws the named symbol centred at (cx, cy), fitting a square of side `size`.
// Unknown names draw a star. Colours: `c` main, with a dark outline.
void glyph(Svg& s, std::string_view name, double cx, double cy, double size, Color c);

// A five-pointed star polygon.
std::vector<std::pair<double, double>> starPoints(double cx, double cy, double r, double inner, int points = 5, double rot = -90);

}  // namespace art
