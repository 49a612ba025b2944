/*
 * Builds with fmt the two enemy log lines that carry numbers; each call returns a new string the
 * caller owns.
 */
#include "strings/Enemies.h"

#include <fmt/format.h>

namespace strings::enemies {

std::string logJumpPoint(float x, float y) { return fmt::format("jump to {0}, {1}", x, y); }
std::string logMamamooHop(float distance) { return fmt::format("teleport hop lengthened to {0}", distance); }

}  // namespace strings::enemies
