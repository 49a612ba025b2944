// The kind table and the set-up of a new enemy: stats scaled from the stage's enemy hit
// points, guardian modifiers, gold, looks, overlays and the lane on the right edge.
#include <set>

#include "battle/EnemyKinds.h"
#include "battle/enemy_fixture.h"
#include "data/ResourceManager.h"
#include "runtime/core/Log.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"

namespace {

using gtest_enemy::EnemyField;
using E = unit_enemy;

struct KindCase {
    int kind;
    double hp, maxHp, attack, defence, drop;
    int range;
    float interval, moveSpeed;
    bool boss;
};

// On a base of 1000 enemy hit points, no guardians. Products are floored single-precision
// factors: 1.55 x 1000 is 1549, 0.08 x 1000 is 79.
const KindCase kindCases[] = {
    {E::enemy_ZombieAssassin, 600, 1000, 250, 0, 55, 40, 1.5f, 0.4f, false},
    {E::enemy_ZombieTank, 14000, 14000, 1000, 0, 1261, 30, 4.5f, 0.1f, true},
    {E::enemy_ZombieRich, 1000, 1000, 150, 0, 9100, 35, 4.5f, 0.25f, false},
    {E::enemy_ZombieTankWarrior, 14000, 14000, 1000, 300, 1261, 30, 8, 0.07f, true},
    {E::enemy_zombieEnhancer, 13500, 13500, 800, 0, 1216, 30, 4, 0.02f, true},
    {E::enemy_zombieBox, 1000, 1000, 150, 100, 91, 35, 2.5f, 0.15f, false},
    {E::enemy_zombieSnowTank, 15000, 15000, 200, 10, 1351, 30, 4.5f, 0.15f, true},
    {E::enemy_bomberman, 20000, 20000, 1549, 0, 1801, 150, 1.9f, 0.15f, true},
    {E::enemy_zombieCops, 1000, 1000, 100, 3, 91, 105, 3, 0.14f, false},
    {E::enemy_zombieShield, 3000, 1000, 0, 50, 271, 40, 99999, 0.4f, false},
    {E::enemy_kingHook, 14000, 14000, 1000, 0, 1261, 140, 999, 0.12f, true},
    {E::enemy_summonerMage, 4000, 1000, 79, 0, 361, 205, 6, 0.11f, false},
};

class EnemyKinds : public EnemyField {};

TEST_F(EnemyKinds, TheTableHoldsEveryKindInOrder) {
    const auto& rows = enemy_kinds::table();
    ASSERT_EQ(rows.size(), 93u);
    for (int k = 1; k <= 93; ++k) EXPECT_EQ(enemy_kinds::find(k)->kind, k);
    EXPECT_EQ(enemy_kinds::find(0), nullptr);
    EXPECT_EQ(enemy_kinds::find(94), nullptr);
}

TEST_F(EnemyKinds, SetUpScalesTheBaseHitPointsByTheRow) {
    field(1, 1000);
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(c.kind);
        unit_enemy* en = e->spawnEnemy(c.kind);
        EXPECT_EQ(en->currentHP.storedInt, c.hp);
        EXPECT_EQ(en->maxHP.storedInt, c.maxHp);
        EXPECT_EQ(en->attack.storedInt, c.attack);
        EXPECT_EQ(en->defense.storedInt, c.defence);
        EXPECT_EQ(en->drop.storedInt, c.drop);
        EXPECT_EQ(en->range, c.range);
        EXPECT_FLOAT_EQ(en->speed, c.interval);
        EXPECT_FLOAT_EQ(en->moveSpeed, c.moveSpeed);
        EXPECT_EQ(en->isBoss, c.boss);
        EXPECT_TRUE(en->isEnemy);
        EXPECT_EQ(en->level, 1);
        EXPECT_EQ(en->object()->name(), en->nama);
    }
    // Abilities that the row names.
    EXPECT_EQ(e->spawnEnemy(E::enemy_professor)->shieldCharges, 2);
    EXPECT_EQ(e->spawnEnemy(E::enemy_mechaBoss)->shieldCharges, 25);
    unit_enemy* rattle = e->spawnEnemy(E::enemy_Zombiecreeper_2);
    EXPECT_EQ(rattle->deathrattleKind, E::enemy_Zombiecreeper_2_rattle);
    EXPECT_EQ(rattle->deathrattleCount, 2);
    unit_enemy* jumper = e->spawnEnemy(E::enemy_jumper);
    EXPECT_TRUE(jumper->jumps);
    EXPECT_GE(jumper->jumpTimer, 120);
    EXPECT_LE(jumper->jumpTimer, 299);
    EXPECT_EQ(e->spawnEnemy(E::enemy_supertank)->pullFramesLeft, 999);
    EXPECT_FLOAT_EQ(e->spawnEnemy(E::enemy_zombieCar)->carDamageFactor, 0.5f);
    EXPECT_EQ(e->spawnEnemy(E::enemy_zombieBossBerserk)->growthMax, 10);
    unit_enemy* angel = e->spawnEnemy(E::enemy_demonangel_rattle);
    EXPECT_EQ(angel->lifeFrames, 360);
    EXPECT_FALSE(angel->canDropCard);
    EXPECT_FALSE(angel->canDropToken);
}

