// The challenge window.
#include "game/engine.h"

void engine::initChallengeButton() {}
void engine::openChallengePanel() {}
void engine::tickChallengePanel() {}
void engine::onChallengePanelClick(const std::string&) {}
