// Credits and look-ups of the save state.
#include "data/save_fixture.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"

namespace {

// Renders an array in the form the store uses for lists, so that a test can compare a whole list
// as one string. The result can be dereferenced because the pointer passed on is not null.
template <size_t N>
std::string joined(const std::array<int, N>& a) {
    std::vector<int> v(a.begin(), a.end());
    return *SceneTools::joinInts(&v);
}
// The same for arrays of enum values, which are cast to their numbers first.
template <class T, size_t N>
std::string joinedEnum(const std::array<T, N>& a) {
    std::vector<int> v;
    for (auto x : a) v.push_back(static_cast<int>(x));
    return *SceneTools::joinInts(&v);
}

TEST_F(SaveStateTest, SummonCostGrowsByTwoBelowTheThresholdThenByHalf) {
    Qwerty* q = Qwerty::getCurrent();
    q->guardianSummonCost.storedInt = 4;
    // Starting at 4, the cost doubles to 8 and 16, then grows by half: 16 to 24, 24 to 36, 36 to
    // 54. A cost of 8 still doubles and a cost of 16 doesn't, so the threshold lies between them.
    const double costs[] = {8, 16, 24, 36, 54};
    for (int i = 0; i < 5; ++i) {
        // The return value is the slot taken. Adding the same kind again uses the next free slot
        // rather than raising the level of the first.
        EXPECT_EQ(q->addGuardian(Qwerty::guardian_Ares), i);
        EXPECT_EQ(q->guardianSummonCost.storedInt, costs[i]);
        EXPECT_EQ(q->userGuardianLevel[i], 1);
    }
    // Reads the stored amount, not the one in memory, to show that the last summon saved its cost.
    EXPECT_EQ(Qwerty::readBigNumber(strings::keySummonCost).storedInt, 54);
}

TEST_F(SaveStateTest, FullGuardianListStillSavesAndKeepsTheCost) {
    Qwerty* q = Qwerty::getCurrent();
    // With a guardian in every slot there is no room left, so the call returns -1 and must not
    // charge the higher cost.
    q->userGuardianList.fill(Qwerty::guardian_Bhaal);
    q->guardianSummonCost.storedInt = 40;
    rt::Log::clear();
    EXPECT_EQ(q->addGuardian(Qwerty::guardian_Ares), -1);
    EXPECT_EQ(q->guardianSummonCost.storedInt, 40);
    // The fill above changed memory alone. Finding it in the store shows that the refused call
    // still saved the list.
    EXPECT_EQ(prefs().getString(strings::keyGuardianList), joinedEnum(q->userGuardianList));
    EXPECT_EQ(rt::Log::errorCount(), 1u);
}

TEST_F(SaveStateTest, WeaponsFillTheFirstEmptySlot) {
    Qwerty* q = Qwerty::getCurrent();
    q->userWeapons[0] = unit_hero::weapon_1_oldPistol;
    EXPECT_EQ(q->addWeapon(unit_hero::weapon_3_katana), 1);
    // The save writes the whole list, so slot 0, set directly in memory, appears as well: 1 for
    // the old pistol, 21 for the katana, then 0 for the next empty slot.
    EXPECT_EQ(prefs().getString(strings::keyWeapons).substr(0, 6), "1,21,0");
    q->userWeapons.fill(unit_hero::weapon_1_SMG);
    rt::Log::clear();
    // Taken after the fill, which isn't in the store yet. If the refused call saved anything, the
    // text would change.
    std::string before = prefs().getString(strings::keyWeapons);
    EXPECT_EQ(q->addWeapon(unit_hero::weapon_3_katana), -1);
    EXPECT_EQ(prefs().getString(strings::keyWeapons), before);  // nothing saved
    EXPECT_EQ(rt::Log::errorCount(), 1u);
}

TEST_F(SaveStateTest, CardsCountOnTheirSlotFirst) {
    Qwerty* q = Qwerty::getCurrent();
    q->userCardList[5] = Qwerty::cards_lottery;
    q->userCardNumber[5] = 2;
    EXPECT_EQ(q->addCard(Qwerty::cards_lottery), 5);  // slot 2 is empty but slot 5 holds it
    EXPECT_EQ(q->userCardNumber[5], 3);
    EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixCardCount, 5)), 3);  // saved at once
    // No slot holds this kind, so it goes to the first empty one, slot 0, with a count of 1.
    EXPECT_EQ(q->addCard(Qwerty::cards_gem), 0);
    EXPECT_EQ(q->userCardNumber[0], 1);
    EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixCardCount, 5)), 3);
    EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixCardKind, 0)), Qwerty::cards_gem);

    // Every slot now holds another kind, so there is neither a matching slot nor an empty one for
    // the next card.
    q->userCardList.fill(Qwerty::cards_inspire);
    rt::Log::clear();
    EXPECT_EQ(q->addCard(Qwerty::cards_fly), -1);
    EXPECT_EQ(rt::Log::errorCount(), 1u);
}

