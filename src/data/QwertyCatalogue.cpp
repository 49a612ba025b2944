// The fixed answers of the catalogue: crafting recipes, names and icons of materials,
// weapons and guardians, guardian descriptions, level caps and upgrade costs.
#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "data/Qwerty.h"
#include "runtime/core/Log.h"
#include "strings/Data.h"

namespace {

using W = unit_hero::Weapons;
using I = Qwerty::Items;

// One weapon's cost as up to four pairs of material and count. The used pairs must come first,
// because getCraftingRecipe stops reading at the first unused one.
struct Recipe {
    W weapon;
    std::pair<I, int> pairs[4];
};

// Fills the unused places of a row. The negative count is what ends the reading; a pair simply
// left out would be zeroed and read as zero pieces of items_ironPiece, whose value is 0.
constexpr std::pair<I, int> none{I(-1), -1};

// Searched from the top by weapon, so the order of the rows is free, but the order of the pairs in
// a row is the order the caller receives.
const Recipe recipes[] = {
    {unit_hero::weapon_2_revolver, {{Qwerty::items_screw, 20}, {Qwerty::items_ironPiece, 20}, none, none}},
    {unit_hero::weapon_2_AssaultRifle, {{Qwerty::items_screw, 13}, {Qwerty::items_ironPiece, 26}, none, none}},
    {unit_hero::weapon_2_autoShotgun, {{Qwerty::items_screw, 33}, {Qwerty::items_ironPiece, 7}, none, none}},
    {unit_hero::weapon_2_SniperRifle, {{Qwerty::items_screw, 10}, {Qwerty::items_ironPiece, 30}, none, none}},
    {unit_hero::weapon_2_IronSword, {{Qwerty::items_ironPiece, 30}, none, none, none}},
    {unit_hero::weapon_2_IronWall, {{Qwerty::items_ironPiece, 50}, none, none, none}},
    {unit_hero::weapon_3_taurusGun,
     {{Qwerty::items_screw, 50}, {Qwerty::items_ironPiece, 50}, {Qwerty::items_silverOre, 50}, none}},
    {unit_hero::weapon_3_ak47,
     {{Qwerty::items_screw, 33}, {Qwerty::items_ironPiece, 67}, {Qwerty::items_silverOre, 50}, none}},
    {unit_hero::weapon_3_combatShotgun,
     {{Qwerty::items_screw, 72}, {Qwerty::items_ironPiece, 38}, {Qwerty::items_silverOre, 40}, none}},
    {unit_hero::weapon_3_mondragonRifle,
     {{Qwerty::items_screw, 20}, {Qwerty::items_ironPiece, 60}, {Qwerty::items_silverOre, 50}, none}},
    {unit_hero::weapon_3_katana, {{Qwerty::items_ironPiece, 40}, {Qwerty::items_silverOre, 70}, none, none}},
    {unit_hero::weapon_3_platinumWall, {{Qwerty::items_ironPiece, 100}, {Qwerty::items_silverOre, 60}, none, none}},
    {unit_hero::weapon_4_desertEagle,
     {{Qwerty::items_goldScrew, 70}, {Qwerty::items_silverOre, 105}, {Qwerty::items_goldDust, 70}, none}},
    {unit_hero::weapon_4_bullpup,
     {{Qwerty::items_goldScrew, 46}, {Qwerty::items_silverOre, 162}, {Qwerty::items_goldDust, 56}, none}},
    {unit_hero::weapon_4_battleShotgun,
     {{Qwerty::items_goldScrew, 101}, {Qwerty::items_silverOre, 70}, {Qwerty::items_goldDust, 74}, none}},
    {unit_hero::weapon_4_commandoRifle,
     {{Qwerty::items_goldScrew, 56}, {Qwerty::items_silverOre, 126}, {Qwerty::items_goldDust, 70}, none}},
    {unit_hero::weapon_4_excalibur, {{Qwerty::items_goldScrew, 72}, {Qwerty::items_goldDust, 98}, none, none}},
    {unit_hero::weapon_4_goldWall, {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, none, none}},
    {unit_hero::weapon_5_megaPistol,
     {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, {Qwerty::items_dragonScale, 70},
      {Qwerty::items_warriorSoul, 70}}},
    {unit_hero::weapon_5_megaRifle,
     {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, {Qwerty::items_dragonScale, 57},
      {Qwerty::items_warriorSoul, 85}}},
    {unit_hero::weapon_5_megaShotgun,
     {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, {Qwerty::items_dragonScale, 85},
      {Qwerty::items_warriorSoul, 57}}},
    {unit_hero::weapon_5_megaSniper,
     {{Qwerty::items_goldScrew, 125}, {Qwerty::items_goldDust, 125}, {Qwerty::items_dragonScale, 45},
      {Qwerty::items_warriorSoul, 52}}},
    {unit_hero::weapon_5_megaBlade, {{Qwerty::items_dragonScale, 95}, {Qwerty::items_warriorSoul, 105}, none, none}},
    {unit_hero::weapon_5_megaWall, {{Qwerty::items_dragonScale, 120}, {Qwerty::items_warriorSoul, 120}, none, none}},
    {unit_hero::weapon_6_gigaPistol,
     {{Qwerty::items_dragonScale, 150}, {Qwerty::items_warriorSoul, 150}, {Qwerty::items_dogBone, 70},
      {Qwerty::items_woodenBoard, 70}}},
    {unit_hero::weapon_6_gigaRifle,
     {{Qwerty::items_dragonScale, 150}, {Qwerty::items_warriorSoul, 150}, {Qwerty::items_dogBone, 57},
      {Qwerty::items_woodenBoard, 85}}},
    {unit_hero::weapon_6_gigaShotgun,
     {{Qwerty::items_dragonScale, 150}, {Qwerty::items_warriorSoul, 150}, {Qwerty::items_dogBone, 85},
      {Qwerty::items_woodenBoard, 57}}},
    {unit_hero::weapon_6_gigaSniper,
     {{Qwerty::items_dragonScale, 175}, {Qwerty::items_warriorSoul, 175}, {Qwerty::items_dogBone, 45},
      {Qwerty::items_woodenBoard, 52}}},
    {unit_hero::weapon_6_gigaBlade, {{Qwerty::items_dogBone, 95}, {Qwerty::items_woodenBoard, 105}, none, none}},
    {unit_hero::weapon_6_gigaWall, {{Qwerty::items_dogBone, 120}, {Qwerty::items_woodenBoard, 120}, none, none}},
    {unit_hero::weapon_7_terraPistol,
     {{Qwerty::items_dogBone, 150}, {Qwerty::items_woodenBoard, 150}, {Qwerty::items_terraScrew, 70},
      {Qwerty::items_terraStar, 70}}},
    {unit_hero::weapon_7_terraRifle,
     {{Qwerty::items_dogBone, 150}, {Qwerty::items_woodenBoard, 150}, {Qwerty::items_terraScrew, 57},
      {Qwerty::items_terraStar, 85}}},
    {unit_hero::weapon_7_terraShotgun,
     {{Qwerty::items_dogBone, 150}, {Qwerty::items_woodenBoard, 150}, {Qwerty::items_terraScrew, 85},
      {Qwerty::items_terraStar, 57}}},
    {unit_hero::weapon_7_terraSniper,
     {{Qwerty::items_dogBone, 175}, {Qwerty::items_woodenBoard, 175}, {Qwerty::items_terraScrew, 45},
      {Qwerty::items_terraStar, 52}}},
    {unit_hero::weapon_7_terraBlade, {{Qwerty::items_terraScrew, 95}, {Qwerty::items_terraStar, 105}, none, none}},
    {unit_hero::weapon_7_terraWall, {{Qwerty::items_terraScrew, 120}, {Qwerty::items_terraStar, 120}, none, none}},
};

// Per guardian kind: highest level, the number its description shows (mul x L + add) and
// whether the next level costs truncate(L^1.5) tokens instead of L.
struct GuardianRow {
    int maxLevel;
    // Not read for Fortuna and Celsius, whose descriptions work out their number in branches of
    // their own.
    int mul;
    // Zero except for two kinds: Virtue shows 5 x L + 10, and Temperance counts down from 35 as
    // its level rises.
    int add;
    // At level 10 the power rule asks for 31 (10^1.5 is about 31.6), the plain rule for 10.
    bool powerCost;
};

// Indexed directly by the kind's number, so the rows must stay in the order of the Guardians enum.
// A missing row at the end would still compile and leave that kind zeroed, with a highest level of
// 0.
constexpr GuardianRow guardianRows[Qwerty::guardianKindCount] = {
    {0, 0, 0, false},                                                              // none
    {10, 1, 0, true},   {10, 1, 0, true},   {10, 1, 0, true},   {10, 1, 0, true},    // 1-4
    {50, 10, 0, false}, {50, 6, 0, false},  {50, 5, 0, false},  {50, 5, 0, false},   // 5-8
    {40, 0, 0, false},                                                             // 9 Fortuna
    {50, 20, 0, false}, {99, 5, 0, false},  {25, 2, 0, false},  {25, 2, 0, false},   // 10-13
    {99, 10, 0, false}, {25, 5, 0, false},  {20, 3, 0, false},                      // 14-16
    {50, 2, 0, true},   {50, 2, 0, true},                                          // 17-18
    {20, 4, 0, false},  {25, 5, 0, false},  {25, 1, 0, false},  {25, 3, 0, false},   // 19-22
    {25, 1, 0, false},  {50, 1, 0, false},  {50, 1, 0, false},  {50, 2, 0, false},   // 23-26
    {30, 1, 0, false},  {20, 5, 0, false},  {20, 5, 0, false},  {20, 5, 0, false},   // 27-30
    {50, 5, 10, false}, {50, 10, 0, true},  {20, 1, 0, true},                       // 31-33
    {20, -1, 35, false}, {20, 1, 0, false},                                        // 34-35
};

// Leaves out guardian_none as well as numbers beyond the table, so an empty slot has no
// description, a highest level of 0 and an upgrade cost of 0.
bool isGuardianKind(int k) { return k >= 1 && k < Qwerty::guardianKindCount; }
// Must pass before either guardian array is indexed, since operator[] of std::array does not check
// its index.
bool validGuardianSlot(int slot) { return slot >= 0 && slot < Qwerty::guardianSlots; }

}  // namespace

