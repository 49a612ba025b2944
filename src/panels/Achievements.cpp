// The achievements window.
#include "game/engine.h"

void engine::initAchievementButton() {}
void engine::openAchievementPanel() {}
void engine::onAchievementPanelClick(const std::string&) {}
