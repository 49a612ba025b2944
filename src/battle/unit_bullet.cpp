// Hero bullets: shots, hellfire arrows and the Virtue bolt; flight, hits and their effects.
#include "battle/unit_bullet.h"

#include "battle/unit_enemy.h"

unit_bullet::unit_bullet() = default;
unit_bullet::~unit_bullet() = default;

void unit_bullet::launch(unit*, unit*, BulletTypeEnum) {}
void unit_bullet::launchHellfireArrow(unit*) {}
void unit_bullet::launchVirtueBolt(unit_enemy*, const big_int_tamsu&) {}
void unit_bullet::rollMagicGunEffect() {}
void unit_bullet::onFrame() {}
void unit_bullet::resetState() {}
void unit_bullet::hitEnemy(unit_enemy*) {}
void unit_bullet::animateBat() {}
void unit_bullet::retargetBat() {}
void unit_bullet::deactivate() {}
