// Set-up of an enemy: the kind's row of the kind table turned into stats, drop, sprites,
// overlays and a place on the right edge of the field.
#include "battle/unit_enemy.h"

#include <nlohmann/json.hpp>

#include "battle/EnemyKinds.h"
#include "battle/unit_bullet_enemy.h"

unit_enemy::unit_enemy() = default;
unit_enemy::~unit_enemy() = default;

void unit_enemy::initKind(int kind) {
    isEnemy = true;
    _enemyType = kind;
}

const EnemyKindRow* unit_enemy::kindRow() const { return enemy_kinds::find(_enemyType); }

void unit_enemy::prepareBoss() {}

int unit_enemy::bulletKindOf(int) { return unit_bullet_enemy::bullet_ammo; }

void unit_enemy::dumpTo(nlohmann::json& out) const {
    unit::dumpTo(out);
    out["kind"] = _enemyType;
}
