/*
 * Checks the fixed tables behind weapons, items and guardians: recipes, level caps, upgrade
 * prices, descriptions, names and icons. Most lookups are static and take a kind; the ones that
 * work on a slot first read kind and level from a record's userGuardianList and userGuardianLevel,
 * so the tests fill both entries before asking. Enum values made by a cast stand for kinds the
 * tables do not hold, and the tests fix what comes back then: a blank recipe, 0, or a fallback
 * text. Whether a fallback also logs an error differs between weapons and items, so the log is
 * cleared wherever errors are counted.
 */
#include <fmt/format.h>

#include <utility>
#include <vector>

#include "data/save_fixture.h"
#include "strings/Art.h"
#include "strings/Data.h"

namespace {

TEST(Catalogue, Recipes) {
    // A recipe is a flat row of 20 numbers: item, amount, item, amount, with -1 in everything
    // after the last pair. Comparing the whole array checks the unused tail as well.
    std::array<int, 20> katana;
    katana.fill(-1);
    katana[0] = Qwerty::items_ironPiece;
    katana[1] = 40;
    katana[2] = Qwerty::items_silverOre;
    katana[3] = 70;
    EXPECT_EQ(Qwerty::getCraftingRecipe(unit_hero::weapon_3_katana), katana);

    std::array<int, 20> none;
    none.fill(-1);
    // Having no recipe is reported as a row of -1 throughout, and the cast value 54 gets the same
    // answer, so callers can test the first entry alone.
    for (auto w : {unit_hero::weapon_0_none, unit_hero::weapon_1_oldPistol, unit_hero::weapon_2_batStaff,
                   unit_hero::weapon_4_iceStaff, static_cast<unit_hero::Weapons>(54)})
        EXPECT_EQ(Qwerty::getCraftingRecipe(w), none) << w;

    auto terra = Qwerty::getCraftingRecipe(unit_hero::weapon_7_terraSniper);
    // Nine entries are compared: four pairs and the -1 that ends them.
    EXPECT_EQ((std::vector<int>(terra.begin(), terra.begin() + 9)),
              (std::vector<int>{Qwerty::items_dogBone, 175, Qwerty::items_woodenBoard, 175, Qwerty::items_terraScrew, 45,
                                Qwerty::items_terraStar, 52, -1}));

    // 36 weapons have a recipe: every one of tiers 2 to 7 except the eleven special ones.
    int craftable = 0;
    // A recipe exists when entry 0 is not -1; each true comparison adds 1 to the count.
    for (int w = 0; w < unit_hero::weaponCount; ++w)
        craftable += Qwerty::getCraftingRecipe(static_cast<unit_hero::Weapons>(w))[0] != -1;
    EXPECT_EQ(craftable, 36);
}

// Every recipe as the crafting table lists it, pairs in entry order; unused entries are -1.
TEST(Catalogue, EveryRecipeOfTheTable) {
    struct Row {
        unit_hero::Weapons weapon;
        std::vector<std::pair<Qwerty::Items, int>> pairs;
    };
    // There are 36 rows, six for each tier from 2 to 7, the same number the Recipes test counts. A
    // new recipe therefore needs a row here and a new count there.
    const Row rows[] = {
        {unit_hero::weapon_2_revolver, {{Qwerty::items_screw, 20}, {Qwerty::items_ironPiece, 20}}},
        {unit_hero::weapon_2_AssaultRifle, {{Qwerty::items_screw, 13}, {Qwerty::items_ironPiece, 26}}},
        {unit_hero::weapon_2_autoShotgun, {{Qwerty::items_screw, 33}, {Qwerty::items_ironPiece, 7}}},
        {unit_hero::weapon_2_SniperRifle, {{Qwerty::items_screw, 10}, {Qwerty::items_ironPiece, 30}}},
        {unit_hero::weapon_2_IronSword, {{Qwerty::items_ironPiece, 30}}},
        {unit_hero::weapon_2_IronWall, {{Qwerty::items_ironPiece, 50}}},
        {unit_hero::weapon_3_taurusGun, {{Qwerty::items_screw, 50}, {Qwerty::items_ironPiece, 50}, {Qwerty::items_silverOre, 50}}},
        {unit_hero::weapon_3_ak47, {{Qwerty::items_screw, 33}, {Qwerty::items_ironPiece, 67}, {Qwerty::items_silverOre, 50}}},
        {unit_hero::weapon_3_combatShotgun, {{Qwerty::items_screw, 72}, {Qwerty::items_ironPiece, 38}, {Qwerty::items_silverOre, 40}}},
        {unit_hero::weapon_3_mondragonRifle, {{Qwerty::items_screw, 20}, {Qwerty::items_ironPiece, 60}, {Qwerty::items_silverOre, 50}}},
        {unit_hero::weapon_3_katana, {{Qwerty::items_ironPiece, 40}, {Qwerty::items_silverOre, 70}}},
        {unit_hero::weapon_3_platinumWall, {{Qwerty::items_ironPiece, 100}, {Qwerty::items_silverOre, 60}}},
        {unit_hero::weapon_4_desertEagle, {{Qwerty::items_goldScrew, 70}, {Qwerty::items_silverOre, 105}, {Qwerty::items_goldDust, 70}}},
        {unit_hero::weapon_4_bullpup, {{Qwerty::items_goldScrew, 46}, {Qwerty::items_silverOre, 162}, {Qwerty::items_goldDust, 56}}},
        {unit_hero::weapon_4_battleShotgun, {{Qwerty::items_goldScrew, 101}, {Qwerty::items_silverOre, 70}, {Qwerty::items_goldDust, 74}}},
        {unit_hero::weapon_4_commandoRifle, {{Qwerty::items_goldScrew, 56}, {Qwerty::items_silverOre, 126}, {Qwerty::items_goldDust, 70}}},
        {unit_hero::weapon_4_excalibur, {{Qwerty::items_goldScrew, 72}, {Qwerty::items_goldDust, 98}}},
        {unit_hero::weapon_4_goldWall, {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}}},
        {unit_hero::weapon_5_megaPistol, {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, {Qwerty::items_dragonScale, 70}, {Qwerty::items_warriorSoul, 70}}},
        {unit_hero::weapon_5_megaRifle, {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, {Qwerty::items_dragonScale, 57}, {Qwerty::items_warriorSoul, 85}}},
        {unit_hero::weapon_5_megaShotgun, {{Qwerty::items_goldScrew, 100}, {Qwerty::items_goldDust, 100}, {Qwerty::items_dragonScale, 85}, {Qwerty::items_warriorSoul, 57}}},
        {unit_hero::weapon_5_megaSniper, {{Qwerty::items_goldScrew, 125}, {Qwerty::items_goldDust, 125}, {Qwerty::items_dragonScale, 45}, {Qwerty::items_warriorSoul, 52}}},
        {unit_hero::weapon_5_megaBlade, {{Qwerty::items_dragonScale, 95}, {Qwerty::items_warriorSoul, 105}}},
        {unit_hero::weapon_5_megaWall, {{Qwerty::items_dragonScale, 120}, {Qwerty::items_warriorSoul, 120}}},
        {unit_hero::weapon_6_gigaPistol, {{Qwerty::items_dragonScale, 150}, {Qwerty::items_warriorSoul, 150}, {Qwerty::items_dogBone, 70}, {Qwerty::items_woodenBoard, 70}}},
        {unit_hero::weapon_6_gigaRifle, {{Qwerty::items_dragonScale, 150}, {Qwerty::items_warriorSoul, 150}, {Qwerty::items_dogBone, 57}, {Qwerty::items_woodenBoard, 85}}},
        {unit_hero::weapon_6_gigaShotgun, {{Qwerty::items_dragonScale, 150}, {Qwerty::items_warriorSoul, 150}, {Qwerty::items_dogBone, 85}, {Qwerty::items_woodenBoard, 57}}},
        {unit_hero::weapon_6_gigaSniper, {{Qwerty::items_dragonScale, 175}, {Qwerty::items_warriorSoul, 175}, {Qwerty::items_dogBone, 45}, {Qwerty::items_woodenBoard, 52}}},
        {unit_hero::weapon_6_gigaBlade, {{Qwerty::items_dogBone, 95}, {Qwerty::items_woodenBoard, 105}}},
        {unit_hero::weapon_6_gigaWall, {{Qwerty::items_dogBone, 120}, {Qwerty::items_woodenBoard, 120}}},
        {unit_hero::weapon_7_terraPistol, {{Qwerty::items_dogBone, 150}, {Qwerty::items_woodenBoard, 150}, {Qwerty::items_terraScrew, 70}, {Qwerty::items_terraStar, 70}}},
        {unit_hero::weapon_7_terraRifle, {{Qwerty::items_dogBone, 150}, {Qwerty::items_woodenBoard, 150}, {Qwerty::items_terraScrew, 57}, {Qwerty::items_terraStar, 85}}},
        {unit_hero::weapon_7_terraShotgun, {{Qwerty::items_dogBone, 150}, {Qwerty::items_woodenBoard, 150}, {Qwerty::items_terraScrew, 85}, {Qwerty::items_terraStar, 57}}},
        {unit_hero::weapon_7_terraSniper, {{Qwerty::items_dogBone, 175}, {Qwerty::items_woodenBoard, 175}, {Qwerty::items_terraScrew, 45}, {Qwerty::items_terraStar, 52}}},
        {unit_hero::weapon_7_terraBlade, {{Qwerty::items_terraScrew, 95}, {Qwerty::items_terraStar, 105}}},
        {unit_hero::weapon_7_terraWall, {{Qwerty::items_terraScrew, 120}, {Qwerty::items_terraStar, 120}}},
    };
    for (const Row& r : rows) {
        // Built afresh for each weapon, so a short recipe cannot inherit entries from a longer one
        // before it.
        std::array<int, 20> want;
        want.fill(-1);
        for (size_t p = 0; p < r.pairs.size(); ++p) {
            // Pair p lands in entries 2p and 2p + 1: the katana's second pair, silver ore and 70,
            // goes to entries 2 and 3. Twenty entries leave room for ten pairs, and the longest
            // row uses four.
            want[2 * p] = r.pairs[p].first;
            want[2 * p + 1] = r.pairs[p].second;
        }
        EXPECT_EQ(Qwerty::getCraftingRecipe(r.weapon), want) << r.weapon;
    }
}

