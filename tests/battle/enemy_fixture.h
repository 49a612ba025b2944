// A small field on the real main scene for enemy tests: the stage and base enemy hit points
// are written into the store before start, the game counts as started, the heroes hold their
// fire (unless a test lets them shoot), and enemies are spawned where a test wants them.
#pragma once
#include <cmath>

#include "battle/unit_bullet_enemy.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"

namespace gtest_enemy {

class EnemyField : public gtest_game::MainScene {
protected:
    engine& field(int stage = 1, double baseHp = 1000) {
        Qwerty& q = save();
        q.userStage = stage;
        q.userEnemyHP = big_int_tamsu(baseHp);
        started();
        e->isGameStarted = true;
        // A stage "in progress" that no single removal clears.
        e->enemiesLeft = 100;
        holdFire(true);
        return *e;
    }
    void holdFire(bool on) {
        for (int i = 0; i < 5; ++i)
            if (unit_hero* h = hero(i)) h->isCursed = on;
    }
    unit_hero* hero(int slot) { return save().userHeroes[static_cast<size_t>(slot)].get(); }
    unit_hero* wall() { return hero(0); }
    unit_hero* ted() { return hero(1); }
    void own(Qwerty::Guardians kind, int level) {
        Qwerty& q = save();
        for (int i = 0; i < Qwerty::guardianSlots; ++i)
            if (q.userGuardianList[i] == kind || q.userGuardianList[i] == Qwerty::guardian_none) {
                q.userGuardianList[i] = kind;
                q.userGuardianLevel[i] = level;
                return;
            }
    }
    // A new enemy at a local point of the world canvas.
    unit_enemy* spawn(int kind, float x, float y) {
        unit_enemy* en = e->spawnEnemy(kind);
        put(en, x, y);
        return en;
    }
    static void put(unit* u, float x, float y) { u->transform().setLocalPosition({x, y, u->transform().localPosition().z}); }
    static rt::Vec3 local(const unit* u) { return u->transform().localPosition(); }
    static rt::Vec3 world(const unit* u) { return u->transform().position(); }
    // Frames until the condition holds (at most `limit`); the frames it took, or -1.
    template <class F>
    int until(F done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (done()) return i;
        }
        return -1;
    }
    // The enemy bullets now on the field.
    std::vector<unit_bullet_enemy*> bullets() const { return scene->findComponents<unit_bullet_enemy>(); }
};

}  // namespace gtest_enemy
