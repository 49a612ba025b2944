// Heroes: set-up, the weapon table and level factor, level-ups and the stats refresh.
#include "data/save_fixture.h"
#include "runtime/core/Register.h"
#include "runtime/resources/Resources.h"
#include "strings/Art.h"
#include "strings/Data.h"

namespace {

// Drives heroes taken from the current save through equipWeapon, levelUp and refreshStats, and
// reads the resulting fields back, with no battle running. A test sets the level and the weapon
// slot by hand, then makes the call that derives stats from them. Expected hit points and damage
// are a weapon's base value times the level factor, so the factor test underpins the numbers in
// the others.
class HeroTest : public SaveStateTest {
protected:
    void SetUp() override {
        SaveStateTest::SetUp();
        // Must follow the base SetUp, as the heroes are reached through the current save. The
        // pointers are borrowed from userHeroes; the fixture frees nothing.
        q = Qwerty::getCurrent();
        // Level-ups then add no effect object, so tests that level a hero need no assets.
        q->opt_particle = false;
        wall = q->userHeroes[0].get();
        ted = q->userHeroes[1].get();
    }
    // Puts the weapon into weapon slot `slot` and equips it.
    void equip(unit_hero* h, unit_hero::Weapons w, int slot = 0) {
        // The slot is filled first because equipWeapon takes only an index and finds the weapon
        // through it. With the default slot 0, each call overwrites the weapon of the call before.
        q->userWeapons[slot] = w;
        h->equipWeapon(slot);
    }
    Qwerty* q = nullptr;
    unit_hero* wall = nullptr;
    unit_hero* ted = nullptr;
};

TEST_F(HeroTest, SetUpOfTheFive) {
    struct Row { int slot; std::string_view name; bool unlocked; rt::Vec3 pos; };
    const Row rows[] = {{0, strings::heroNameWall, true, {59, 171, 15}},
                        {1, strings::heroNameTed, true, {38, 114, 14}},
                        {2, strings::heroNameClaire, false, {28, 150, 13}},
                        {3, strings::heroNameSmith, false, {20, 188, 12}},
                        {4, strings::heroNameLeon, false, {52, 204, 11}}};
    for (const auto& r : rows) {
        unit_hero* h = q->userHeroes[r.slot].get();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->nama, r.name);
        EXPECT_EQ(h->images, r.name);
        EXPECT_EQ(h->level, 1);
        // -1 stands for no weapon slot; a rejected index leads back to the same value.
        EXPECT_EQ(h->heroWeaponIndex, -1);
        EXPECT_EQ(h->isUnlocked, r.unlocked);
        EXPECT_EQ(h->object()->activeSelf(), r.unlocked);
        EXPECT_EQ(h->spritePosition, r.pos);
        EXPECT_EQ(h->defaultSpritePosition, r.pos);
        EXPECT_EQ(h->isWall, r.slot == 0);
        EXPECT_EQ(h->object()->name(), h->fullName);
        EXPECT_FALSE(h->fullName.empty());
        EXPECT_EQ(h->levelup_cost.storedInt, big_int_tamsu::fromText(strings::startingLevelUpCost).storedInt);
    }
}

TEST_F(HeroTest, LevelFactorSteps) {
    // The gain per level rises at 50, 100, 200 and 300: one, then two, three, four and five. Level
    // 99 gives 50 + 49 x 2 = 148, and level 1000 gives 850 + 700 x 5 = 4350. Level 429496859 gives
    // 2147483645; one more level would pass the int maximum, so the result stays at 2147483647
    // from there on.
    const std::pair<int, int> g[] = {{1, 1},     {49, 49},   {50, 50},   {99, 148}, {100, 150},
                                     {199, 447}, {200, 450}, {299, 846}, {300, 850}, {1000, 4350},
                                     {429496859, 2147483645}, {429496860, 2147483647}, {2147483647, 2147483647}};
    for (auto [level, factor] : g) EXPECT_EQ(unit_hero::levelFactor(level), factor) << level;
}