// Flattens the weapon's row into material, count, material, count, with -1 in every place after
// them. weapon_2_revolver gives 1, 20, 0, 20 and then sixteen times -1; a weapon without a row
// gives only -1. A reader has to take -1 as the end, not 0, which is a material.
std::array<int, Qwerty::recipeLength> Qwerty::getCraftingRecipe(unit_hero::Weapons weapon) {
    std::array<int, recipeLength> out;
    out.fill(-1);
    for (const auto& r : recipes) {
        if (r.weapon != weapon) continue;
        for (int p = 0; p < 4; ++p) {
            if (r.pairs[p].second < 0) break;
            out[2 * p] = r.pairs[p].first;
            out[2 * p + 1] = r.pairs[p].second;
        }
        break;
    }
    return out;
}

// A number outside the table, such as the -1 of an empty inventory slot, or a material with an
// empty entry is logged and gets the iron piece's icon, so the caller still receives a path from
// the table.
std::string Qwerty::getItemIconPath(Items item) {
    int i = item;
    if (i >= 0 && i < itemKindCount && !strings::itemIconPaths[i].empty()) return std::string(strings::itemIconPaths[i]);
    rt::Log::errorf("{}: {}", strings::msgMissingItemIcon, i);
    return std::string(strings::itemIconPaths[items_ironPiece]);
}

