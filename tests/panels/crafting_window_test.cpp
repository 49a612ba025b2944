// The crafting window: the tier bands by stage, the recipe display with its tints and craft
// button, the craft itself, and the refusals (locked, short, full list, nothing selected).
#include <map>
#include <vector>

#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;
namespace pn = strings::panels;

class Crafting : public MainScene {
protected:
    // Sets the stage and the unlock event before the start and leaves the opening to the test,
    // which may still have materials or slots to prepare.
    engine& game(int stage) {
        save().userStage = stage;
        save().userEvent[Qwerty::event_craftingLocked] = 1;
        return started();
    }
    CraftingWindow& w() { return e->craftingWindow; }
    // Empty until the window has been opened once, so craftShown() and the recipe lookups need an
    // earlier successful opening.
    rt::Object* panel() { return w().craftingPanel.get(); }
    bool craftShown() { return panel()->findChild(pn::craftingCraft)->activeSelf(); }
    // Adds 1 for each entry that is not being destroyed, so a grid being replaced is not counted
    // twice.
    int entries() {
        int n = 0;
        for (rt::Object* c : w().craftingWeaponList->children()) n += !c->isBeingDestroyed();
        return n;
    }
    // Sets one slot and leaves the others alone. The same item may be put into several slots,
    // which the tests use to check that amounts are added up.
    void give(int slot, Qwerty::Items item, int count) {
        save().userInventoryList[static_cast<size_t>(slot)] = item;
        save().userInventoryNumber[static_cast<size_t>(slot)] = count;
    }
};

struct BandCase {
    // A next of -1 means that no further tier follows. With a count of 0 nothing is offered, and
    // first is not compared.
    int stage, tier, count, first, next;
};
class Bands : public Crafting, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, TheStageChoosesTheOfferedWeaponsAndTheNextTierText) {
    const BandCase& b = GetParam();
    engine& c = game(b.stage);
    c.openCraftingPanel();
    EXPECT_EQ(w().craftingTier, b.tier);
    EXPECT_EQ(w().craftingNextTierStage, b.next);
    // The list has room for more than is offered; an entry of 0 or less is unused and does not
    // count.
    int offered = 0;
    for (int v : c.craftableWeapons) offered += v > 0;
    EXPECT_EQ(offered, b.count);
    if (b.count) {
        EXPECT_EQ(c.craftableWeapons[0], b.first);
    }
    // The newest tier's six weapons, then the six of the tier before (first weapon by tier).
    const std::map<int, int> firstOfTier = {{2, 7}, {3, 17}, {4, 27}, {5, 36}, {6, 42}, {7, 48}};
    // Builds the expected order by hand. At stage 81, tier 3 gives 17 to 22 and then 7 to 12 from
    // tier 2; at stage 0, tier 2 has no earlier tier to add and gives only 7 to 12.
    std::vector<int> want;
    if (b.count) {
        for (int i = 0; i < 6; ++i) want.push_back(firstOfTier.at(b.tier) + i);
        if (b.tier > 2)
            for (int i = 0; i < 6; ++i) want.push_back(firstOfTier.at(b.tier - 1) + i);
    }
    // Only the first want.size() entries are compared. Without an offer both sides are empty, and
    // the count above is what shows that nothing is craftable.
    EXPECT_EQ(std::vector<int>(c.craftableWeapons.begin(), c.craftableWeapons.begin() + static_cast<long>(want.size())),
              want);
    EXPECT_EQ(entries(), b.count);
    EXPECT_EQ(w().txtCraftingInfo->text, b.next < 0 ? std::string(pn::allTiersText) : pn::nextTierText(b.next));
}

// The bands are tested at both ends, as the last stage of a band is inclusive: 80 is still tier 2
// and 81 is tier 3. From 521 on no tier is offered, which is not the same as staying at tier 7.
INSTANTIATE_TEST_SUITE_P(
    Stages, Bands,
    ::testing::Values(BandCase{0, 2, 6, unit_hero::weapon_2_revolver, 81}, BandCase{80, 2, 6, 7, 81},
                      BandCase{81, 3, 12, unit_hero::weapon_3_taurusGun, 151}, BandCase{150, 3, 12, 17, 151},
                      BandCase{151, 4, 12, unit_hero::weapon_4_desertEagle, 221}, BandCase{220, 4, 12, 27, 221},
                      BandCase{221, 5, 12, unit_hero::weapon_5_megaPistol, 301}, BandCase{300, 5, 12, 36, 301},
                      BandCase{301, 6, 12, 42, 391}, BandCase{390, 6, 12, 42, 391},
                      BandCase{391, 7, 12, unit_hero::weapon_7_terraPistol, -1}, BandCase{520, 7, 12, 48, -1},
                      BandCase{521, 0, 0, 0, -1}, BandCase{9000, 0, 0, 0, -1}));

