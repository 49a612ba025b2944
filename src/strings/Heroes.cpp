/*
 * Fills fmt templates with a hero's name and numbers, returning each text as a new string. The
 * views passed in are only read during the call.
 */
#include "strings/Heroes.h"

#include <fmt/format.h>

namespace strings::heroes {

std::string intervalText(float seconds) { return fmt::format("{0}", seconds); }

std::string logNoDefaultWeapon(std::string_view heroName) {
    return fmt::format("{0} has no default weapon; the old pistol is given", heroName);
}
std::string logWeaponListFull(std::string_view heroName, int slotTaken) {
    return fmt::format("{0}: the weapon list is full, no default weapon added; slot {1} taken", heroName, slotTaken);
}
std::string logWeaponFadedOut(std::string_view heroName) { return fmt::format("{0}: weapon faded out", heroName); }
std::string logWeaponFadingIn(std::string_view heroName) { return fmt::format("{0}: weapon fading in", heroName); }
std::string logWeaponSwapDelay(std::string_view heroName, int framesLeft) {
    return fmt::format("{0}: weapon ready in {1} frames", heroName, framesLeft);
}

}  // namespace strings::heroes