// A non-boss that enters above its maximum keeps the extra only through its first hit; a
// boss, whose maximum carries the same factor, just loses the hit.
TEST_F(EnemyKinds, TheFirstHitBringsAnOverfullKindDownToItsMaximum) {
    field(1, 1000);
    struct Row {
        int kind;
        double hit, after;
    };
    for (Row r : {Row{E::enemy_zombieShield, 150, 1000},   // 3000 of 1000, defence 50: 100 gets through
                  Row{E::enemy_summonerMage, 2999, 1000},  // 4000 - 2999 = 1001, still above 1000
                  Row{E::enemy_summonerMage, 3001, 999},   // below the maximum: a plain hit
                  Row{E::enemy_ZombieTank, 150, 13850}}) { // boss: 14000 of 14000
        SCOPED_TRACE(r.kind);
        unit_enemy* en = e->spawnEnemy(r.kind);
        big_int_tamsu hit(r.hit);
        en->takeDamage(hit, nullptr);
        EXPECT_EQ(en->currentHP.storedInt, r.after);
        big_int_tamsu again(r.hit);
        en->takeDamage(again, nullptr);
        EXPECT_LT(en->currentHP.storedInt, r.after);  // the second hit takes from the maximum
    }
}

TEST_F(EnemyKinds, GuardiansChangeSpeedGoldAndHitPoints) {
    own(Qwerty::guardian_Nergal, 5);
    own(Qwerty::guardian_Plutus, 4);
    own(Qwerty::guardian_Celsius, 10);
    field(1, 1000);
    // Nergal's 0.89999998 takes 1000 to 899 in both fields; the gold still comes from 1000.
    unit_enemy* plain = e->spawnEnemy(E::enemy_ZombieNormal);
    EXPECT_EQ(plain->currentHP.storedInt, 899);
    EXPECT_EQ(plain->maxHP.storedInt, 899);
    EXPECT_EQ(plain->drop.storedInt, 109);  // 91 x 1.2, floored
    // Plutus before the rich zombie's factor.
    EXPECT_EQ(e->spawnEnemy(E::enemy_ZombieRich)->drop.storedInt, 10900);
    EXPECT_FLOAT_EQ(plain->moveSpeed, 0.25f * 0.7f);
}

TEST_F(EnemyKinds, TheLittleBruteDrawsOneHitPointFactorForBothFields) {
    field(1, 1000);
    for (int i = 0; i < 20; ++i) {
        unit_enemy* en = e->spawnEnemy(E::enemy_zombieTankMini);
        EXPECT_EQ(en->currentHP.storedInt, en->maxHP.storedInt);
        EXPECT_GE(en->maxHP.storedInt, 4000);
        EXPECT_LE(en->maxHP.storedInt, 5500);
        EXPECT_GE(en->moveSpeed, 0.1f);
        EXPECT_LE(en->moveSpeed, 0.3f);
    }
}

// Layout height of an enemy from its world position.
float layoutY(const unit* u) {
    rt::Vec2 k = SceneTools::layoutFactors();
    return (2.845f - u->transform().position().y / k.y) * 100;
}

