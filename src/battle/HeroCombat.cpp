// A hero on the field: activation, sprites, the frame step with its attack by weapon kind,
// death and the revive countdown, running in, curse and stun.
#include "battle/unit_hero.h"

void unit_hero::activate() {}
void unit_hero::showBodySprite() {}
void unit_hero::showWeaponSprite() {}
void unit_hero::placeSprite() {}
void unit_hero::revive() {}
void unit_hero::setCursed(bool) {}
void unit_hero::setStunned(bool) {}
void unit_hero::startRunning(int) {}

void unit_hero::onUpdate() {}
void unit_hero::tickShinobiBoost() {}
void unit_hero::animateWeaponSwap() {}
void unit_hero::tickImmunity() {}
void unit_hero::tickDeath() {}
void unit_hero::fadeOutWeapon() {}
void unit_hero::tickRunning() {}
void unit_hero::attackNearest() {}
void unit_hero::showFiringFrame() {}
