// The heroes' set-up, the weapon table, levels and the stats refresh.
#include "battle/unit_hero.h"

#include <climits>
#include <cmath>
#include <string>

#include "data/Qwerty.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

using WS = unit_hero::WeaponStats;

// Base values by weapon (index = weapon value - 1): range, interval, attack, defence, hit
// points, then a and b of the chances a x L + b (crit, knock-back, explosion, pierce).
const WS weaponTable[53] = {
    {170, 0.9f, 13, 0, 5, 0.05f, 5, 0, 0, 0, 0, 0, 0},              // 1 old pistol
    {185, 0.33f, 9, 0, 5, 0.03f, 3, 0.02f, 2, 0, 0, 0, 0},          // 2 SMG
    {160, 2.6f, 17, 0, 5, 0, 0, 0, 0, 0.05f, 6, 0, 0},              // 3 pump shotgun
    {270, 2.4f, 11, 0, 5, 0, 0, 0, 0, 0, 0, 0.06f, 6},              // 4 hunter rifle
    {80, 0.4f, 16, 0, 15, 0, 0, 0.04f, 4, 0.04f, 4, 0, 6},          // 5 short knife
    {0, 0, 0, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0},                      // 6 wooden wall
    {170, 0.9f, 42, 0, 30, 0.08f, 8, 0, 0, 0, 0, 0, 0},             // 7 revolver
    {185, 0.33f, 34, 0, 30, 0.04f, 4, 0.04f, 4, 0, 0, 0, 0},        // 8 assault rifle
    {160, 2.6f, 55, 0, 30, 0, 0, 0, 0, 0.08f, 8, 0, 0},             // 9 auto shotgun
    {270, 2.4f, 35, 0, 30, 0, 0, 0, 0, 0, 0, 0.08f, 8},             // 10 sniper rifle
    {90, 0.4f, 90, 0, 100, 0, 0, 0.06f, 6, 0.06f, 6, 0, 0},         // 11 iron sword
    {0, 0, 0, 10, 400, 0, 0, 0, 0, 0, 0, 0, 0},                     // 12 iron wall
    {170, 4.0f, 21, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0},                 // 13 bat staff
    {180, 2.4f, 24, 0, 30, 0, 0, 0, 0, 0, 100, 0, 0},               // 14 lantern
    {90, 1.0f, 78, 0, 110, 0, 0, 0, 0, 0.06f, 8, 0, 0},             // 15 machete
    {190, 3.0f, 14, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0},                 // 16 skeleton staff
    {170, 0.9f, 101, 0, 90, 0.12f, 12, 0, 0, 0, 0, 0, 0},           // 17
    {185, 0.33f, 86, 0, 90, 0.06f, 6, 0.06f, 6, 0, 0, 0, 0},        // 18
    {160, 2.6f, 132, 0, 90, 0, 0, 0, 0, 0.12f, 12, 0, 0},           // 19
    {270, 2.4f, 87, 0, 90, 0, 0, 0, 0, 0, 0, 0.12f, 12},            // 20
    {90, 0.4f, 216, 0, 300, 0, 0, 0.08f, 8, 0.08f, 8, 0, 0},        // 21 katana
    {0, 0, 0, 20, 1200, 0, 0, 0, 0, 0, 0, 0, 0},                    // 22 platinum wall
    {160, 0.2f, 155, 0, 90, 0.2f, 80, 0, 0, 0, 0, 0, 0},            // 23 shuriken
    {190, 8.5f, 0, 10, 350, 0, 0, 0, 0, 0, 0, 0, 0},                // 24 war fan
    {200, 7.5f, 24, 0, 90, 0, 0, 0, 0, 0, 0, 0.1f, 10},             // 25 hellfire bow
    {185, 1.1f, 140, 0, 90, 0, 0, 0, 0, 0, 0, 0.1f, 5},             // 26 thief dagger
    {170, 0.9f, 222, 0, 150, 0.15f, 15, 0, 0, 0, 0, 0, 0},          // 27
    {185, 0.33f, 189, 0, 150, 0.075f, 7, 0.075f, 7, 0, 0, 0, 0},    // 28
    {160, 2.6f, 290, 0, 150, 0, 0, 0, 0, 0.15f, 15, 0, 0},          // 29
    {270, 2.4f, 191, 0, 150, 0, 0, 0, 0, 0, 0, 0.15f, 15},          // 30
    {90, 0.4f, 333, 0, 500, 0, 0, 0.1f, 10, 0.1f, 10, 0, 0},        // 31
    {0, 0, 0, 30, 5000, 0, 0, 0, 0, 0, 0, 0, 0},                    // 32 gold wall
    {225, 0.75f, 375, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0},              // 33 magic gun
    {55, 0.7f, 250, 0, 4000, 0, 0, 0, 0, 0, 0, 0, 0},               // 34 spike wall
    {260, 1.8f, 300, 0, 120, 0, 0, 0, 0, 0, 0, 0, 0},               // 35 ice staff
    {170, 0.9f, 555, 0, 210, 0.25f, 15, 0, 0, 0, 0, 0, 0},          // 36
    {185, 0.33f, 471, 0, 210, 0.125f, 7, 0.125f, 7, 0, 0, 0, 0},    // 37
    {160, 2.6f, 721, 0, 210, 0, 0, 0, 0, 0.25f, 15, 0, 0},          // 38
    {270, 2.4f, 482, 0, 210, 0, 0, 0, 0, 0, 0, 0.25f, 15},          // 39
    {90, 0.4f, 832, 0, 800, 0, 0, 0.15f, 10, 0.25f, 10, 0, 0},      // 40
    {0, 0, 0, 70, 12500, 0, 0, 0, 0, 0, 0, 0, 0},                   // 41 mega wall
    {170, 0.9f, 1375, 0, 420, 0.3f, 15, 0, 0, 0, 0, 0, 0},          // 42
    {185, 0.33f, 1100, 0, 420, 0.15f, 7, 0.15f, 7, 0, 0, 0, 0},     // 43
    {160, 2.6f, 1787, 0, 420, 0, 0, 0, 0, 0.3f, 15, 0, 0},          // 44
    {270, 2.4f, 1200, 0, 420, 0, 0, 0, 0, 0, 0, 0.3f, 15},          // 45
    {90, 0.4f, 2062, 0, 1600, 0, 0, 0.18f, 10, 0.3f, 10, 0, 0},     // 46
    {0, 0, 0, 100, 27500, 0, 0, 0, 0, 0, 0, 0, 0},                  // 47 giga wall
    {170, 0.9f, 3400, 0, 950, 0.35f, 15, 0, 0, 0, 0, 0, 0},         // 48
    {185, 0.33f, 2890, 0, 950, 0.175f, 7, 0.175f, 7, 0, 0, 0, 0},   // 49
    {160, 2.6f, 4420, 0, 950, 0, 0, 0, 0, 0.35f, 15, 0, 0},         // 50
    {270, 2.4f, 2958, 0, 950, 0, 0, 0, 0, 0, 0, 0.35f, 15},         // 51
    {90, 0.4f, 5100, 0, 3500, 0, 0, 0.2f, 10, 0.33f, 10, 0, 0},     // 52
    {0, 0, 0, 110, 68750, 0, 0, 0, 0, 0, 0, 0, 0},                  // 53 terra wall
};

