// The hero and weapon panel of the unit tab.
#include "game/engine.h"

void engine::buildHeroPanel() {}
void engine::selectHero(const std::string&) {}
void engine::refreshWeaponList() {}

// Called by the battle (hits on the selected hero, the attack-interval boost).
void engine::refreshHeroHpInfo() {}
void engine::setHeroInfoText(const std::string&) {}
