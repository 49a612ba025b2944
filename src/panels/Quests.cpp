// Quests: the quest tab, progress and claims.
#include "game/engine.h"

void engine::buildQuestPanel() {}
void engine::refreshQuestPanel() {}
void engine::claimQuest(const std::string&) {}
void engine::addQuestProgress(int, int) {}