// The fraction is cut off: a 0.05 and b 5 give 6 at level 30, not 6.5. Nothing is capped here, so
// a 0.2 and b 80 pass 100 at high levels, with 102 at level 110.
int chanceAt(float a, float b, int level) { return static_cast<int>(a * static_cast<float>(level) + b); }

big_int_tamsu amountOf(int v) { return big_int_tamsu::fromText(std::to_string(v)); }

// The texts are views, so they must point to strings that live as long as the program.
struct HeroSetup {
    std::string_view name, fullName, nickName;
    bool unlocked;
    rt::Vec3 position;
};

const HeroSetup heroSetups[] = {
    {strings::heroNameWall, strings::heroFullNameWall, strings::heroNickWall, true, {59, 171, 15}},
    {strings::heroNameTed, strings::heroFullNameTed, strings::heroNickTed, true, {38, 114, 14}},
    {strings::heroNameClaire, strings::heroFullNameClaire, strings::heroNickClaire, false, {28, 150, 13}},
    {strings::heroNameSmith, strings::heroFullNameSmith, strings::heroNickSmith, false, {20, 188, 12}},
    // One step further down the line than Smith (on his very spot he would hide him whole).
    {strings::heroNameLeon, strings::heroFullNameLeon, strings::heroNickLeon, false, {52, 204, 11}},
};

}  // namespace

// The bounds follow the row order of the weapon table, so 35 is tier 4 and 36 is tier 5. A weapon
// inserted in the middle shifts them. Zero and values outside the table give tier 0.
int unit_hero::weaponTier(int weapon) {
    if (weapon < 1 || weapon >= weaponCount) return 0;
    if (weapon <= 6) return 1;
    if (weapon <= 16) return 2;
    if (weapon <= 26) return 3;
    if (weapon <= 35) return 4;
    if (weapon <= 41) return 5;
    if (weapon <= 47) return 6;
    return 7;
}

