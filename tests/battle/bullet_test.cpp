// Hero bullets: flight and its end, one enemy per frame, pierce, bounce, splash, freeze,
// instant kill and gold steal.
#include "battle/hero_combat_fixture.h"

#include "strings/Art.h"
#include "strings/Heroes.h"
#include "strings/Ui.h"
#include "support/seeded_draws.h"

namespace {

using gtest_battle::HeroFight;
using B = unit_bullet::BulletTypeEnum;

class BulletTest : public HeroFight {
protected:
    // A bullet of that kind from Ted at the target, with every chance at 0 unless a test
    // sets one, and a round attack.
    unit_bullet* shoot(unit_enemy* target, B kind = unit_bullet::bullet_normal, double attack = 1000) {
        unit_bullet* b = e->getPooledBullet();
        b->launch(ted, target, kind);
        b->criticalChance = b->teleportChance = b->explosionChance = b->pierceChance = 0;
        b->attack = big_int_tamsu(attack);
        return b;
    }
    // Frames until the bullet is done (at most `limit`).
    int framesUntilDone(unit_bullet* b, int limit = 2000) {
        int n = 0;
        while (!b->isDone && n < limit) {
            stepBullets();
            ++n;
        }
        return n;
    }
    void setGuardian(Qwerty::Guardians g, int level) {
        q->userGuardianList[0] = g;
        q->userGuardianLevel[0] = level;
    }
    static double lost(const unit_enemy* en) { return 1e9 - hp(en); }
    // Drops on objects of their own: the gold that daggers stole (enemies' loot is pooled).
    std::vector<DropItem*> stolenDrops() const {
        std::vector<DropItem*> out;
        for (DropItem* d : scene->findComponents<DropItem>()) {
            bool pooled = false;
            for (auto& m : e->array_drop_item) pooled = pooled || m.get() == d;
            if (!pooled) out.push_back(d);
        }
        return out;
    }
};

TEST_F(BulletTest, AShotFliesTwiceTheTargetsDistanceOrUntilItsFramesRunOut) {
    const rt::Vec3 p = ted->transform().localPosition();
    // Fast bullet: reaches its aim point, twice as far as the target, well within its frames.
    unit_enemy* near = enemyAhead(ted, 1.0f);
    unit_bullet* b = shoot(near);
    near->abilityInvulnerable = 1;  // the bullet passes it
    EXPECT_EQ(b->transform().localPosition(), (rt::Vec3{p.x + 0.17f, p.y + 0.02f, 20}));
    EXPECT_NEAR(b->aimPos.x, p.x + 2.0f, 1e-5);
    EXPECT_NEAR(b->aimPos.y, p.y, 1e-5);
    EXPECT_EQ(b->lifetimeFrames, 42);  // range 170 / 4
    // 0.83 units at 4 units a second: 12.5 frames.
    EXPECT_EQ(framesUntilDone(b), 13);
    EXPECT_FALSE(b->object()->activeSelf());
    EXPECT_NEAR(b->transform().localPosition().x, p.x + 2.0f, 1e-4);
    EXPECT_EQ(b->bulletSprite->color.a, 0.f);

    // The slow pumpkin against a target near the end of the lantern's range: its 45 frames
    // (range 180 / 4) end before it gets there.
    equip(ted, unit_hero::weapon_2_jackOLantern);
    unit_enemy* far = enemyAhead(ted, 1.78f);
    unit_bullet* slow = shoot(far, unit_bullet::bullet_pumpkin);
    far->abilityInvulnerable = 1;
    EXPECT_EQ(framesUntilDone(slow), 45);
    EXPECT_LT(slow->transform().localPosition().x, p.x + 1.78f);
    EXPECT_NE(slow->transform().localRotation(), 0.f);  // it spun on the way
}

TEST_F(BulletTest, OneEnemyAFrameAndPierceOnce) {
    setGuardian(Qwerty::guardian_Twice, 2);
    unit_enemy* a = enemyAhead(ted, 0.6f);
    unit_enemy* b2 = enemyAhead(ted, 0.6f);
    b2->transform().setLocalPosition(b2->transform().localPosition() + rt::Vec3{0, 0.1f, 0});
    unit_bullet* b = shoot(a);
    b->pierceChance = 100;
    int frames = 0;
    while (lost(a) == 0 && frames < 100) {
        stepBullets();
        ++frames;
    }
    // Both were inside the hit radius this frame: only the lower slot was hit.
    EXPECT_EQ(lost(a), 1000);
    EXPECT_EQ(lost(b2), 0);
    EXPECT_FALSE(b->isFading);
    EXPECT_EQ(b->pierceChance, 0);
    EXPECT_EQ(b->attack.storedInt, 1100);  // Twice level 2: 10 % more after the pierce
    stepBullets();
    EXPECT_EQ(lost(b2), 1100);
    EXPECT_TRUE(b->isFading);  // pierced once only
    EXPECT_EQ(spriteOf(b->bulletSprite), "bullet_normal_hit");
    stepBullets(30);
    EXPECT_EQ(lost(a), 1000);  // never hit again
    EXPECT_TRUE(b->isDone);
}

TEST_F(BulletTest, APiercedBulletDoesNotHitTheSameEnemyAgain) {
    unit_enemy* a = enemyAhead(ted, 0.5f);
    unit_bullet* b = shoot(a);
    b->pierceChance = 100;
    framesUntilDone(b);
    EXPECT_EQ(lost(a), 1000);
}

TEST_F(BulletTest, BatBouncesToTheNearestUntilFourHits) {
    equip(ted, unit_hero::weapon_2_batStaff);
    unit_enemy* a = enemyAhead(ted, 0.5f, 1e9);
    a->currentHP = big_int_tamsu(1500);
    unit_enemy* c = enemyAhead(ted, 0.9f);
    unit_bullet* b = shoot(a, unit_bullet::bullet_bat);
    EXPECT_EQ(b->bouncesLeft, 3);
    std::vector<int> hitFrames;
    double before = hp(a) + hp(c);
    for (int f = 1; f <= 400 && !b->isDone; ++f) {
        stepBullets();
        if (hp(a) + hp(c) != before) {
            hitFrames.push_back(f);
            before = hp(a) + hp(c);
        }
    }
    // Two hits kill the first enemy (it was nearest again after the first bounce), the last
    // two go to the next one.
    EXPECT_TRUE(a->isDead);
    EXPECT_EQ(lost(c), 2000);
    ASSERT_EQ(hitFrames.size(), 4u);
    for (size_t i = 1; i < 4; ++i) EXPECT_GE(hitFrames[i] - hitFrames[i - 1], 51);
    EXPECT_TRUE(b->isDone);
    EXPECT_EQ(b->bouncesLeft, 0);
}

TEST_F(BulletTest, ABatWithNoEnemyLeftFades) {
    unit_enemy* a = enemyAhead(ted, 0.5f);
    unit_bullet* b = shoot(a, unit_bullet::bullet_bat);
    a->isDead = true;
    stepBullets();
    EXPECT_TRUE(b->isFading);
    EXPECT_EQ(framesUntilDone(b), 20);
}

TEST_F(BulletTest, ExplosionSplashesNeighboursAndKnocksBackSplashedBosses) {
    q->opt_particle = true;
    unit_enemy* a = enemyAhead(ted, 0.6f);
    a->isBoss = true;
    const rt::Vec3 at = a->transform().localPosition();
    unit_enemy* nearBoss = enemyAt(at.x + 0.2f, at.y + 0.1f);
    nearBoss->isBoss = true;
    unit_enemy* farOne = enemyAt(at.x + 0.4f, at.y);
    unit_bullet* b = shoot(a);
    b->explosionChance = 100;
    b->criticalChance = 100;
    b->teleportChance = 100;
    framesUntilDone(b);
    EXPECT_EQ(lost(a), 3000);         // the critical factor 3
    EXPECT_EQ(lost(nearBoss), 3000);  // the splash carries it
    EXPECT_EQ(lost(farOne), 0);
    EXPECT_EQ(a->_teleportState, 0);  // a boss hit directly is never knocked back
    EXPECT_EQ(nearBoss->_teleportState, 1);
    EXPECT_NE(find("fx_explosion"), nullptr);

    // With particles off the splash still lands.
    q->opt_particle = false;
    unit_bullet* again = shoot(a);
    again->explosionChance = 100;
    framesUntilDone(again);
    EXPECT_EQ(lost(nearBoss), 4000);
}

// The knock-back roll (the second of the hit's four rolls, 0-99) must be below the chance, for
// the enemy hit and for every enemy of the splash alike.
TEST_F(BulletTest, KnockBackRollMustBeBelowTheChanceInTheSplashToo) {
    struct Case {
        int roll;
        int hop;
    };
    for (Case c : {Case{29, 1}, Case{30, 0}, Case{0, 1}}) {
        unit_enemy* a = enemyAhead(ted, 0.6f);
        const rt::Vec3 at = a->transform().localPosition();
        unit_enemy* beside = enemyAt(at.x + 0.2f, at.y + 0.1f);
        unit_bullet* b = shoot(a);
        b->teleportChance = 30;
        b->explosionChance = 100;
        b->transform().setLocalPosition(at);  // where it meets the enemy
        gtest_support::seedFor([&] {
            rt::Random::range(0, 99);
            return rt::Random::range(0, 99) == c.roll;
        });
        b->hitEnemy(a);
        EXPECT_EQ(a->_teleportState, c.hop) << "roll " << c.roll;
        EXPECT_EQ(beside->_teleportState, c.hop) << "roll " << c.roll;
        EXPECT_EQ(lost(beside), 1000) << "roll " << c.roll;
        for (unit_enemy* en : {a, beside}) {
            en->isRemoved = true;
            en->object()->setActive(false);
        }
        b->object()->setActive(false);
    }
}

// A kind outside the table flies as a plain shot, with the plain shot's pictures.
TEST_F(BulletTest, AnUnknownKindFliesAsAPlainShot) {
    unit_enemy* a = enemyAhead(ted, 0.6f);
    for (int kind : {-1, 99}) {
        unit_bullet* b = shoot(a, static_cast<B>(kind));
        EXPECT_EQ(b->hitSpriteName, strings::heroBulletHitSprites[unit_bullet::bullet_normal]) << kind;
        EXPECT_FLOAT_EQ(b->flightSpeed, 4) << kind;
        EXPECT_FALSE(b->bulletSprite->flipX) << kind;
        b->object()->setActive(false);
    }
}

TEST_F(BulletTest, IceFreezesSurvivorsOnly) {
    unit_enemy* tough = enemyAhead(ted, 0.6f);
    unit_bullet* b = shoot(tough, unit_bullet::bullet_mageIce);
    EXPECT_TRUE(b->freezes);
    EXPECT_TRUE(b->bulletSprite->flipX);
    framesUntilDone(b);
    EXPECT_EQ(tough->stunCountdown, 120);

    unit_enemy* weak = enemyAhead(ted, 0.5f, 500);
    unit_bullet* kill = shoot(weak, unit_bullet::bullet_mageIce);
    framesUntilDone(kill);
    EXPECT_TRUE(weak->isDead);
    EXPECT_EQ(weak->stunCountdown, 0);
}

TEST_F(BulletTest, InstantKillSparesBossesAndDealsNoDamage) {
    unit_enemy* a = enemyAhead(ted, 0.6f);
    unit_bullet* b = shoot(a, unit_bullet::bullet_magicGun);
    b->abilityInstantKill = true;
    framesUntilDone(b);
    EXPECT_TRUE(a->isDead);

    unit_enemy* boss = enemyAhead(ted, 0.5f);
    boss->isBoss = true;
    unit_bullet* c = shoot(boss, unit_bullet::bullet_magicGun);
    c->abilityInstantKill = true;
    framesUntilDone(c);
    EXPECT_FALSE(boss->isDead);
    EXPECT_EQ(lost(boss), 0);
}

TEST_F(BulletTest, MagicGunRollsOneEffect) {
    unit_enemy* a = enemyAhead(ted, 0.6f);
    int kills = 0, crits = 0, blasts = 0, knocks = 0, freezes = 0;
    for (int i = 0; i < 400; ++i) {
        unit_bullet* b = shoot(a, unit_bullet::bullet_magicGun);
        b->rollMagicGunEffect();
        kills += b->abilityInstantKill;
        crits += b->criticalChance == 100;
        blasts += b->explosionChance == 100;
        knocks += b->teleportChance == 100;
        freezes += b->freezes;
        EXPECT_EQ(b->abilityInstantKill + (b->criticalChance == 100) + (b->explosionChance == 100) +
                      (b->teleportChance == 100) + b->freezes,
                  1);
        b->object()->setActive(false);
    }
    // 6 of 90 rolls kill outright, 25 each crit, blast or knock back, 9 freeze.
    for (int n : {kills, crits, blasts, knocks, freezes}) EXPECT_GT(n, 0);
}

// The magic gun's roll of 0-89: up to 5 kills outright and empties the shooter's stored factor;
// otherwise the factor grows by half and 6-30 crit, 31-55 explode, 56-80 knock back, 81-89 freeze.
TEST_F(BulletTest, MagicGunEffectByRoll) {
    enum Effect { kill, crit, blast, knock, freeze };
    struct Case {
        int roll;
        Effect effect;
    };
    const Case cases[] = {{0, kill},   {5, kill},   {6, crit},    {30, crit},   {31, blast},
                          {55, blast}, {56, knock}, {80, knock}, {81, freeze}, {89, freeze}};
    unit_enemy* a = enemyAhead(ted, 0.6f);
    for (const Case& c : cases) {
        unit_bullet* b = shoot(a, unit_bullet::bullet_magicGun);
        ted->ability_store_death_magicGun = 2;
        gtest_support::seedFor([&] { return rt::Random::range(0, 89) == c.roll; });
        b->rollMagicGunEffect();
        EXPECT_EQ(b->abilityInstantKill, c.effect == kill) << c.roll;
        EXPECT_EQ(b->criticalChance, c.effect == crit ? 100 : 0) << c.roll;
        EXPECT_EQ(b->explosionChance, c.effect == blast ? 100 : 0) << c.roll;
        EXPECT_EQ(b->teleportChance, c.effect == knock ? 100 : 0) << c.roll;
        EXPECT_EQ(b->freezes, c.effect == freeze) << c.roll;
        EXPECT_FLOAT_EQ(ted->ability_store_death_magicGun, c.effect == kill ? 0 : 3) << c.roll;
        b->object()->setActive(false);
    }
}

TEST_F(BulletTest, ThiefDaggerStealsTenPercentOnEveryHit) {
    unit_enemy* a = enemyAhead(ted, 0.6f);
    unit_enemy* c = enemyAhead(ted, 0.9f);
    a->drop = big_int_tamsu(1000);
    c->drop = big_int_tamsu(1000);
    unit_bullet* b = shoot(a, unit_bullet::bullet_thiefDagger);
    b->pierceChance = 100;
    framesUntilDone(b);
    EXPECT_EQ(lost(a), 1000);
    EXPECT_EQ(lost(c), 1000);
    std::vector<DropItem*> stolen = stolenDrops();
    ASSERT_EQ(stolen.size(), 2u);
    for (DropItem* d : stolen) {
        EXPECT_EQ(d->dropType, DropItem::drop_gold);
        EXPECT_EQ(d->amount.storedInt, 100);  // the second hit, after the pierce, too
    }
    EXPECT_EQ(b->goldStealPercent, 10.f);

    // In the running game the stolen gold settles, flies to its counter by itself, is
    // credited and its object goes.
    const double gold = q->userGold.storedInt;
    rt::Ref<rt::Object> first(stolen[0]->object()), second(stolen[1]->object());
    for (int f = 0; f < 600 && (first || second); ++f) frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(q->userGold.storedInt, gold + 200);
}

TEST_F(BulletTest, ThiefDaggerStealsNothingFromBossesOrInChallenges) {
    unit_enemy* boss = enemyAhead(ted, 0.6f);
    boss->isBoss = true;
    boss->drop = big_int_tamsu(1000);
    framesUntilDone(shoot(boss, unit_bullet::bullet_thiefDagger));
    unit_enemy* other = enemyAhead(ted, 0.5f);
    other->drop = big_int_tamsu(1000);
    e->_gameChallengeActive = std::string(strings::ui::challengeKey1);
    framesUntilDone(shoot(other, unit_bullet::bullet_thiefDagger));
    EXPECT_EQ(lost(other), 1000);
    EXPECT_TRUE(stolenDrops().empty());
}

TEST_F(BulletTest, HellfireArrowsFallFromAboveAndHitWindwalkers) {
    unit_enemy* ghost = enemyAt(0.4f, 1.2f);
    ghost->abilityWindwalk = 1;
    int hits = 0;
    for (int i = 0; i < 30; ++i) {
        unit_bullet* arrow = e->getPooledBullet();
        arrow->launchHellfireArrow(ted);
        EXPECT_EQ(arrow->transform().localPosition().y, 3.33f);
        EXPECT_EQ(arrow->transform().localPosition().x, arrow->aimPos.x);
        EXPECT_GE(arrow->aimPos.x, -0.644f);
        EXPECT_LE(arrow->aimPos.x, 1.382f);
        EXPECT_GE(arrow->aimPos.y, 0.718f);
        EXPECT_LE(arrow->aimPos.y, 1.744f);
        arrow->criticalChance = arrow->explosionChance = arrow->pierceChance = arrow->teleportChance = 0;
        const double before = hp(ghost);
        framesUntilDone(arrow);
        hits += hp(ghost) < before;
    }
    // The arrows land at random within the field; some come down on the windwalker.
    EXPECT_GT(hits, 0);
}

TEST_F(BulletTest, BulletsWaitWhilePaused) {
    unit_enemy* a = enemyAhead(ted, 1.0f);
    unit_bullet* b = shoot(a);
    const rt::Vec3 start = b->transform().localPosition();
    e->isPaused = true;
    stepBullets(5);
    EXPECT_EQ(b->transform().localPosition(), start);
    EXPECT_EQ(b->lifetimeFrames, 42);
}

}  // namespace

namespace {

TEST_F(BulletTest, VirtueBoltFallsOntoItsEnemyAndIsDestroyedWhenDone) {
    unit_enemy* en = enemyAt(0.8f, 1.0f);
    en->abilityWindwalk = 1;  // the bolt meets windwalkers too
    rt::Object* o = scene->createObject("bolt");
    auto* bolt = o->addComponent<unit_bullet>();
    bolt->launchVirtueBolt(en, big_int_tamsu(500));
    EXPECT_EQ(bolt->transform().localPosition(), (rt::Vec3{0.8f, 3.33f, 20}));
    EXPECT_FALSE(bolt->shooter);
    for (int f = 0; f < 600 && !bolt->isDone; ++f) {
        e->playTime += 1.0 / 60;
        bolt->onFrame();
    }
    EXPECT_EQ(lost(en), 500);
    EXPECT_TRUE(o->isBeingDestroyed());
}

}  // namespace