// Per kind: its number, highest level, the number its description shows at level 9 and the
// price of the next level from level 9 (9, or truncate(9^1.5) = 27).
TEST(Catalogue, EveryGuardianRowOfTheTable) {
    // number fixes the enum value itself, because the description texts are indexed by it.
    // Renumbering a kind without moving its text would give it another guardian's description.
    struct Row {
        int number;
        Qwerty::Guardians kind;
        int maxLevel;
        std::string_view shown;
        double cost;
    };
    // Most shown numbers are a fixed step times the level, such as Fortuna's 0.25 x 9 = 2.25. Two
    // are not: Virtue fits 10 + 5 x 9 = 55, and Temperance fits 35 - 9 = 26, which falls as the
    // level rises.
    const Row rows[] = {
        {1, Qwerty::guardian_Bhaal, 10, "9", 27},
        {2, Qwerty::guardian_Travelor, 10, "9", 27},
        {3, Qwerty::guardian_Exploda, 10, "9", 27},
        {4, Qwerty::guardian_Breaker, 10, "9", 27},
        {5, Qwerty::guardian_BigBang, 50, "90", 9},
        {6, Qwerty::guardian_Mamamoo, 50, "54", 9},
        {7, Qwerty::guardian_AOA, 50, "45", 9},
        {8, Qwerty::guardian_Twice, 50, "45", 9},
        {9, Qwerty::guardian_Fortuna, 40, "2.25", 9},
        {10, Qwerty::guardian_Henmez, 50, "180", 9},
        {11, Qwerty::guardian_Plutus, 99, "45", 9},
        {12, Qwerty::guardian_Tenjin, 25, "18", 9},
        {13, Qwerty::guardian_Nergal, 25, "18", 9},
        {14, Qwerty::guardian_Goldia, 99, "90", 9},
        {15, Qwerty::guardian_Oracle, 25, "45", 9},
        {16, Qwerty::guardian_Celsius, 20, "27", 9},
        {17, Qwerty::guardian_Amaterasu, 50, "18", 27},
        {18, Qwerty::guardian_Tsukuyomi, 50, "18", 27},
        {19, Qwerty::guardian_Hadez, 20, "36", 9},
        {20, Qwerty::guardian_Cupid, 25, "45", 9},
        {21, Qwerty::guardian_Ares, 25, "9", 9},
        {22, Qwerty::guardian_Atlas, 25, "27", 9},
        {23, Qwerty::guardian_Artemis, 25, "9", 9},
        {24, Qwerty::guardian_Richie, 50, "9", 9},
        {25, Qwerty::guardian_Kleptomania, 50, "9", 9},
        {26, Qwerty::guardian_Chrono, 50, "18", 9},
        {27, Qwerty::guardian_Commander, 30, "9", 9},
        {28, Qwerty::guardian_Fortitude, 20, "45", 9},
        {29, Qwerty::guardian_Justice, 20, "45", 9},
        {30, Qwerty::guardian_Prudence, 20, "45", 9},
        {31, Qwerty::guardian_Virtue, 50, "55", 9},
        {32, Qwerty::guardian_Freyja, 50, "90", 27},
        {33, Qwerty::guardian_Valkyrie, 20, "9", 27},
        {34, Qwerty::guardian_Temperance, 20, "26", 9},
        {35, Qwerty::guardian_Juggernaut, 20, "9", 9},
    };
    Qwerty q;
    for (const Row& r : rows) {
        EXPECT_EQ(static_cast<int>(r.kind), r.number);
        EXPECT_EQ(Qwerty::getGuardianMaxLevel(r.kind), r.maxLevel) << r.number;
        // Celsius has its text in two halves with the number put between them, so it cannot go
        // through the format call. The other texts are picked from a table while running, and
        // fmt::runtime is needed for a format string that is not known at compile time.
        std::string want = r.kind == Qwerty::guardian_Celsius
                               ? std::string(strings::celsiusDescriptionHead) + std::string(r.shown) +
                                     std::string(strings::celsiusDescriptionTail)
                               : fmt::format(fmt::runtime(strings::guardianDescriptions[static_cast<size_t>(r.number)]), r.shown);
        EXPECT_EQ(Qwerty::getGuardianDescription(r.kind, 9), want) << r.number;
        // The price is asked by slot, so kind and level both have to be in place first. Reusing
        // slot 3 for all rows works because both are overwritten each time.
        q.userGuardianList[3] = r.kind;
        q.userGuardianLevel[3] = 9;
        // Level 9 tells the two price rules apart and needs no rounding: the plain rule gives 9,
        // the steeper one exactly 27.
        EXPECT_EQ(q.getGuardianUpgradeCost(3).storedInt, r.cost) << r.number;
    }
}