// equipWeapon uses this to decide whether a weapon changes the hero's body image or the held
// weapon's image. It is separate from the isWall field, which initHero sets from the hero's name.
bool unit_hero::isWallWeapon(int weapon) {
    switch (weapon) {
        case weapon_1_wallWood: case weapon_2_IronWall: case weapon_3_platinumWall: case weapon_4_goldWall:
        case weapon_4_spikeWall: case weapon_5_megaWall: case weapon_6_gigaWall: case weapon_7_terraWall:
            return true;
        default:
            return false;
    }
}

// Null means no weapon or a value out of range, and callers must check for it. The table has 53
// rows, so weaponCount may not exceed 54 without new rows. The pointer refers to static data and
// stays valid.
const unit_hero::WeaponStats* unit_hero::weaponStats(int weapon) {
    if (weapon < 1 || weapon >= weaponCount) return nullptr;
    return &weaponTable[weapon - 1];
}

// The multiplier grows by 1 a level at first, then by 2, 3, 4 and 5. The constants make the pieces
// meet: level 50 gives 50, level 100 gives 150, level 200 gives 450 and level 300 gives 850 by
// either neighbouring formula. Changing one slope means changing the later constants, or stats
// would jump at a bound.
int unit_hero::levelFactor(int level) {
    if (level < 50) return level;
    if (level < 100) return 2 * level - 50;
    if (level < 200) return 3 * level - 150;
    if (level < 300) return 4 * level - 350;
    // A level no play reaches (a damaged save) must not overflow: the factor stops at the
    // largest integer.
    const long long g = 5LL * level - 650;
    // The sum is done in 64 bits so that it can be compared with the limit before it is narrowed.
    return g > INT_MAX ? INT_MAX : static_cast<int>(g);
}

// Resets the hero to level 1 and the starting cost, then fills in the row whose name matches. An
// unknown name keeps its nama, but images, the longer names, the unlocked state and the position
// stay as they were.
void unit_hero::initHero(std::string_view heroName) {
    nama = std::string(heroName);
    level = 1;
    levelup_cost.setFromText(strings::startingLevelUpCost);
    _imageHeroesState = 0;
    for (const auto& s : heroSetups) {
        if (s.name != heroName) continue;
        images = std::string(heroName);
        fullName = std::string(s.fullName);
        nickName = std::string(s.nickName);
        isUnlocked = s.unlocked;
        spritePosition = s.position;
        if (heroName == strings::heroNameWall) isWall = true;
        break;
    }
    // Taken after the search so that it also holds for a name without a row.
    defaultSpritePosition = spritePosition;
    if (rt::Object* o = object()) {
        if (!fullName.empty()) o->setName(fullName);
        // A locked hero's object is only switched off here; this function does not switch it on
        // again.
        if (!isUnlocked) o->setActive(false);
    }
}

// Rebuilds the stats from the weapon in the slot and the current level, then fills the hit points.
// Code that must keep the damage taken goes through refreshStats instead.
void unit_hero::equipWeapon(int slot) {
    Qwerty* q = Qwerty::getCurrent();
    // Cleared before the weapon is known, so that changing away from the shuriken takes the
    // ability with it.
    abilityShuriken = false;
    int w = weapon_0_none;
    if (slot >= 0 && slot < Qwerty::weaponSlots) {
        heroWeaponIndex = slot;
        w = q->userWeapons[slot];
    } else {
        // No such slot: the bare preset, and no index that could be read past the list.
        rt::Log::error(strings::logEquipBadIndex(nama, slot));
        // A later refreshStats passes this -1 back in and lands in the same branch, so the hero
        // keeps the bare preset until a valid slot is given.
        heroWeaponIndex = -1;
    }

    // These values stand when the slot is invalid or holds no weapon: no attack, but one point of
    // defence and of hit points before the level factor.
    int baseAttack = 0, baseDefense = 1, baseHp = 1;
    if (const WeaponStats* ws = weaponStats(w)) {
        range = ws->range;
        speed = ws->interval;
        // A wall weapon replaces the hero's body image. Any other weapon sets the held image, and
        // one with an empty key leaves the earlier image in place.
        if (isWallWeapon(w)) {
            images = std::string(strings::wallImageByWeapon[w]);
        } else if (!strings::weaponSpriteKeys[w].empty()) {
            imageWeapons = std::string(strings::weaponSpriteKeys[w]);
        }
        baseAttack = ws->attack;
        baseDefense = ws->defense;
        baseHp = ws->hp;
        criticalChance = chanceAt(ws->critA, ws->critB, level);
        // The table's knock-back columns feed teleportChance; the field goes by a different name
        // than the columns.
        teleportChance = chanceAt(ws->knockA, ws->knockB, level);
        explosionChance = chanceAt(ws->explA, ws->explB, level);
        pierceChance = chanceAt(ws->pierceA, ws->pierceB, level);
        if (w == weapon_3_shuriken) {
            abilityShuriken = true;
            countAbilityShuriken = 6;
        }
    }
    rt::Log::debug(strings::logEquipWeapon(nama, baseHp));

    const float g = static_cast<float>(levelFactor(level));
    // Bases are scaled by the level factor, not by the level. Weapon 7 at level 60 has factor 70,
    // so its attack is 42 x 70 = 2940 and its maximum hit points 30 x 70 = 2100.
    attack = amountOf(baseAttack);
    defense = amountOf(baseDefense);
    maxHP = amountOf(baseHp);
    attack.multiplyFloor(g);
    defense.multiplyFloor(g);
    maxHP.multiplyFloor(g);
    // Reads getMaxHp() rather than the maxHP field, the same measure refreshStats uses for its
    // before and after values.
    currentHP = getMaxHp();
}