// The throttle lets at most one inventory save through every 15 frames, and what it writes
// is the inventory with the newest pick-up; a held-back pick-up is written as soon as the
// throttle allows, or when the game pauses or quits.
TEST_F(SaveStateTest, InventorySavesKeepTheNewestPickUp) {
    Qwerty* q = Qwerty::getCurrent();
    // The controller has to exist before the first pick-up, because the throttle reads the frame
    // count from it.
    engine& e = controller();
    // Reads the count of slot 0 from the store, which can lag behind the count in memory while a
    // save is held back.
    auto storedCount = [] { return SceneTools::parseIntList(prefs().getString(strings::keyInventoryNumber))[0]; };

    // The last save frame starts at 0, so at frame 100 the first pick-up is saved immediately.
    e.frameCount = 100;
    EXPECT_EQ(q->addInventoryItem(Qwerty::items_screw), 0);
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(q->lastInventorySaveFrame, 100);

    e.frameCount = 110;
    EXPECT_EQ(q->addInventoryItem(Qwerty::items_screw), 0);
    EXPECT_EQ(q->userInventoryNumber[0], 2);
    EXPECT_EQ(storedCount(), 1);  // held back

    // Frame 114 is 14 frames after the save at 100 and still too early; frame 115 is 15 after it
    // and writes the held-back count of 2.
    e.frameCount = 114;
    q->saveInventoryIfDue();
    EXPECT_EQ(storedCount(), 1);
    e.frameCount = 115;
    q->saveInventoryIfDue();
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(q->lastInventorySaveFrame, 115);

    // One frame after the last save, so this pick-up is held back and the stored slot 1 still
    // shows -1, the mark of an empty slot. The flush ignores the throttle.
    e.frameCount = 116;
    q->addInventoryItem(Qwerty::items_ironPiece);
    EXPECT_EQ(SceneTools::parseIntList(prefs().getString(strings::keyInventoryList))[1], -1);
    q->flushPendingInventory();  // the app pauses
    EXPECT_EQ(SceneTools::parseIntList(prefs().getString(strings::keyInventoryList))[1], Qwerty::items_ironPiece);
    EXPECT_FALSE(q->inventoryPending);

    Qwerty* r = restart();
    EXPECT_EQ(r->userInventoryNumber[0], 2);
    EXPECT_EQ(r->userInventoryList[1], Qwerty::items_ironPiece);
}

TEST_F(SaveStateTest, FirstPickUpSavesOnceTheFrameCountReachesFifteen) {
    Qwerty* q = Qwerty::getCurrent();
    engine& e = controller();
    // Counted from 0, frame 14 is not yet due and frame 15 is. The save made then includes both
    // pick-ups, hence the stored count of 2.
    e.frameCount = 14;
    q->addInventoryItem(Qwerty::items_goldDust);
    EXPECT_TRUE(q->inventoryPending);
    e.frameCount = 15;
    q->addInventoryItem(Qwerty::items_goldDust);
    EXPECT_FALSE(q->inventoryPending);
    EXPECT_EQ(SceneTools::parseIntList(prefs().getString(strings::keyInventoryNumber))[0], 2);
}

TEST_F(SaveStateTest, FullInventory) {
    Qwerty* q = Qwerty::getCurrent();
    // No slot is empty and none holds the item to be added, so the call returns -1 and logs one
    // line. An item that isn't held counts as 0.
    q->userInventoryList.fill(Qwerty::items_screw);
    rt::Log::clear();
    EXPECT_EQ(q->addInventoryItem(Qwerty::items_terraStar), -1);
    EXPECT_EQ(rt::Log::errorCount(), 1u);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_terraStar), 0);
    q->userInventoryNumber[0] = 9;
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_screw), 9);  // the first slot holding it
}