TEST(Catalogue, UpgradeCostsAndCaps) {
    Qwerty q;  // a bare record: no store needed
    struct Case { Qwerty::Guardians kind; int level; double cost; };
    // The steeper price is level^1.5 with the fraction dropped: level 2 gives 2.83, so 2; level 3
    // gives 5.196, so 5; level 10 gives 31.62, so 31. Bhaal at 10 is already at its highest level
    // and still gets a price, so the cap has to be checked separately. An empty slot and the
    // unknown kind 36 cost 0.
    const Case cases[] = {
        {Qwerty::guardian_Bhaal, 1, 1},  {Qwerty::guardian_Bhaal, 2, 2},  {Qwerty::guardian_Bhaal, 3, 5},
        {Qwerty::guardian_Bhaal, 4, 8},  {Qwerty::guardian_Bhaal, 10, 31}, {Qwerty::guardian_Goldia, 7, 7},
        {Qwerty::guardian_Freyja, 9, 27}, {Qwerty::guardian_Valkyrie, 5, 11}, {Qwerty::guardian_Amaterasu, 16, 64},
        {Qwerty::guardian_none, 5, 0},   {static_cast<Qwerty::Guardians>(36), 5, 0},
    };
    for (const auto& c : cases) {
        q.userGuardianList[10] = c.kind;
        q.userGuardianLevel[10] = c.level;
        EXPECT_EQ(q.getGuardianUpgradeCost(10).storedInt, c.cost) << c.kind << " L" << c.level;
    }
    EXPECT_EQ(Qwerty::getGuardianMaxLevel(Qwerty::guardian_Plutus), 99);
    EXPECT_EQ(Qwerty::getGuardianMaxLevel(Qwerty::guardian_Fortuna), 40);
    EXPECT_EQ(Qwerty::getGuardianMaxLevel(Qwerty::guardian_Commander), 30);
    EXPECT_EQ(Qwerty::getGuardianMaxLevel(Qwerty::guardian_none), 0);
    // A negative kind gives 0 like an empty slot does, so no level counts as reachable for it.
    EXPECT_EQ(Qwerty::getGuardianMaxLevel(static_cast<Qwerty::Guardians>(-3)), 0);
    // Only the kind is set here, since the cap does not depend on the level in the slot.
    q.userGuardianList[4] = Qwerty::guardian_Celsius;
    EXPECT_EQ(q.getGuardianMaxLevelInSlot(4), 20);
}

