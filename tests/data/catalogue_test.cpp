#include "data/save_fixture.h"
#include "strings/Art.h"
#include "strings/Data.h"

namespace {

TEST(Catalogue, Recipes) {
    std::array<int, 20> katana;
    katana.fill(-1);
    katana[0] = Qwerty::items_ironPiece;
    katana[1] = 40;
    katana[2] = Qwerty::items_silverOre;
    katana[3] = 70;
    EXPECT_EQ(Qwerty::getCraftingRecipe(unit_hero::weapon_3_katana), katana);

    std::array<int, 20> none;
    none.fill(-1);
    for (auto w : {unit_hero::weapon_0_none, unit_hero::weapon_1_oldPistol, unit_hero::weapon_2_batStaff,
                   unit_hero::weapon_4_iceStaff, static_cast<unit_hero::Weapons>(54)})
        EXPECT_EQ(Qwerty::getCraftingRecipe(w), none) << w;

    auto terra = Qwerty::getCraftingRecipe(unit_hero::weapon_7_terraSniper);
    EXPECT_EQ((std::vector<int>(terra.begin(), terra.begin() + 9)),
              (std::vector<int>{Qwerty::items_dogBone, 175, Qwerty::items_woodenBoard, 175, Qwerty::items_terraScrew, 45,
                                Qwerty::items_terraStar, 52, -1}));

    // 36 weapons have a recipe: every one of tiers 2 to 7 except the eleven special ones.
    int craftable = 0;
    for (int w = 0; w < unit_hero::weaponCount; ++w)
        craftable += Qwerty::getCraftingRecipe(static_cast<unit_hero::Weapons>(w))[0] != -1;
    EXPECT_EQ(craftable, 36);
}

TEST(Catalogue, UpgradeCostsAndCaps) {
    Qwerty q;  // a bare record: no store needed
    struct Case { Qwerty::Guardians kind; int level; double cost; };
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
    EXPECT_EQ(Qwerty::getGuardianMaxLevel(static_cast<Qwerty::Guardians>(-3)), 0);
    q.userGuardianList[4] = Qwerty::guardian_Celsius;
    EXPECT_EQ(q.getGuardianMaxLevelInSlot(4), 20);
}

TEST(Catalogue, Descriptions) {
    auto number = [](Qwerty::Guardians k, int level, std::string_view shown) {
        std::string d = Qwerty::getGuardianDescription(k, level);
        EXPECT_NE(d.find(shown), std::string::npos) << d;
    };
    number(Qwerty::guardian_Temperance, 20, "15");
    number(Qwerty::guardian_Virtue, 1, "15");
    number(Qwerty::guardian_Henmez, 2, "40");
    number(Qwerty::guardian_Fortuna, 3, "0.75");
    number(Qwerty::guardian_BigBang, 60, "600");  // above the cap: formatted all the same
    EXPECT_EQ(Qwerty::getGuardianDescription(Qwerty::guardian_Celsius, 4),
              std::string(strings::celsiusDescriptionHead) + "12" + std::string(strings::celsiusDescriptionTail));
    EXPECT_EQ(Qwerty::getGuardianDescription(Qwerty::guardian_none, 3), "");
    for (int k = 1; k < Qwerty::guardianKindCount; ++k)
        EXPECT_FALSE(Qwerty::getGuardianDescription(static_cast<Qwerty::Guardians>(k), 1).empty()) << k;

    Qwerty q;
    q.userGuardianList[0] = Qwerty::guardian_Ares;
    q.userGuardianLevel[0] = 7;
    EXPECT_EQ(q.getGuardianDescriptionInSlot(0), Qwerty::getGuardianDescription(Qwerty::guardian_Ares, 7));
}

TEST(Catalogue, NamesAndIcons) {
    rt::Log::setEcho(false);
    rt::Log::clear();
    EXPECT_EQ(Qwerty::getGuardianIconPath(Qwerty::guardian_none), Qwerty::getGuardianName(Qwerty::guardian_none));
    EXPECT_EQ(Qwerty::getGuardianIconPath(Qwerty::guardian_Bhaal),
              std::string(strings::guardianIconFolder) + std::string(strings::guardianIconNames[1]));
    EXPECT_EQ(Qwerty::getGuardianName(static_cast<Qwerty::Guardians>(40)), strings::fallbackGuardianName);

    EXPECT_EQ(Qwerty::getWeaponName(unit_hero::weapon_2_AssaultRifle), Qwerty::getWeaponName(unit_hero::weapon_4_commandoRifle));
    EXPECT_EQ(Qwerty::getWeaponName(unit_hero::weapon_5_megaPistol), Qwerty::getWeaponName(unit_hero::weapon_6_gigaPistol));
    for (auto w : {unit_hero::weapon_0_none, unit_hero::weapon_1_shortKnife, unit_hero::weapon_1_wallWood,
                   static_cast<unit_hero::Weapons>(60)})
        EXPECT_EQ(Qwerty::getWeaponName(w), strings::fallbackName) << w;
    const std::string pistolIcon = Qwerty::getWeaponIconPath(unit_hero::weapon_1_oldPistol);
    for (auto w : {unit_hero::weapon_0_none, unit_hero::weapon_1_shortKnife, static_cast<unit_hero::Weapons>(-1)})
        EXPECT_EQ(Qwerty::getWeaponIconPath(w), pistolIcon) << w;
    EXPECT_EQ(Qwerty::getWeaponIconPath(unit_hero::weapon_4_battleShotgun),
              Qwerty::getWeaponIconPath(unit_hero::weapon_1_pumpShotgun));
    EXPECT_EQ(rt::Log::errorCount(), 0u);  // none of the weapon fallbacks logs

    const std::string ironIcon = Qwerty::getItemIconPath(Qwerty::items_ironPiece);
    for (auto item : {Qwerty::items_pumpkin, Qwerty::items_sengokuCoin, Qwerty::items_magicOrb,
                      static_cast<Qwerty::Items>(14)}) {
        rt::Log::clear();
        EXPECT_EQ(Qwerty::getItemIconPath(item), ironIcon) << item;
        EXPECT_EQ(rt::Log::errorCount(), 1u) << item;
    }
    rt::Log::clear();
    EXPECT_EQ(Qwerty::getItemName(Qwerty::items_magicOrb), strings::fallbackName);
    EXPECT_EQ(rt::Log::errorCount(), 1u);
    EXPECT_EQ(Qwerty::getItemName(Qwerty::items_pumpkin), "Pumpkin");
    EXPECT_NE(Qwerty::getItemIconPath(Qwerty::items_terraStar), ironIcon);
}

}  // namespace
