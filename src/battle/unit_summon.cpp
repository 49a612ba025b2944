// Summoned skeletons and shields.
#include "battle/unit_summon.h"

unit_summon::unit_summon() = default;
unit_summon::~unit_summon() = default;

void unit_summon::initSummon(std::string_view, unit_hero*, float, float) {}
void unit_summon::onUpdate() {}
void unit_summon::showAttackFrame() {}
void unit_summon::endAttackFrame() {}
void unit_summon::tickSpawnAnimation() {}