// Recomputes the stats after a change of level or modifiers without healing the hero. Both
// readings must come before equipWeapon, which overwrites currentHP and maxHP.
void unit_hero::refreshStats() {
    big_int_tamsu hp = currentHP;
    big_int_tamsu before = getMaxHp();
    equipWeapon(heroWeaponIndex);
    big_int_tamsu after = getMaxHp();
    // A dead hero still receives the new stats, but the refill done by equipWeapon has to be
    // undone or it would have hit points again.
    if (isDead) {
        currentHP = big_int_tamsu::fromText(strings::zeroAmount);
        return;
    }
    // The damage taken stays the same.
    hp.add(after);
    // A hero at 80 of 100 whose maximum becomes 150 ends at 130. If the maximum falls to 15 the
    // sum is -5, and the check below lifts it to one.
    hp.subtract(before);
    if (hp.isAtLeast(after)) hp.assign(after);
    // A living hero never drops to nothing because its maximum fell.
    if (hp.isZeroOrLess()) hp = big_int_tamsu::fromText(strings::oneAmount);
    currentHP = hp;
}

namespace {
// Growth of the level-up cost on reaching level n.
float levelUpCostFactor(int n) { return n <= 15 ? 1.4f : (n <= 40 ? 1.2f : 1.1f); }
}  // namespace

// Replays the growth level by level, because each step is floored as in levelUp; a single power
// would round differently. Level 1 or less returns the starting cost. The factor belongs to the
// level reached: 15 still uses 1.4, 16 uses 1.2 and 41 uses 1.1.
big_int_tamsu unit_hero::levelUpCostAt(int level) {
    big_int_tamsu cost = big_int_tamsu::fromText(strings::startingLevelUpCost);
    // Past a few thousand levels the cost is beyond every number and stays there.
    for (int n = 2; n <= level && std::isfinite(cost.storedInt); ++n) cost.multiplyFloor(levelUpCostFactor(n));
    return cost;
}

// Neither checks nor takes the price, so the caller has to do both. The level rises first because
// the cost factor and refreshStats both depend on the new level.
void unit_hero::levelUp() {
    // The level stops at the largest int (only a damaged save gets near it).
    if (level < INT_MAX) level += 1;
    const int n = level;
    levelup_cost.multiplyFloor(levelUpCostFactor(n));
    // A living hero gains as many hit points as the maximum grew, and earlier damage remains.
    refreshStats();
    Qwerty* q = Qwerty::getCurrent();
    // The effect is optional: with particles off, no object or no current scene, the level still
    // rises and is saved.
    if (q->opt_particle && object() && rt::Scene::hasCurrent()) {
        if (rt::Object* fx = rt::scene().instantiate(strings::ui::fxLevelUpTemplate, object())) {
            fx->transform().setLocalPosition({0, -0.237f, -2});
            fx->transform().setLocalScale({1, 1, 1});
            // The effect hangs on the hero's object and is removed after three seconds, so
            // repeated level-ups do not pile up children.
            rt::scene().destroy(fx, 3.0f);
        }
    }
    // Comes last so that the new level, cost and stats are all in place when the heroes are saved.
    q->saveHeroes();
}

// The discount is applied to a copy. levelup_cost keeps the full price, so levelUp grows it from
// the undiscounted amount and a change of Tenjin's level takes effect at the next call. Level 5
// gives a factor of 0.9.
big_int_tamsu unit_hero::getLevelUpCost() const {
    big_int_tamsu cost = levelup_cost;
    int t = Qwerty::getCurrent()->getGuardianLevel(Qwerty::guardian_Tenjin);
    if (t > 0) {
        float f = 1.0f - 0.02f * static_cast<float>(t);
        cost.multiplyFloor(f);
        rt::Log::debug(strings::logTenjinDiscount(f));
    }
    return cost;
}
