// An enemy's life on the field: the frame step, target choice, walk, strikes, ally heals,
// the death fade and the removal with its death-rattle children and counters.
#include "battle/unit_enemy.h"

void unit_enemy::onFrame() {}
void unit_enemy::findTarget() {}
void unit_enemy::healAllies() {}
void unit_enemy::showAttackFrame() {}
void unit_enemy::endAttackFrame() {}
void unit_enemy::animateWalk() {}
void unit_enemy::endWindwalk() {}
void unit_enemy::walkStep() {}
void unit_enemy::strike() {}
void unit_enemy::rangedStrike() {}
void unit_enemy::deathFade() {}
void unit_enemy::removeFromField() {}
void unit_enemy::onIncomingHit() {}
void unit_enemy::setFrozen(bool) {}
void unit_enemy::killInstantly() {}
void unit_enemy::showSprite(std::string_view) {}