TEST_F(HeroTest, WeaponTableAtLevels) {
    struct Case {
        unit_hero::Weapons w;
        int level;
        double attack, defense, hp;
        int range, crit, knock, expl, pierce;
    };
    // Attack and hit points scale with the level factor: the old pistol at level 60 has factor 50
    // + 10 x 2 = 70, hence 13 x 70 = 910 and 5 x 70 = 350. Range does not scale, and the critical
    // chance moves far more slowly, from 5 to 8 over the same levels.
    const Case cases[] = {
        {unit_hero::weapon_1_oldPistol, 1, 13, 0, 5, 170, 5, 0, 0, 0},
        {unit_hero::weapon_1_oldPistol, 60, 910, 0, 350, 170, 8, 0, 0, 0},
        {unit_hero::weapon_1_SMG, 50, 450, 0, 250, 185, 4, 3, 0, 0},
        {unit_hero::weapon_1_shortKnife, 100, 2400, 0, 2250, 80, 0, 8, 8, 6},
        {unit_hero::weapon_2_jackOLantern, 1, 24, 0, 30, 180, 0, 0, 100, 0},
        {unit_hero::weapon_4_bullpup, 100, 28350, 0, 22500, 185, 14, 14, 0, 0},
        {unit_hero::weapon_7_terraBlade, 300, 4335000, 0, 2975000, 90, 0, 70, 109, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " L" << c.level);
        // The level is set before equipping, since equipWeapon works out the stats from the level
        // the hero has at that moment.
        ted->level = c.level;
        equip(ted, c.w);
        EXPECT_EQ(ted->attack.storedInt, c.attack);
        EXPECT_EQ(ted->defense.storedInt, c.defense);
        EXPECT_EQ(ted->maxHP.storedInt, c.hp);
        EXPECT_EQ(ted->currentHP.storedInt, c.hp);  // full: no bonus on the hit points here
        EXPECT_EQ(ted->range, c.range);
        EXPECT_EQ(ted->criticalChance, c.crit);
        EXPECT_EQ(ted->teleportChance, c.knock);
        EXPECT_EQ(ted->explosionChance, c.expl);
        EXPECT_EQ(ted->pierceChance, c.pierce);
        EXPECT_EQ(ted->heroWeaponIndex, 0);
    }
}

TEST_F(HeroTest, WallWeapons) {
    equip(wall, unit_hero::weapon_1_wallWood);
    EXPECT_EQ(wall->defense.storedInt, 5);
    EXPECT_EQ(wall->maxHP.storedInt, 100);
    EXPECT_EQ(wall->attack.storedInt, 0);
    EXPECT_EQ(wall->images, strings::heroNameWall);
    equip(wall, unit_hero::weapon_4_spikeWall);
    EXPECT_EQ(wall->attack.storedInt, 250);
    EXPECT_EQ(wall->range, 55);
    EXPECT_FLOAT_EQ(wall->speed, 0.7f);
    // The wall shows its weapon through its own body image, which is why its weapon sprite key
    // stays empty.
    EXPECT_EQ(wall->images, strings::wallImageByWeapon[unit_hero::weapon_4_spikeWall]);
    EXPECT_TRUE(wall->imageWeapons.empty());
}

TEST_F(HeroTest, SpriteKeysAndBursts) {
    equip(ted, unit_hero::weapon_1_oldPistol);
    const std::string pistol = ted->imageWeapons;
    EXPECT_EQ(pistol, strings::weaponSpriteKeys[unit_hero::weapon_1_oldPistol]);
    equip(ted, unit_hero::weapon_1_shortKnife);
    EXPECT_EQ(ted->imageWeapons, pistol);  // the knife keeps the previous look
    equip(ted, unit_hero::weapon_4_battleShotgun);
    // Two weapons may share one sprite key: the battle shotgun is drawn as the pump shotgun.
    EXPECT_EQ(ted->imageWeapons, strings::weaponSpriteKeys[unit_hero::weapon_1_pumpShotgun]);
    equip(ted, unit_hero::weapon_3_shuriken);
    EXPECT_TRUE(ted->abilityShuriken);
    EXPECT_EQ(ted->countAbilityShuriken, 6);
    equip(ted, unit_hero::weapon_1_oldPistol);
    // Equipping a weapon without bursts has to clear the flag, or the shuriken's burst would carry
    // over to the pistol.
    EXPECT_FALSE(ted->abilityShuriken);
}

TEST_F(HeroTest, EmptyOrMissingWeaponSlotGivesTheBarePreset) {
    ted->level = 60;
    equip(ted, unit_hero::weapon_1_oldPistol, 0);
    q->userWeapons[1] = unit_hero::weapon_0_none;
    ted->equipWeapon(1);
    EXPECT_EQ(ted->attack.storedInt, 0);
    // The bare preset is 0 attack and 1 defense and 1 hit point times the level factor, which is
    // 70 at level 60.
    EXPECT_EQ(ted->defense.storedInt, 70);
    EXPECT_EQ(ted->maxHP.storedInt, 70);
    EXPECT_EQ(ted->range, 170);  // range, interval and chances stay
    EXPECT_FLOAT_EQ(ted->speed, 0.9f);
    EXPECT_EQ(ted->criticalChance, 8);
    // An empty slot inside the list is still remembered as the hero's slot, unlike an index
    // outside it, which logs one error and leaves -1.
    EXPECT_EQ(ted->heroWeaponIndex, 1);

    for (int bad : {-1, 999, 5000}) {
        rt::Log::clear();
        ted->equipWeapon(bad);
        EXPECT_EQ(rt::Log::errorCount(), 1u) << bad;
        EXPECT_EQ(ted->heroWeaponIndex, -1) << bad;
        EXPECT_EQ(ted->attack.storedInt, 0) << bad;
        EXPECT_EQ(ted->maxHP.storedInt, 70) << bad;
    }
}

