// Rewards on their way: what drops carry is in the save from the frame they spawn until the
// frame they land, material pieces until the inventory save holds them, and what a stopped
// game left on its way is credited at the next start.
#include <numeric>
#include <string>
#include <vector>

#include "battle/DropItem.h"
#include "game/fixture.h"
#include "panels/far_save.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"

namespace {

using gtest_game::MainScene;

class PendingRewards : public MainScene {
protected:
    rt::Prefs& store() { return rt::Prefs::instance(); }
    std::vector<int> storedList(std::string_view key) { return SceneTools::parseIntList(store().getString(key)); }
    int storedItemCount(Qwerty::Items item) {
        std::vector<int> kinds = storedList(strings::keyInventoryList), counts = storedList(strings::keyInventoryNumber);
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == item) return counts[i];
        return 0;
    }
    DropItem* spawn(DropItem::DropType kind, double amount) {
        DropItem* d = e->getPooledDrop();
        d->spawn(kind, big_int_tamsu(amount), nullptr);
        return d;
    }
};

TEST_F(PendingRewards, ADropIsPendingFromItsSpawnToItsLandingInTheSameFrames) {
    started();
    frame(20);
    // Spawned: the store holds each currency's sum and each kind's count at once.
    DropItem* gold1 = spawn(DropItem::drop_gold, 120);
    DropItem* gold2 = spawn(DropItem::drop_gold, 30);
    spawn(DropItem::drop_token, 7);
    DropItem* card = spawn(DropItem::drop_card, Qwerty::cards_candy);
    EXPECT_EQ(store().getString(strings::keyPendingGold), "150");
    EXPECT_EQ(store().getString(strings::keyPendingToken), "7");
    EXPECT_EQ(storedList(strings::keyPendingCards)[Qwerty::cards_candy], 1);
    // One lands: the counter and the pending sum move together.
    gold1->creditNow();
    EXPECT_EQ(store().getString(strings::keyGold), "120");
    EXPECT_EQ(store().getString(strings::keyPendingGold), "30");
    gold2->creditNow();
    EXPECT_EQ(store().getString(strings::keyPendingGold), "0");
    card->creditNow();
    EXPECT_EQ(storedList(strings::keyPendingCards)[Qwerty::cards_candy], 0);
    EXPECT_EQ(store().getString(strings::keyPendingToken), "7");
    // Left alone, the token lands by itself (pop, settle, 180 frames of wait, flight).
    frame(260);
    EXPECT_EQ(store().getString(strings::keyToken), "7");
    EXPECT_EQ(store().getString(strings::keyPendingToken), "0");
}

TEST_F(PendingRewards, AMaterialPieceStaysPendingUntilTheInventorySaveHoldsIt) {
    started();
    frame(20);  // past the first 15 frames: the first pick-up saves at once
    const int before = storedItemCount(Qwerty::items_screw);
    DropItem* a = spawn(DropItem::drop_screw, 1);
    DropItem* b = spawn(DropItem::drop_screw, 1);
    EXPECT_EQ(storedList(strings::keyPendingItems)[Qwerty::items_screw], 2);
    a->creditNow();  // saved at once, with this piece
    EXPECT_EQ(storedItemCount(Qwerty::items_screw), before + 1);
    EXPECT_EQ(storedList(strings::keyPendingItems)[Qwerty::items_screw], 1);
    b->creditNow();  // the same frame: the throttle holds the inventory save back
    EXPECT_EQ(storedItemCount(Qwerty::items_screw), before + 1);
    EXPECT_EQ(storedList(strings::keyPendingItems)[Qwerty::items_screw], 1);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_screw), before + 2);
    // 15 frames later the inventory is written, and nothing is pending any more.
    frame(14);
    EXPECT_EQ(storedList(strings::keyPendingItems)[Qwerty::items_screw], 1);
    frame(1);
    EXPECT_EQ(storedItemCount(Qwerty::items_screw), before + 2);
    EXPECT_EQ(storedList(strings::keyPendingItems)[Qwerty::items_screw], 0);
}

TEST_F(PendingRewards, WhatWasOnItsWayAtTheLastStopIsCreditedOnceAtStart) {
    far_save::writeTo(dir, 120);
    scene->makeCurrent();
    store().open(dir);
    store().setString(strings::keyPendingGold, "50");
    store().setString(strings::keyPendingDiamond, "3");
    store().setString(strings::keyPendingToken, "7");
    std::vector<int> cards(Qwerty::cardKindCount, 0), items(Qwerty::itemKindCount, 0);
    cards[Qwerty::cards_candy] = 2;
    items[Qwerty::items_screw] = 3;
    items[Qwerty::items_pumpkin] = 1;  // a challenge currency: no quest step
    store().setString(strings::keyPendingCards, *SceneTools::joinInts(&cards));
    store().setString(strings::keyPendingItems, *SceneTools::joinInts(&items));
    // A material quest in slot 0: 30 pieces for 20 x gold, 5 so far.
    std::vector<int> quests(Qwerty::questSlots, 0);
    const int quest[] = {9, 30, 1, 20, 5};
    for (int i = 0; i < 5; ++i) quests[i] = quest[i];
    store().setString(strings::keyQuests, *SceneTools::joinInts(&quests));
    store().commitFrame();

    started();
    Qwerty& q = save();
    // The far save: 4.5e15 gold, 12345 diamonds, 98765 tokens, candy (16) x 3, screws 63,
    // pumpkins 86; plus what was pending.
    EXPECT_DOUBLE_EQ(q.userGold.storedInt, 4.5e15 + 50);
    EXPECT_DOUBLE_EQ(q.userDiamond.storedInt, 12345 + 3);
    EXPECT_DOUBLE_EQ(q.userToken.storedInt, 98765 + 7);
    EXPECT_EQ(q.userCardNumber[Qwerty::cards_candy - 1], 3 + 2);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_screw), 63 + 3);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 86 + 1);
    EXPECT_EQ(q.userQuest[4], 5 + 3);
    // In the store too, with nothing pending any more: a second start credits nothing again.
    EXPECT_EQ(store().getString(strings::keyDiamond), "12348");
    EXPECT_EQ(store().getString(strings::keyPendingGold), "0");
    EXPECT_EQ(store().getString(strings::keyPendingDiamond), "0");
    EXPECT_EQ(store().getString(strings::keyPendingToken), "0");
    EXPECT_EQ(storedList(strings::keyPendingCards), std::vector<int>(Qwerty::cardKindCount, 0));
    EXPECT_EQ(storedList(strings::keyPendingItems), std::vector<int>(Qwerty::itemKindCount, 0));
    EXPECT_EQ(storedItemCount(Qwerty::items_screw), 63 + 3);
    bool logged = false;
    for (const auto& l : rt::Log::lines()) logged = logged || l.text.find("credited now") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