std::string Qwerty::getItemName(Items item) {
    int i = item;
    if (i >= 0 && i < itemKindCount && !strings::itemNames[i].empty()) return std::string(strings::itemNames[i]);
    rt::Log::errorf("{}: {}", strings::msgMissingItemName, i);
    return std::string(strings::fallbackName);
}

// An unknown weapon takes the old pistol's icon without a log line. An empty entry inside the
// table is returned as it is, unlike in getItemIconPath.
std::string Qwerty::getWeaponIconPath(unit_hero::Weapons weapon) {
    int w = weapon;
    if (w < 0 || w >= unit_hero::weaponCount) w = unit_hero::weapon_1_oldPistol;
    return std::string(strings::weaponIcons[w]);
}

std::string Qwerty::getWeaponName(unit_hero::Weapons weapon) {
    int w = weapon;
    if (w >= 0 && w < unit_hero::weaponCount && !strings::weaponNames[w].empty())
        return std::string(strings::weaponNames[w]);
    return std::string(strings::fallbackName);
}

// Accepts 0 too, so guardian_none answers with its own table entry and only numbers outside the
// enum get the fallback.
std::string Qwerty::getGuardianName(Guardians kind) {
    int k = kind;
    if (k >= 0 && k < guardianKindCount) return std::string(strings::guardianNames[k]);
    return std::string(strings::fallbackGuardianName);
}

