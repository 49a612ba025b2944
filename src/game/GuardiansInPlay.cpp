// Guardians that act by themselves during play: Kleptomania pays gold every 300 frames,
// Commander heals the Wall every 950 frames and Virtue drops a bolt on an enemy every 180.
#include "battle/unit_bullet.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "strings/Data.h"

void engine::tickKleptomania() {
    // Runs before this frame's count advances: the first unpaused frame pays too.
    if (frameCount % 300 != 0) return;
    Qwerty& q = *Qwerty::getCurrent();
    int level = q.getGuardianLevel(Qwerty::guardian_Kleptomania);
    if (level <= 0) return;
    big_int_tamsu gold = q.userEnemyHP;
    gold.multiplyFloor(0.083f);
    gold.multiplyFloor(static_cast<float>(level));
    q.addGold(gold);
    refreshHud();
}

void engine::tickCommanderHeal() {
    if (frameCount % 950 != 0) return;
    Qwerty& q = *Qwerty::getCurrent();
    int level = q.getGuardianLevel(Qwerty::guardian_Commander);
    if (level <= 0) return;
    unit_hero* wall = q.findHero(strings::heroNameWall);
    if (!wall || wall->isDead) return;
    big_int_tamsu max = wall->getMaxHp();
    if (!(wall->currentHP.storedInt < max.storedInt)) return;
    big_int_tamsu heal = max;
    heal.multiplyFloor(static_cast<float>(level) * 0.01f);
    if (heal.storedInt <= 0) heal = big_int_tamsu::fromText(strings::oneAmount);
    big_int_tamsu amount(-heal.storedInt);
    wall->takeDamage(amount, wall);
}

big_int_tamsu engine::virtueBoltDamage(int level) {
    Qwerty& q = *Qwerty::getCurrent();
    big_int_tamsu total;
    for (const auto& ref : q.userHeroes) {
        unit_hero* h = ref.get();
        if (!h || !h->isUnlocked) continue;
        big_int_tamsu shot = h->getShotDamage();
        // A unit with no attack interval has no damage per second to lend.
        if (shot.storedInt <= 0 || !(h->speed > 0)) continue;
        shot.divideFloor(h->speed);
        total.add(shot);
    }
    total.multiplyFloor(0.05f * static_cast<float>(level) + 0.1f);
    return total;
}

void engine::tickVirtueShot() {
    if (frameCount % 180 != 0) return;
    Qwerty& q = *Qwerty::getCurrent();
    int level = q.getGuardianLevel(Qwerty::guardian_Virtue);
    if (level <= 0 || countEnemies <= 0) return;
    big_int_tamsu damage = virtueBoltDamage(level);
    unit_enemy* target = nullptr;
    for (unit_enemy* e : arrayActiveEnemy) {
        if (!e) continue;
        bool mayTake = !target || rt::Random::range(0, 9999) < 5000;
        bool eligible = e->object()->transform().localPosition().x <= 0.91f && !e->isDead &&
                        e->abilityWindwalk <= 0 && e->abilityInvulnerable <= 0;
        if (mayTake && eligible) target = e;
    }
    if (!target) return;
    rt::Object* o = rt::scene().createObject("unit_bullet");
    auto* bolt = o->addComponent<unit_bullet>();
    bolt->launchVirtueBolt(target, damage);
}
