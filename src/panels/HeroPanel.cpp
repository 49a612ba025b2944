// The hero and weapon panel of the unit tab.
#include "game/engine.h"

void engine::buildHeroPanel() {}
void engine::selectHero(const std::string&) {}
void engine::refreshWeaponList() {}