TEST(Catalogue, Descriptions) {
    // Looks for the number anywhere in the text, so these checks do not depend on the wording
    // around it.
    auto number = [](Qwerty::Guardians k, int level, std::string_view shown) {
        std::string d = Qwerty::getGuardianDescription(k, level);
        EXPECT_NE(d.find(shown), std::string::npos) << d;
    };
    // Temperance counts down: 35 - 20 = 15 at its highest level, against 26 at level 9.
    number(Qwerty::guardian_Temperance, 20, "15");
    number(Qwerty::guardian_Virtue, 1, "15");
    number(Qwerty::guardian_Henmez, 2, "40");
    number(Qwerty::guardian_Fortuna, 3, "0.75");
    // BigBang shows 10 per level and stops at level 50, yet level 60 still gives 600: the
    // description does not clamp the level.
    number(Qwerty::guardian_BigBang, 60, "600");  // above the cap: formatted all the same
    EXPECT_EQ(Qwerty::getGuardianDescription(Qwerty::guardian_Celsius, 4),
              std::string(strings::celsiusDescriptionHead) + "12" + std::string(strings::celsiusDescriptionTail));
    // An empty slot has an empty description, not a fallback text.
    EXPECT_EQ(Qwerty::getGuardianDescription(Qwerty::guardian_none, 3), "");
    for (int k = 1; k < Qwerty::guardianKindCount; ++k)
        EXPECT_FALSE(Qwerty::getGuardianDescription(static_cast<Qwerty::Guardians>(k), 1).empty()) << k;

    Qwerty q;
    q.userGuardianList[0] = Qwerty::guardian_Ares;
    q.userGuardianLevel[0] = 7;
    // The slot version must give the same text as the static one called with the stored kind and
    // level, here Ares and 7.
    EXPECT_EQ(q.getGuardianDescriptionInSlot(0), Qwerty::getGuardianDescription(Qwerty::guardian_Ares, 7));
}