// For guardian_none and unknown kinds the result is the text of getGuardianName, with no folder in
// front.
std::string Qwerty::getGuardianIconPath(Guardians kind) {
    if (isGuardianKind(kind))
        return std::string(strings::guardianIconFolder) + std::string(strings::guardianIconNames[kind]);
    return getGuardianName(kind);
}

// The level is used as given, without holding it to the kind's highest level.
std::string Qwerty::getGuardianDescription(Guardians kind, int level) {
    if (!isGuardianKind(kind)) return {};
    // The format text is picked by kind at run time, so fmt cannot check it while compiling; a
    // placeholder that does not fit its argument throws when the description is built.
    const auto format = fmt::runtime(strings::guardianDescriptions[kind]);
    // A quarter per level does not fit the table's whole numbers: level 3 shows 0.75.
    if (kind == guardian_Fortuna) return fmt::format(format, 0.25f * static_cast<float>(level));
    if (kind == guardian_Celsius)
        return fmt::format("{0}{1}{2}", strings::celsiusDescriptionHead, 3LL * level, strings::celsiusDescriptionTail);
    // Worked out wide: the number of a level at either end of the int range is still exact.
    const GuardianRow& row = guardianRows[kind];
    // Temperance at level 20 gives -1 x 20 + 35 = 15.
    return fmt::format(format, static_cast<long long>(row.mul) * level + row.add);
}

// Also the upper bound for stored guardian levels in storeKeyTable, so lowering a cap here pulls
// higher saved levels down to it when they are repaired.
int Qwerty::getGuardianMaxLevel(Guardians kind) { return isGuardianKind(kind) ? guardianRows[kind].maxLevel : 0; }

// Works from the slot's current level and charges nothing itself. It does not look at the highest
// level, so a guardian already there still has a cost; compare with getGuardianMaxLevelInSlot. A
// slot out of range or empty costs 0.
big_int_tamsu Qwerty::getGuardianUpgradeCost(int slot) const {
    int cost = 0;
    if (validGuardianSlot(slot) && isGuardianKind(userGuardianList[slot])) {
        int level = userGuardianLevel[slot];
        if (!guardianRows[userGuardianList[slot]].powerCost) {
            cost = level;
        } else if (level > 0) {
            // Level 50 gives about 353.55, so 353. Levels of 0 and below never get here and cost
            // 0; a negative base would make pow return NaN, which has no int value.
            float p = std::pow(static_cast<float>(level), 1.5f);  // single precision, cut toward zero
            // The bound is the largest float below 2^31. Converting a larger one to int is
            // undefined, so from a level of roughly 1.66 million the cost stays at the largest
            // int.
            cost = p < 2147483520.0f ? static_cast<int>(p) : 2147483647;
        }
    }
    return big_int_tamsu::fromText(std::to_string(cost));
}

// -1 lies outside the name table, so a bad slot gets the fallback name, while an empty slot gets
// the entry of guardian_none.
std::string Qwerty::getGuardianNameInSlot(int slot) const {
    return getGuardianName(validGuardianSlot(slot) ? userGuardianList[slot] : Guardians(-1));
}

std::string Qwerty::getGuardianIconPathInSlot(int slot) const {
    return getGuardianIconPath(validGuardianSlot(slot) ? userGuardianList[slot] : Guardians(-1));
}

int Qwerty::getGuardianMaxLevelInSlot(int slot) const {
    return validGuardianSlot(slot) ? getGuardianMaxLevel(userGuardianList[slot]) : 0;
}

// Kind and level sit at the same index of two parallel arrays, so whatever moves or clears a slot
// has to change both.
std::string Qwerty::getGuardianDescriptionInSlot(int slot) const {
    if (!validGuardianSlot(slot)) return {};
    return getGuardianDescription(userGuardianList[slot], userGuardianLevel[slot]);
}