TEST_F(Crafting, AtTheLastLimitThereIsNothingToCraftAndNoCraftButton) {
    engine& c = game(521);
    c.openCraftingPanel();
    EXPECT_EQ(entries(), 0);
    EXPECT_FALSE(craftShown());
    EXPECT_TRUE(w().txtCraftingInfo->object()->activeSelf());
    EXPECT_FALSE(w().selectedCraftEntry);
    // Crafting anyway refuses.
    int before = 0;
    // Counts the filled slots, so a weapon added anywhere in the list would be noticed.
    for (auto v : save().userWeapons) before += v != 0;
    // Called directly because the hidden button cannot be used; craftWeapon() has to refuse by
    // itself. The open window is the sign of a refusal, since a successful craft closes it.
    c.craftWeapon();
    int after = 0;
    for (auto v : save().userWeapons) after += v != 0;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(c.isCraftingPanelOpen);
    // A weapon_0_none selection refuses too.
    w().selectedCraftWeapon = unit_hero::weapon_0_none;
    c.craftWeapon();
    EXPECT_TRUE(c.isCraftingPanelOpen);
}

TEST_F(Crafting, AWindowBuiltAtTheLastTierKeepsItsGridAfterTheLastLimit) {
    // Stage 500 lies in the last band, 391 to 520, so the grid is built with twelve entries.
    engine& c = game(500);
    c.openCraftingPanel();
    c.onCraftingPanelClick(std::string(pn::craftingClose));
    // Stage 600 would give an empty grid if the window were first built now. The reopening keeps
    // the existing grid and its selection instead.
    save().userStage = 600;
    c.openCraftingPanel();
    EXPECT_EQ(entries(), 12);
    EXPECT_TRUE(w().selectedCraftEntry);
}

TEST_F(Crafting, ALockedWindowOnlyTellsSo) {
    engine& c = started();
    EXPECT_EQ(c.buttonCrafting->getComponent<rt::SpriteRenderer>()->color, rt::Color(0.3f, 0.3f, 0.3f, 1));
    c.openCraftingPanel();
    EXPECT_FALSE(c.isCraftingPanelOpen);
    EXPECT_FALSE(w().craftingPanel);
    EXPECT_TRUE(c.messagePopup);
}

TEST_F(Crafting, ShortMaterialsAreRedAndHideTheCraftUntilTheDropsArrive) {
    // The revolver: 20 screws and 20 iron pieces; rows 3 and 4 unused.
    give(0, Qwerty::items_screw, 5);
    // Exactly the amount needed, which must count as enough: this icon stays white while the
    // screws are red.
    give(1, Qwerty::items_ironPiece, 20);
    engine& c = game(10);
    c.openCraftingPanel();
    ASSERT_EQ(w().selectedCraftWeapon, unit_hero::weapon_2_revolver);
    // Both renderers are kept across the refreshes below, so a refresh has to tint the existing
    // icons and not build new ones.
    auto* icon1 = panel()->findChild(std::string(pn::recipeIconPrefix) + "1")->getComponent<rt::SpriteRenderer>();
    auto* icon2 = panel()->findChild(std::string(pn::recipeIconPrefix) + "2")->getComponent<rt::SpriteRenderer>();
    EXPECT_EQ(icon1->color, rt::Color(0.8f, 0.25f, 0.25f, 1));
    EXPECT_EQ(icon2->color, rt::Color(1, 1, 1, 1));
    EXPECT_EQ(panel()->findChild(std::string(pn::recipeAmountPrefix) + "1")->getComponent<rt::TextLabel>()->text, "5/20");
    for (std::string_view p : {pn::recipeIconPrefix, pn::recipeNamePrefix, pn::recipeAmountPrefix}) {
        EXPECT_FALSE(panel()->findChild(std::string(p) + "3")->activeSelf());
        EXPECT_FALSE(panel()->findChild(std::string(p) + "4")->activeSelf());
    }
    EXPECT_FALSE(craftShown());
    // A second slot of screws counts with the first; the refresh shows the craft within 20 frames.
    give(7, Qwerty::items_screw, 15);
    frame(20);
    EXPECT_TRUE(craftShown());
    EXPECT_EQ(icon1->color, rt::Color(1, 1, 1, 1));
    // Spent down to a single screw: the row shows exactly what is held.
    give(0, Qwerty::items_screw, 1);
    // Slot 7 still names screws but holds none, so it must add nothing: 1 + 0 gives "1/20".
    give(7, Qwerty::items_screw, 0);
    frame(20);
    EXPECT_EQ(panel()->findChild(std::string(pn::recipeAmountPrefix) + "1")->getComponent<rt::TextLabel>()->text, "1/20");
    EXPECT_EQ(panel()->findChild(std::string(pn::recipeAmountPrefix) + "2")->getComponent<rt::TextLabel>()->text, "20/20");
    EXPECT_FALSE(craftShown());
}