TEST_F(EnemyKinds, TheLaneDependsOnTheShootersOnTheField) {
    field();
    auto lanes = [&] {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            unit_enemy* en = e->spawnEnemy(E::enemy_worker);
            float y = layoutY(en);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            // Just right of the layout.
            EXPECT_NEAR(SceneTools::layoutToWorld(350, 0, 0).x, en->transform().position().x, 1e-4);
        }
        return std::pair{lo, hi};
    };
    ASSERT_EQ(unit_enemy::countShooters(), 1);  // a new game: Ted
    auto [lo1, hi1] = lanes();
    EXPECT_GE(lo1, 108 - 0.01f);
    EXPECT_LE(hi1, 121 + 0.01f);
    for (int i = 2; i <= 4; ++i) hero(i)->isUnlocked = true;
    auto [lo4, hi4] = lanes();
    EXPECT_GE(lo4, 108 - 0.01f);
    EXPECT_LE(hi4, 228 + 0.01f);
    EXPECT_GT(hi4, 199);
}

// Every kind can be spawned and shows its look: both walking frames and the attack frame
// exist, thrown-out and after-strike looks too, overlays where the kind carries one.
TEST_F(EnemyKinds, EveryKindSpawnsWithItsSpritesAndOverlays) {
    field();
    ResourceManager* rm = e->resourceManager;
    ASSERT_NE(rm, nullptr);
    std::set<std::string> variantLooks;
    rt::Log::clear();
    for (int k = 1; k <= 93; ++k) {
        SCOPED_TRACE(k);
        unit_enemy* en = e->spawnEnemy(k);
        ASSERT_NE(en->bodySprite, nullptr);
        EXPECT_NE(en->bodySprite->sprite, nullptr);
        for (auto suffix : {strings::enemyWalkSuffix1, strings::enemyWalkSuffix2, strings::enemyAttackSuffix})
            EXPECT_NE(rm->findEnemySprite(en->images + std::string(suffix)), nullptr);
        if (en->throwsLeft >= 1) {
            for (auto look : {strings::enemyFirstThrowSuffix, strings::enemyLastThrowSuffix})
                EXPECT_NE(rm->findEnemySprite(en->images + std::string(look) + std::string(strings::enemyWalkSuffix1)), nullptr);
        }
        if (en->cursesOnce || en->firstStrikeIgnoresWall) {
            EXPECT_NE(rm->findEnemySprite(en->images + std::string(strings::enemyAfterStrikeSuffix)), nullptr);
        }
        bool carries = en->carriesBox || en->ridesCar || en->shieldCharges >= 1;
        EXPECT_EQ(en->overlaySprite != nullptr, carries);
        if (carries) {
            EXPECT_NE(en->overlaySprite->sprite, nullptr);
            EXPECT_EQ(en->overlaySprite->object()->parent(), en->object());
        }
        EXPECT_EQ(en->baseImages, en->images);
        EXPECT_FLOAT_EQ(en->bodySprite->color.a, en->abilityWindwalk >= 1 ? 0.6f : 1.0f);
        if (k == E::enemy_ZombieNormal || k == E::enemy_zombieBox || k == E::enemy_zombieCar) {
            EXPECT_EQ(en->images.rfind(strings::enemyVariantPrefix, 0), 0u);
            int n = std::stoi(en->images.substr(strings::enemyVariantPrefix.size()));
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 15);
        }
    }
    EXPECT_EQ(rt::Log::errorCount(), 0u);
    for (int i = 0; i < 200; ++i) variantLooks.insert(e->spawnEnemy(E::enemy_ZombieNormal)->images);
    EXPECT_EQ(variantLooks.size(), 15u);
    // Kinds that share a look.
    EXPECT_EQ(e->spawnEnemy(E::enemy_ZombieTank)->images, e->spawnEnemy(E::enemy_zombieTankBox)->images);
    EXPECT_EQ(e->spawnEnemy(E::enemy_ZombieTank)->images, e->spawnEnemy(E::enemy_zombieTankCar)->images);
}

}  // namespace
