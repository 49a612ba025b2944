// Hits and heals of every unit, death, damage numbers and the loot of dying enemies.
#include "battle/unit.h"

void unit::takeDamage(big_int_tamsu&, unit*) {}
void unit::dropLoot() {}
void unit::dropMaterials() {}
void unit::dropOneItem(int) {}