TEST_F(Crafting, CraftingTakesFromEveryMatchingSlotInOrderAddsTheWeaponAndCloses) {
    // The recipe takes 20 screws and 20 iron pieces. Slot 0 gives its 12 screws and slot 2 the
    // remaining 8, leaving 30 - 8 = 22; the iron goes from 25 to 5.
    give(0, Qwerty::items_screw, 12);
    give(1, Qwerty::items_ironPiece, 25);
    give(2, Qwerty::items_screw, 30);
    engine& c = game(10);
    // Ted's first weapon already holds a slot of the list: the craft takes the next free one.
    int freeSlot = 0;
    while (save().userWeapons[freeSlot] != unit_hero::weapon_0_none) ++freeSlot;
    c.openCraftingPanel();
    ASSERT_TRUE(craftShown());
    c.onButton(std::string(pn::craftingCraft));
    EXPECT_FALSE(c.isCraftingPanelOpen);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(save().userInventoryNumber[0], 0);
    EXPECT_EQ(save().userInventoryNumber[2], 22);
    EXPECT_EQ(save().userInventoryNumber[1], 5);
    EXPECT_EQ(save().userWeapons[freeSlot], unit_hero::weapon_2_revolver);
    // Success is told by a notice, while the refusals in these tests use the message popup.
    EXPECT_TRUE(c.noticePopup);
    // The hero grid shows the new weapon.
    EXPECT_NE(c.scrollViewWeapon->findChild(pn::scrollContent)->findChild("weapon_" + std::to_string(freeSlot)),
              nullptr);
}

TEST_F(Crafting, AFullWeaponListKeepsTheMaterials) {
    // Filled before the start, so no slot is free and the missing space is the only reason to
    // refuse: 40 of each material is plenty.
    for (auto& w : save().userWeapons) w = unit_hero::weapon_1_oldPistol;
    give(0, Qwerty::items_screw, 40);
    give(1, Qwerty::items_ironPiece, 40);
    engine& c = game(10);
    c.openCraftingPanel();
    c.onButton(std::string(pn::craftingCraft));
    EXPECT_TRUE(c.isCraftingPanelOpen);
    // The free slot has to be looked for before anything is taken; in the other order the
    // materials would be gone without a weapon to show for them.
    EXPECT_EQ(save().userInventoryNumber[0], 40);
    EXPECT_EQ(save().userInventoryNumber[1], 40);
    ASSERT_TRUE(c.messagePopup);
    EXPECT_EQ(c.messagePopup->getComponent<rt::TextLabel>()->text, pn::msgWeaponListFull);
}

TEST_F(Crafting, TheAmountsAreTestedAgainAtTheCraft) {
    give(0, Qwerty::items_screw, 40);
    give(1, Qwerty::items_ironPiece, 40);
    engine& c = game(10);
    // A copy, not a reference, so it keeps the list as it was before the craft.
    auto weaponsBefore = save().userWeapons;
    c.openCraftingPanel();
    ASSERT_TRUE(craftShown());
    // No frame runs before the click, so the window still offers the craft as if 40 were held.
    // craftWeapon() must count the inventory again, find 3 of 20 and change nothing.
    save().userInventoryNumber[0] = 3;  // gone before the next refresh
    c.onButton(std::string(pn::craftingCraft));
    EXPECT_TRUE(c.isCraftingPanelOpen);
    EXPECT_EQ(save().userInventoryNumber[0], 3);
    EXPECT_EQ(save().userWeapons, weaponsBefore);
}

TEST_F(Crafting, SelectingAnEntryShowsItsRecipeAndReopeningKeepsTheSelection) {
    // Stage 100 is in the tier 3 band, so the grid begins with the six tier 3 weapons and entry 4
    // is the fifth of them.
    engine& c = game(100);
    c.openCraftingPanel();
    rt::Object* katana = w().craftingWeaponList->findChild(std::string(pn::weaponEntryPrefix) + "4");
    ASSERT_NE(katana, nullptr);
    katana->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(w().selectedCraftWeapon, unit_hero::weapon_3_katana);
    EXPECT_EQ(w().txtCraftingName->text, Qwerty::getWeaponName(unit_hero::weapon_3_katana));
    // The marker is moved under the chosen entry, so its parent tells which entry is selected.
    EXPECT_EQ(w().craftingPanelPart->parent(), katana);
    c.onButton(std::string(pn::craftingClose));
    EXPECT_FALSE(c.isCraftingPanelOpen);
    c.openCraftingPanel();
    EXPECT_EQ(w().selectedCraftWeapon, unit_hero::weapon_3_katana);
    // The very same object as before the closing, so the reopening has shown the old grid again
    // and not built another.
    EXPECT_EQ(w().selectedCraftEntry.get(), katana);
    // One marker, the template's own, sits under the selected entry.
    int markers = 0;
    // Walks the whole scene and not just the grid, so a copy of the marker left somewhere else
    // would be counted too.
    scene->walkAll([&](rt::Object& o) {
        markers += o.name() == pn::craftingMarker && !o.isBeingDestroyed();
        return true;
    });
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(w().craftingPanelPart->parent(), katana);
    // The selected entry gone, the next refresh (every 20 frames) shows the grid's first weapon.
    scene->destroyImmediate(katana);
    frame(20);
    rt::Object* first = w().craftingWeaponList->findChild(std::string(pn::weaponEntryPrefix) + "0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w().selectedCraftEntry.get(), first);
    EXPECT_EQ(w().selectedCraftWeapon, unit_hero::weapon_3_taurusGun);
    EXPECT_EQ(w().txtCraftingName->text, Qwerty::getWeaponName(unit_hero::weapon_3_taurusGun));
}

}  // namespace
