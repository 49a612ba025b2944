// The guardian tab: list, summon and the pick window.
#include "game/engine.h"

void engine::buildGuardianPanel() {}
void engine::refreshGuardianList() {}
void engine::refreshSummonCost() {}
void engine::summonGuardian() {}
void engine::onGuardianPickClick(const std::string&) {}