TEST_F(HeroTest, LevelUpCostGrowth) {
    struct Case { int from; double cost, after; };
    // The growth rate follows the level before the step: 1.4 up to 14, 1.2 from 15 to 39, 1.1 from
    // 40. The rate is in single precision and the product is rounded down, so 100 x 1.39999998
    // gives 139 rather than 140. The 1e20 row shows the same single-precision tail in 1.1.
    const Case cases[] = {{1, 100, 139}, {14, 100, 139}, {15, 100, 120}, {39, 100, 120}, {40, 100, 110}, {90, 1e20, 1.1000000238418579e20}};
    equip(ted, unit_hero::weapon_1_oldPistol);
    for (const auto& c : cases) {
        ted->level = c.from;
        ted->levelup_cost.storedInt = c.cost;
        ted->levelUp();
        EXPECT_EQ(ted->level, c.from + 1);
        EXPECT_EQ(ted->levelup_cost.storedInt, std::floor(c.after)) << c.from;
    }
    // levelUp stores the new level itself, under the hero's slot number: Ted is slot 1, and the
    // last case went from 90 to 91.
    EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixHeroLevel, 1)), 91);
}

TEST_F(HeroTest, LevelUpEffectSitsOnTheHero) {
    // The effect is built from the assets, so component types and the resource root have to be in
    // place before levelUp runs with particles on.
    rt::registerRuntimeComponents();
    rt::Resources::setRoot(std::string(HOLDLINE_SOURCE_DIR) + "/assets");
    equip(ted, unit_hero::weapon_1_oldPistol);
    size_t before = ted->object()->children().size();
    q->opt_particle = true;
    ted->levelUp();
    ASSERT_EQ(ted->object()->children().size(), before + 1);
    rt::Object* fx = ted->object()->children().back();
    EXPECT_EQ(fx->transform().localPosition(), rt::Vec3(0, -0.237f, -2));
    EXPECT_EQ(fx->transform().localScale(), rt::Vec3(1, 1, 1));
    q->opt_particle = false;
    ted->levelUp();
    EXPECT_EQ(ted->object()->children().size(), before + 1);
}

TEST_F(HeroTest, TenjinDiscount) {
    ted->levelup_cost.storedInt = 999;
    EXPECT_EQ(ted->getLevelUpCost().storedInt, 999);
    q->userGuardianList[0] = Qwerty::guardian_Tenjin;
    q->userGuardianLevel[0] = 10;
    // The discount is worked out when the cost is read: 999 x 0.8 = 799.2, which becomes 799.
    EXPECT_EQ(ted->getLevelUpCost().storedInt, 799);  // 20 % off, rounded down
    ted->levelup_cost.storedInt = 1000;
    EXPECT_EQ(ted->getLevelUpCost().storedInt, 800);
    EXPECT_EQ(ted->levelup_cost.storedInt, 1000);  // the stored cost is not touched
}

TEST_F(HeroTest, RefreshKeepsTheDamageTaken) {
    ted->level = 10;
    equip(ted, unit_hero::weapon_1_oldPistol);
    ASSERT_EQ(ted->currentHP.storedInt, 50);
    ted->currentHP.storedInt = 25;
    ted->levelUp();  // 55 hit points now
    // The refresh carries over the missing amount, not the ratio: 50 - 25 = 25 missing, and 55 -
    // 25 = 30.
    EXPECT_EQ(ted->currentHP.storedInt, 30);

    // A maximum that falls below the damage taken leaves a living hero at the one amount.
    q->userWeapons[0] = unit_hero::weapon_0_none;  // 1 x 11 hit points
    // 25 points are still missing but the maximum is now 11, so the subtraction would go below
    // zero; the result is held at 1 because a refresh must not kill.
    ted->refreshStats();
    EXPECT_EQ(ted->maxHP.storedInt, 11);
    EXPECT_EQ(ted->currentHP.storedInt, 1);

    // The floor of 1 is for the living only: a dead hero stays at 0 even when a better weapon
    // raises the maximum.
    ted->isDead = true;
    q->userWeapons[0] = unit_hero::weapon_2_revolver;
    ted->refreshStats();
    EXPECT_EQ(ted->currentHP.storedInt, 0);
}

}  // namespace
