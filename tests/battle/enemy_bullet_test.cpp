// Enemy bullets on a small field: level shots at the Wall, stun shots past it, piercing,
// no second hit on one hero, dead heroes passed, pauses, and the end of a bullet's life.
#include <cmath>

#include "battle/enemy_fixture.h"

namespace {

using E = unit_enemy;
using B = unit_bullet_enemy;

class EnemyBullets : public gtest_enemy::EnemyField {
protected:
    void standard() {
        field();
        for (unit_hero* h : {wall(), ted()}) {
            h->maxHP = h->currentHP = big_int_tamsu(1e9);
            h->defense = big_int_tamsu(0);
        }
        put(wall(), -1, 1);
        put(ted(), -1.5f, 1.8f);
    }
    double lost(unit_hero* h) const { return 1e9 - h->currentHP.storedInt; }
    // A shooter that stays put and a bullet of its kind launched at the target.
    B* shoot(int kind, unit* target, float x, float y) {
        shooter = spawn(kind, x, y);
        shooter->stunCountdown = 100000;
        rt::Object* o = scene->createObject("bullet");
        auto* b = o->addComponent<B>();
        b->launch(shooter, target, static_cast<B::EnemyBulletTypeEnum>(unit_enemy::bulletKindOf(kind)));
        return b;
    }
    unit_enemy* shooter = nullptr;
};

TEST_F(EnemyBullets, AShotAtTheWallFliesLevelAndStopsAtItsLine) {
    standard();
    B* b = shoot(E::enemy_gunner, wall(), 0.0f, 1.7f);
    EXPECT_EQ(b->bulletType, B::bullet_bluelaser);
    float y = b->transform().position().y;
    int frames = until([&] { return lost(wall()) > 0; }, 200);
    ASSERT_GT(frames, 0);
    EXPECT_FLOAT_EQ(b->transform().position().y, y);
    // It hit at the wall's line, far above the wall itself.
    EXPECT_LE(std::fabs(b->transform().localPosition().x - local(wall()).x) * 100, 30.5f);
    EXPECT_EQ(lost(wall()), 119);  // 0.12 x 1000 in single precision, floored
    EXPECT_TRUE(b->isFading);
    EXPECT_EQ(lost(ted()), 0);
}

TEST_F(EnemyBullets, AStunShotPassesTheWallAndStunsWithoutDamage) {
    standard();
    put(ted(), -1.5f, 1);
    B* b = shoot(E::enemy_avatarStunner, ted(), 0.0f, 1);
    b->abilityStun = b->abilityIgnoreWall = true;
    ASSERT_GT(until([&] { return ted()->stunCountdown > 0; }, 200), 0);
    EXPECT_EQ(lost(ted()), 0);
    EXPECT_EQ(lost(wall()), 0);
}

TEST_F(EnemyBullets, APiercingShotHitsTwiceWithAFewPercentTheSecondTime) {
    standard();
    unit_hero* claire = hero(2);
    claire->activate();
    claire->isCursed = true;
    claire->maxHP = claire->currentHP = big_int_tamsu(1e9);
    claire->defense = big_int_tamsu(0);
    put(wall(), -30, 1);
    put(ted(), -0.5f, 1.2f);
    put(claire, -0.9f, 1.2f);
    B* b = shoot(E::enemy_fireMage, claire, 0.3f, 1.2f);
    b->abilityPierce = true;
    ASSERT_GT(until([&] { return lost(claire) > 0; }, 300), 0);
    EXPECT_EQ(lost(ted()), 400);
    EXPECT_EQ(lost(claire), 15);  // 4 % of 400 in single precision (15.9999996), floored
    EXPECT_TRUE(b->isFading);
}

TEST_F(EnemyBullets, ABulletNeverHitsTheSameHeroTwiceAndPassesTheDeadAndTheLocked) {
    standard();
    // Claire is still locked: her object is off the field wherever it stands.
    put(hero(2), -0.3f, 1.2f);
    hero(2)->maxHP = hero(2)->currentHP = big_int_tamsu(1000);
    put(ted(), -0.5f, 1.2f);
    B* b = shoot(E::enemy_toyman, wall(), 0.3f, 1.2f);
    ted()->currentHP = big_int_tamsu(0);
    ted()->isDead = true;
    ASSERT_GT(until([&] { return lost(wall()) > 0; }, 300), 0);
    EXPECT_EQ(b->lastHitHero.get(), wall());
    EXPECT_EQ(hero(2)->currentHP.storedInt, 1000);
    // A pierce that has hit the Wall does not hit it again on the next frames.
    b->isFading = false;
    b->abilityPierce = false;
    double once = lost(wall());
    frame(3);
    EXPECT_EQ(lost(wall()), once);
}

TEST_F(EnemyBullets, APausedBulletWaitsWhereItIs) {
    standard();
    B* b = shoot(E::enemy_witch, wall(), 0.8f, 1.5f);
    frame(10);
    rt::Vec3 at = b->transform().position();
    e->isPaused = true;
    frame(30);
    EXPECT_FLOAT_EQ(b->transform().position().x, at.x);
    e->isPaused = false;
    frame();
    EXPECT_LT(b->transform().position().x, at.x);
    EXPECT_LT(at.x - b->transform().position().x, 0.05f);
}

TEST_F(EnemyBullets, ABulletPastItsLifetimeAsksOnceForItsDestroy) {
    standard();
    put(wall(), -30, 1);  // out of reach of a slow ghost shot
    B* b = shoot(E::enemy_ghostMage, wall(), 1.5f, 1.5f);
    rt::Ref<rt::Object> o(b->object());
    frame(119);
    EXPECT_FALSE(b->isDone);
    frame();
    EXPECT_TRUE(b->isDone);
    EXPECT_TRUE(b->destroyRequested);
    EXPECT_FLOAT_EQ(b->spriteBullet->color.a, 0);
    int left = b->lifetimeFrames;
    frame(30);
    EXPECT_EQ(b->lifetimeFrames, left);  // a done bullet does nothing more
    b->destroyLater();                   // and a second request changes nothing
    frame(95);
    EXPECT_FALSE(o);
}

TEST_F(EnemyBullets, AShotLeavesPlayTwoSecondsAfterItIsDoneAndIsUsedAgain) {
    standard();
    unit_enemy* thrower = spawn(E::enemy_zombieThrower, 0.0f, 1.2f);
    frame();
    ASSERT_EQ(e->array_unit_bullet_enemy.size(), 1u);
    unit_bullet_enemy* shot = e->array_unit_bullet_enemy[0].get();
    ASSERT_GT(until([&] { return shot->isDone; }, 200), 0);
    frame(119);
    EXPECT_TRUE(shot->object()->activeSelf());
    frame();
    EXPECT_FALSE(shot->object()->activeSelf());
    // The thrower's next shot flies on the same object, as good as new.
    ASSERT_GT(until([&] { return shot->object()->activeSelf(); }, 400), 0);
    EXPECT_EQ(e->array_unit_bullet_enemy.size(), 1u);
    EXPECT_FALSE(shot->isDone);
    EXPECT_FALSE(shot->isFading);
    EXPECT_EQ(shot->lifetimeFrames, 120);
    EXPECT_FLOAT_EQ(shot->spriteBullet->color.a, 1);
    EXPECT_EQ(shot->shooter.get(), thrower);
}

// A shot that comes back from play starts as a new one: what a stun, piercing or spinning shot
// and its flight left behind is gone, so a plain shooter's next shot on that object neither
// stuns, passes the Wall nor pierces.
TEST_F(EnemyBullets, AReusedShotObjectStartsAsANewShot) {
    standard();
    unit_bullet_enemy* b = e->getPooledEnemyBullet();
    b->attack = big_int_tamsu(500);
    b->flightSpeed = 0.2f;
    b->hitRadius = 5;
    b->lifetimeFrames = 7;
    b->isDone = b->isFading = b->spins = true;
    b->abilityStun = b->abilityIgnoreWall = b->abilityPierce = true;
    b->fadeScale = 1.6f;
    b->lastHitHero = ted();
    b->transform().setLocalRotation(40);
    b->object()->setActive(false);  // retired
    ASSERT_EQ(e->getPooledEnemyBullet(), b);
    EXPECT_EQ(b->attack.storedInt, 0);
    EXPECT_FLOAT_EQ(b->flightSpeed, 1.2f);
    EXPECT_FLOAT_EQ(b->hitRadius, 30);
    EXPECT_EQ(b->lifetimeFrames, 0);
    EXPECT_FALSE(b->isDone);
    EXPECT_FALSE(b->isFading);
    EXPECT_FALSE(b->spins);
    EXPECT_FALSE(b->abilityStun);
    EXPECT_FALSE(b->abilityIgnoreWall);
    EXPECT_FALSE(b->abilityPierce);
    EXPECT_FLOAT_EQ(b->fadeScale, 1);
    EXPECT_FALSE(b->lastHitHero);
    EXPECT_FLOAT_EQ(b->transform().localRotation(), 0);
    // Done again, it leaves play two seconds later, as the first shot on it did.
    b->isDone = true;
    b->destroyLater();
    frame(119);
    EXPECT_TRUE(b->object()->activeSelf());
    frame();
    EXPECT_FALSE(b->object()->activeSelf());
}

}  // namespace