TEST_F(SaveStateTest, CostumeUnlocks) {
    Qwerty* q = Qwerty::getCurrent();
    auto before = prefs().getString(strings::keyCostumeTed);
    // These two heroes have no costume list of their own, and unlocking for them must not touch
    // Ted's.
    for (auto name : {strings::heroNameWall, strings::heroNameSmith}) q->unlockCostume(2, name);
    EXPECT_EQ(prefs().getString(strings::keyCostumeTed), before);
    q->unlockCostume(3, strings::heroNameClaire);
    q->unlockCostume(4, strings::heroNameLeon);
    q->unlockCostume(1, strings::heroNameTed);
    EXPECT_EQ(q->userCostume_claire[3], 1);
    EXPECT_EQ(q->userCostume_leon[4], 1);
    // Slot 0 is owned from the start of a new game and slot 1 was just unlocked, so the stored
    // text begins with two ones.
    EXPECT_EQ(prefs().getString(strings::keyCostumeTed).substr(0, 5), "1,1,0");
    EXPECT_EQ(prefs().getString(strings::keyCostumeClaire), joined(q->userCostume_claire));
    rt::Log::clear();
    // The costume lists have 99 entries, 0 to 98, so 99 is the first index past the end.
    q->unlockCostume(99, strings::heroNameTed);  // past the list: logged, nothing written past it
    EXPECT_EQ(rt::Log::errorCount(), 1u);
}

TEST_F(SaveStateTest, HeroAndGuardianLookUps) {
    Qwerty* q = Qwerty::getCurrent();
    EXPECT_EQ(q->findHero(strings::heroNameLeon), q->userHeroes[4].get());
    rt::Log::clear();
    EXPECT_EQ(q->findHero("Nobody"), nullptr);
    EXPECT_EQ(rt::Log::errorCount(), 1u);

    // The same guardian stands in two slots with different levels. The look-up gives 4, from the
    // lower slot, not the higher level or the sum. A guardian that isn't held has level 0.
    q->userGuardianList[2] = Qwerty::guardian_Atlas;
    q->userGuardianLevel[2] = 4;
    q->userGuardianList[7] = Qwerty::guardian_Atlas;
    q->userGuardianLevel[7] = 9;
    EXPECT_EQ(q->getGuardianLevel(Qwerty::guardian_Atlas), 4);
    EXPECT_EQ(q->getGuardianLevel(Qwerty::guardian_Hadez), 0);
}

TEST_F(SaveStateTest, CurrencyCreditsSaveAndPulseTheGold) {
    Qwerty* q = Qwerty::getCurrent();
    engine& e = controller();
    big_int_tamsu ten(10);
    // Adding the same object twice must give 20 and leave it at 10.
    q->addGold(ten);
    q->addGold(ten);
    q->addDiamond(ten);
    // An amount far beyond a 64-bit integer, which must still come back from its stored text as
    // exactly the same double.
    q->addToken(big_int_tamsu(2.5e30));
    EXPECT_EQ(ten.storedInt, 10);  // the caller's amount is only read
    EXPECT_EQ(e.txtGold_animationState, 1);
    EXPECT_EQ(Qwerty::readBigNumber(strings::keyGold).storedInt, 20);
    EXPECT_EQ(Qwerty::readBigNumber(strings::keyDiamond).storedInt, 10);
    EXPECT_EQ(Qwerty::readBigNumber(strings::keyToken).storedInt, 2.5e30);
}

TEST_F(SaveStateTest, Events) {
    Qwerty* q = Qwerty::getCurrent();
    q->setEvent(Qwerty::event_watch_ads_cooldown, 30);
    q->incrementEvent(Qwerty::event_achievement_bosses_killed);
    q->incrementEvent(Qwerty::event_achievement_bosses_killed);
    EXPECT_EQ(q->getEvent(Qwerty::event_watch_ads_cooldown), 30);
    auto stored = SceneTools::parseIntList(prefs().getString(strings::keyEvents));
    EXPECT_EQ(stored[Qwerty::event_achievement_bosses_killed], 2);
    rt::Log::clear();
    // Events outside the list are refused in all three calls: reading gives 0, writing and
    // counting do nothing, and each logs one line, which makes the three errors below.
    EXPECT_EQ(q->getEvent(static_cast<Qwerty::Events>(999)), 0);
    q->setEvent(static_cast<Qwerty::Events>(-1), 3);
    std::string before = prefs().getString(strings::keyEvents);
    q->incrementEvent(static_cast<Qwerty::Events>(Qwerty::eventSlots));
    EXPECT_EQ(rt::Log::errorCount(), 3u);
    EXPECT_EQ(prefs().getString(strings::keyEvents), before);  // refused before anything is written
}

}  // namespace
