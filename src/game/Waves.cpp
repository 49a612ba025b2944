// Waves: the enemy queue of a stage and the spawner that lets it onto the field.
#include "game/engine.h"

#include <algorithm>

#include "battle/unit_enemy.h"
#include "runtime/core/Scene.h"

void engine::tickSpawner() {}
void engine::startStage() {}
int engine::normalEnemyCount() const { return 0; }
void engine::buildNormalWave() {}
void engine::buildBossWave() {}
void engine::buildChallengeWave() {}
void engine::queueEnemies(int, int) {}
void engine::convertNormalShare(float, float, int) {}
void engine::convertRemainingNormals(int) {}
void engine::moveBossBar(bool, bool) {}

// A new enemy under the world canvas, set up for its kind and put in the first empty slot
// of the stage's enemy list.
unit_enemy* engine::spawnEnemy(int kind) {
    rt::Object* o = rt::scene().createObject("enemy", canvas_world.get());
    o->transform().setLocalScale({1, 1, 1});
    auto* enemy = o->addComponent<unit_enemy>();
    enemy->initKind(kind);
    if (enemy->isBoss) {
        countEnemyBoss += 1;
        if (countEnemyBoss > 1) enemy->canDropToken = false;
    }
    auto slot = std::find(arrayActiveEnemy.begin(), arrayActiveEnemy.end(), nullptr);
    if (slot != arrayActiveEnemy.end()) *slot = enemy;
    else arrayActiveEnemy.push_back(enemy);
    return enemy;
}
