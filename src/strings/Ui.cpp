/*
 * Turns tab object names into sprite keys and formats a few screen texts. Both key lookups go
 * through tabIndex, whose order of unit, card, guardian, quest, store has to match tabOnSprites
 * and tabOffSprites in the art table.
 */
#include "strings/Ui.h"

#include <fmt/format.h>

namespace strings::ui {

namespace {
int tabIndex(std::string_view tabName) {
    if (tabName == tabUnit) return 0;
    if (tabName == tabCard) return 1;
    if (tabName == tabGuardian) return 2;
    if (tabName == tabQuest) return 3;
    if (tabName == tabStore) return 4;
    return -1;
}
}  // namespace

std::string screenScaleLog(float fx, float fy) { return fmt::format("screen scale {0} x {1}", fx, fy); }

std::string_view tabOnKey(std::string_view tabName) {
    int i = tabIndex(tabName);
    // tabNone and unknown names give an empty view, so -1 never reaches the array.
    return i < 0 ? std::string_view{} : strings::tabOnSprites[i];
}
std::string_view tabOffKey(std::string_view tabName) {
    int i = tabIndex(tabName);
    return i < 0 ? std::string_view{} : strings::tabOffSprites[i];
}

std::string enemiesLeft(int count) { return fmt::format("{0} LEFT", count); }

std::string canvasLog(int width, int height) { return fmt::format("screen {0} x {1}", width, height); }

}  // namespace strings::ui
