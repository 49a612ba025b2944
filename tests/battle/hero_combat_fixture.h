// The real main scene with the game started, the heroes on the field and enemies placed by
// hand. The pieces under test are stepped directly (a hero's frame step, a bullet's frame step
// with the play time advanced by one frame), so the spawner and the stage end stay out of it.
#pragma once
#include <vector>

#include "battle/DropItem.h"
#include "battle/unit_bullet.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/resources/Sprite.h"

namespace gtest_battle {

class HeroFight : public gtest_game::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        q = &save();
        q->opt_particle = false;
        q->opt_damageNumber = false;
        started();
        e->isGameStarted = true;
        wall = q->userHeroes[0].get();
        ted = q->userHeroes[1].get();
    }

    // An enemy standing at that place under the world canvas. Its own frame step is off: only
    // the hero side acts in these tests.
    unit_enemy* enemyAt(float x, float y = 0.85f, double hp = 1e9) {
        rt::Object* o = scene->createObject("testEnemy", e->canvas_world.get());
        auto* en = o->addComponent<unit_enemy>();
        en->setEnabled(false);
        en->isEnemy = true;
        en->maxHP = big_int_tamsu(hp);
        en->currentHP = big_int_tamsu(hp);
        o->transform().setLocalPosition({x, y, y * 100});
        e->arrayActiveEnemy.push_back(en);
        return en;
    }
    // An enemy that far to the right of the hero, at the hero's height.
    unit_enemy* enemyAhead(unit_hero* h, float dx, double hp = 1e9) {
        const rt::Vec3 p = h->transform().localPosition();
        return enemyAt(p.x + dx, p.y, hp);
    }

    // Slot 10 and up: the heroes' own first weapons stay where activation put them.
    void equip(unit_hero* h, unit_hero::Weapons w, int slot = 10) {
        q->userWeapons[slot] = w;
        h->equipWeapon(slot);
        h->showWeaponSprite();
    }

    // Pool members in flight or fading (launched and not yet done).
    std::vector<unit_bullet*> liveBullets() const {
        std::vector<unit_bullet*> out;
        for (auto& ref : e->array_unit_bullet)
            if (unit_bullet* b = ref.get(); b && b->object()->activeInHierarchy() && !b->isDone) out.push_back(b);
        return out;
    }
    void clearBullets() {
        for (auto& ref : e->array_unit_bullet)
            if (unit_bullet* b = ref.get()) b->object()->setActive(false);
    }
    // One frame of play for every pooled bullet.
    void stepBullets(int n = 1) {
        for (int i = 0; i < n; ++i) {
            e->playTime += 1.0 / 60;
            for (size_t k = 0; k < e->array_unit_bullet.size(); ++k)
                if (unit_bullet* b = e->array_unit_bullet[k].get(); b && b->object()->activeInHierarchy()) b->onFrame();
        }
    }
    // One frame of play for a hero.
    void stepHero(unit_hero* h, int n = 1) {
        for (int i = 0; i < n; ++i) {
            e->playTime += 1.0 / 60;
            h->onUpdate();
        }
    }
    static std::string spriteOf(const rt::SpriteRenderer* r) { return r && r->sprite ? r->sprite->name : std::string(); }
    static double hp(const unit* u) { return u->currentHP.storedInt; }

    Qwerty* q = nullptr;
    unit_hero* wall = nullptr;
    unit_hero* ted = nullptr;
};

}  // namespace gtest_battle