TEST(Catalogue, NamesAndIcons) {
    rt::Log::setEcho(false);
    // Errors are counted from here up to the check after the weapon lookups, so none of the calls
    // in between may log one.
    rt::Log::clear();
    EXPECT_EQ(Qwerty::getGuardianIconPath(Qwerty::guardian_none), Qwerty::getGuardianName(Qwerty::guardian_none));
    EXPECT_EQ(Qwerty::getGuardianIconPath(Qwerty::guardian_Bhaal),
              std::string(strings::guardianIconFolder) + std::string(strings::guardianIconNames[1]));
    // The last kind in the table is 35, so 40 falls outside it and gets the fallback name.
    EXPECT_EQ(Qwerty::getGuardianName(static_cast<Qwerty::Guardians>(40)), strings::fallbackGuardianName);

    // Weapon names are not unique: a tier 2 and a tier 4 rifle share one, and so do the mega and
    // giga pistols. A name therefore cannot be used to find a weapon.
    EXPECT_EQ(Qwerty::getWeaponName(unit_hero::weapon_2_AssaultRifle), Qwerty::getWeaponName(unit_hero::weapon_4_commandoRifle));
    EXPECT_EQ(Qwerty::getWeaponName(unit_hero::weapon_5_megaPistol), Qwerty::getWeaponName(unit_hero::weapon_6_gigaPistol));
    // The starting knife and the wooden wall are real weapons and still get the fallback name,
    // just as none and the unknown value 60 do.
    for (auto w : {unit_hero::weapon_0_none, unit_hero::weapon_1_shortKnife, unit_hero::weapon_1_wallWood,
                   static_cast<unit_hero::Weapons>(60)})
        EXPECT_EQ(Qwerty::getWeaponName(w), strings::fallbackName) << w;
    // The old pistol's icon doubles as the fallback, so even a weapon value of -1 yields a usable
    // path. Seeing that icon does not prove the weapon is a pistol.
    const std::string pistolIcon = Qwerty::getWeaponIconPath(unit_hero::weapon_1_oldPistol);
    for (auto w : {unit_hero::weapon_0_none, unit_hero::weapon_1_shortKnife, static_cast<unit_hero::Weapons>(-1)})
        EXPECT_EQ(Qwerty::getWeaponIconPath(w), pistolIcon) << w;
    // Icons are shared too: the tier 4 battle shotgun uses the picture of the tier 1 pump shotgun.
    EXPECT_EQ(Qwerty::getWeaponIconPath(unit_hero::weapon_4_battleShotgun),
              Qwerty::getWeaponIconPath(unit_hero::weapon_1_pumpShotgun));
    EXPECT_EQ(rt::Log::errorCount(), 0u);  // none of the weapon fallbacks logs

    // Items fall back to the iron piece's icon, but unlike the weapon fallbacks each such lookup
    // logs an error.
    const std::string ironIcon = Qwerty::getItemIconPath(Qwerty::items_ironPiece);
    for (auto item : {Qwerty::items_pumpkin, Qwerty::items_sengokuCoin, Qwerty::items_magicOrb,
                      static_cast<Qwerty::Items>(14)}) {
        // Cleared for each item, so the count of 1 belongs to a single lookup and does not build
        // up over the loop.
        rt::Log::clear();
        EXPECT_EQ(Qwerty::getItemIconPath(item), ironIcon) << item;
        EXPECT_EQ(rt::Log::errorCount(), 1u) << item;
    }
    rt::Log::clear();
    // The magic orb lacks a name as well as an icon, and the missing name is logged in the same
    // way.
    EXPECT_EQ(Qwerty::getItemName(Qwerty::items_magicOrb), strings::fallbackName);
    EXPECT_EQ(rt::Log::errorCount(), 1u);
    // Names and icons are separate tables: the pumpkin has a name although its icon lookup fell
    // back above.
    EXPECT_EQ(Qwerty::getItemName(Qwerty::items_pumpkin), "Pumpkin");
    // Guards the loop above: if every item returned the iron piece's icon, those comparisons would
    // pass without proving anything.
    EXPECT_NE(Qwerty::getItemIconPath(Qwerty::items_terraStar), ironIcon);
}

}  // namespace
