#include "strings/Ui.h"

#include <fmt/format.h>

namespace strings::ui {

namespace {
std::string_view tabWord(std::string_view tabName) {
    if (tabName == tabUnit) return "unit";
    if (tabName == tabCard) return "card";
    if (tabName == tabGuardian) return "guardian";
    if (tabName == tabQuest) return "quest";
    if (tabName == tabStore) return "store";
    return "none";
}
}  // namespace

std::string screenScaleLog(float fx, float fy) { return fmt::format("screen scale {0} x {1}", fx, fy); }

std::string tabOnKey(std::string_view tabName) { return fmt::format("menu/tab_{0}_on", tabWord(tabName)); }
std::string tabOffKey(std::string_view tabName) { return fmt::format("menu/tab_{0}_off", tabWord(tabName)); }

std::string enemiesLeft(int count) { return fmt::format("{0} LEFT", count); }

std::string canvasLog(int width, int height) { return fmt::format("screen {0} x {1}", width, height); }

}  // namespace strings::ui
