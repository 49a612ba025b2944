// Enemy special movements: hook, pulls, teleport hop, knock-back slide, jump, burrow dash,
// the box that falls off and the car that is thrown.
#include "battle/unit_enemy.h"

void unit_enemy::throwHook() {}
void unit_enemy::tickHook() {}
void unit_enemy::releaseHook() {}
void unit_enemy::pullTarget() {}
void unit_enemy::tickTeleport() {}
void unit_enemy::tickKnockback() {}
void unit_enemy::tickJump() {}
bool unit_enemy::tickBurrowDodge() { return false; }
void unit_enemy::checkBoxBreak() {}
void unit_enemy::animateCar() {}
void unit_enemy::launchCar() {}
