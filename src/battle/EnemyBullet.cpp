// Enemy bullets: the shots of ranged enemies and the thrown cars.
#include "battle/unit_bullet_enemy.h"

#include "battle/unit_hero.h"

unit_bullet_enemy::unit_bullet_enemy() = default;
unit_bullet_enemy::~unit_bullet_enemy() = default;

void unit_bullet_enemy::launch(unit*, unit*, EnemyBulletTypeEnum) {}
void unit_bullet_enemy::launchCar(unit*, unit*) {}
void unit_bullet_enemy::onFrame() {}
void unit_bullet_enemy::hitHero(unit_hero*) {}
void unit_bullet_enemy::destroyLater() {}
