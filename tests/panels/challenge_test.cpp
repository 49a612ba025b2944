// The challenge window: locks, tabs, exchange rows, purchases and the start.
#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

// The tests share one order: put the state into the save, start the scene, open the window, then
// read its live objects. Row and tab lookups search the current children on each call, because a
// selection, a purchase or a reopening can replace what an earlier pointer named.
class Challenge : public MainScene {
protected:
    // The stage and the unlock event go into the save before started(), so the scene comes up with
    // both already set. Currency or owned costumes that a test needs at the opening must likewise
    // be written before this call.
    engine& opened(int stage) {
        save().userStage = stage;
        save().userEvent[Qwerty::event_challengeLocked] = 1;
        started();
        e->openChallengePanel();
        frame(10);
        return *e;
    }
    rt::Object* tab(int n) {
        return e->challengeWindow.challengeTabContent->findChild(std::string(prog::challengeTabPrefixName) + std::to_string(n));
    }
    // Rows being destroyed can still hang among the children until their frame ends. Counting them
    // would mix the old list with the new one right after a refresh.
    std::vector<rt::Object*> rows() {
        std::vector<rt::Object*> out;
        for (auto* r : e->challengeWindow.challengeRowContent->children())
            if (!r->isBeingDestroyed()) out.push_back(r);
        return out;
    }
    // Returns null when no live row has the name, which is the prefix followed by the weapon name.
    // Costume rows are found by their picture instead, as the costume test does.
    rt::Object* row(std::string_view name) {
        for (auto* r : rows())
            if (r->name() == std::string(prog::exchangeRowPrefix) + std::string(name)) return r;
        return nullptr;
    }
    // The row must exist: nothing here tests for null. The click goes straight to the button
    // without running a frame, so two calls in a row act on the same row object.
    void buy(rt::Object* r) { r->findChild(prog::exchangeBuy)->getComponent<rt::UiButton>()->click(); }
    // Writes slot 0 outright, so a second call replaces the first item instead of adding to it.
    void give(Qwerty::Items item, int count) {
        save().userInventoryList[0] = item;
        save().userInventoryNumber[0] = count;
    }
};

TEST_F(Challenge, ALockedFeatureOnlyShowsItsMessage) {
    engine& c = started();
    EXPECT_EQ(c.buttonChallenge->getComponent<rt::SpriteRenderer>()->color.r, 0.3f);
    c.onButton(std::string(ui::buttonChallenge));
    EXPECT_FALSE(c.isChallengePanelOpen);
    EXPECT_FALSE(c.challengeWindow.challengePanel);
    EXPECT_GT(c.messageTimer, 0);
}

TEST_F(Challenge, TabsUnlockByStage) {
    // Stage 104 is one below the 105 that tab 2 asks for, so this is the last stage at which it
    // must still be locked.
    engine& c = opened(104);
    rt::Object* lock = tab(2)->findChild(prog::challengeLockName);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getComponent<rt::UiText>()->text, prog::challengeLockText(105));
    EXPECT_FLOAT_EQ(tab(2)->getComponent<rt::UiImage>()->color.r, 0.1f);
    EXPECT_NE(tab(3)->findChild(prog::challengeLockName), nullptr);
    // A locked tab cannot be chosen.
    tab(2)->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(c.selectedChallenge, 1);
    c.onButton(std::string(prog::closeButton));
    EXPECT_FALSE(c.challengeWindow.challengePanel->activeSelf());  // hidden at once, clicks swallowed for 10 frames
    EXPECT_TRUE(c.isChallengePanelOpen);
    // One frame more than the ten that swallow clicks, so the flag has cleared before the window
    // is opened again.
    frame(11);
    EXPECT_FALSE(c.isChallengePanelOpen);
    // Exactly the required stage, which shows that the limit is inclusive. The save changes while
    // the window is closed, so the reopening has to work out the locks afresh.
    save().userStage = 105;
    c.onButton(std::string(ui::buttonChallenge));
    frame();
    EXPECT_EQ(tab(2)->findChild(prog::challengeLockName), nullptr);
    EXPECT_FLOAT_EQ(tab(2)->getComponent<rt::UiImage>()->color.r, 1.f);
    tab(2)->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(c.selectedChallenge, 2);
    EXPECT_EQ(c.challengeCurrencyItem, Qwerty::items_sengokuCoin);
    frame();
    EXPECT_EQ(rows().size(), 9u);  // two cards, three costumes, four weapons
}

TEST_F(Challenge, CostumeRowsListOnlyCostumesNotOwned) {
    // Written before the start so that the first list already leaves it out: the nine rows of a
    // fresh save become eight.
    save().userCostume_claire[1] = 1;
    engine& c = opened(50);
    EXPECT_EQ(rows().size(), 8u);  // two cards, two costumes, four weapons
    (void)c;
}

TEST_F(Challenge, APurchasePaysOnceAndGreysTheButtonsWithinTenFrames) {
    // The staff costs 80, so 100 covers one purchase and leaves 20, too little for the second tap.
    give(Qwerty::items_pumpkin, 100);
    engine& c = opened(50);
    EXPECT_EQ(c.challengeCurrencyCount, 100);
    std::string staff = Qwerty::getWeaponName(unit_hero::weapon_2_batStaff);
    rt::Object* r = row(staff);
    ASSERT_NE(r, nullptr);
    buy(r);
    buy(r);  // the second tap finds 20: nothing
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 20);
    int owned = 0;
    // Looks through the whole list, since the slot a purchase fills does not matter here, only
    // that the two taps added a single staff.
    for (auto w : save().userWeapons)
        if (w == unit_hero::weapon_2_batStaff) ++owned;
    EXPECT_EQ(owned, 1);
    // The inventory drops at the click, but the window's own count and button tints follow at its
    // refresh. The row is looked up again afterwards in case the refresh replaced it.
    frame(10);
    EXPECT_EQ(c.challengeCurrencyCount, 20);
    EXPECT_FLOAT_EQ(row(staff)->findChild(prog::exchangeBuy)->getComponent<rt::UiImage>()->color.r, 0.3f);
}

TEST_F(Challenge, ACostumeIsChargedOnceAndAFullWeaponListIsNotCharged) {
    give(Qwerty::items_pumpkin, 500);
    save().userEvent[Qwerty::event_tutorial_costume] = 1;
    engine& c = opened(50);
    // A costume row is recognised by its icon, which works because loading the same sprite name
    // again gives an equal sprite.
    rt::Object* ted = nullptr;
    for (auto* r : rows())
        if (r->findChild(prog::exchangePicture)->getComponent<rt::UiImage>()->sprite ==
            SceneTools::loadSprite(strings::costumeIconsTed[1]))
            ted = r;
    ASSERT_NE(ted, nullptr);
    buy(ted);
    // After the first purchase 380 is left, enough for another 120, so it is the ownership and not
    // the balance that must refuse this click.
    buy(ted);
    EXPECT_EQ(save().userCostume_ted[1], 1);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 500 - 120);
    // With no free slot the purchase has to stop before the payment, so the balance stays at 380.
    save().userWeapons.fill(unit_hero::weapon_1_oldPistol);
    buy(row(Qwerty::getWeaponName(unit_hero::weapon_2_Machete)));
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 380);
    (void)c;
}

// Each challenge with its currency, its exchange rows (cards, a costume row per hero, weapons)
// and, once started, its number of stages and key.
TEST_F(Challenge, EachChallengeHasItsCurrencyRowsAndStages) {
    // The currency, rows and weapons are compared for each tab; the stages and key only for the
    // last one, because the test starts a single challenge.
    struct Case {
        int n;
        Qwerty::Items currency;
        size_t rows;
        std::vector<unit_hero::Weapons> weapons;
        int stages;
        std::string_view key;
    };
    const Case cases[] = {
        {1, Qwerty::items_pumpkin, 9,
         {unit_hero::weapon_2_batStaff, unit_hero::weapon_2_jackOLantern, unit_hero::weapon_2_Machete,
          unit_hero::weapon_2_skeletonStaff},
         10, ui::challengeKey1},
        {2, Qwerty::items_sengokuCoin, 9,
         {unit_hero::weapon_3_shuriken, unit_hero::weapon_3_thiefDagger, unit_hero::weapon_3_warfan,
          unit_hero::weapon_3_hellfireBow},
         12, ui::challengeKey2},
        {3, Qwerty::items_magicOrb, 7,
         {unit_hero::weapon_4_magicGun, unit_hero::weapon_4_spikeWall, unit_hero::weapon_4_iceStaff}, 12,
         ui::challengeKey3},
    };
    // Stage 205 is high enough for all three tabs, which the loop needs because a locked tab
    // ignores its click.
    engine& c = opened(205);
    for (const Case& k : cases) {
        tab(k.n)->getComponent<rt::UiButton>()->click();
        frame();
        EXPECT_EQ(c.selectedChallenge, k.n);
        EXPECT_EQ(c.challengeCurrencyItem, k.currency) << k.n;
        EXPECT_EQ(rows().size(), k.rows) << k.n;
        for (auto w : k.weapons) EXPECT_NE(row(Qwerty::getWeaponName(w)), nullptr) << k.n << " " << w;
    }
    // Tab 3 is selected last: its start runs twelve stages under its own key.
    c.onButton(std::string(prog::challengeStartButton));
    EXPECT_EQ(c._gameChallengeActive, cases[2].key);
    EXPECT_EQ(c._gameChallengeMaxStage, cases[2].stages);
}

TEST_F(Challenge, StartBeginsTheChallengeAndHidesTheStartButton) {
    engine& c = opened(50);
    // No tab was clicked, so the start takes the first challenge, with its own key and ten stages.
    c.onButton(std::string(prog::challengeStartButton));
    EXPECT_EQ(c._gameChallengeActive, ui::challengeKey1);
    EXPECT_EQ(c._gameChallengeMaxStage, 10);
    ASSERT_TRUE(c._gameChallenge_bg);
    ASSERT_TRUE(c._gameChallenge_floor);
    // The background begins fully transparent and fades in; 70 frames later it must be opaque.
    EXPECT_EQ(c._gameChallenge_bg->getComponent<rt::SpriteRenderer>()->color.a, 0.f);
    // The 10 frames after closing swallow clicks, then the flag clears.
    EXPECT_TRUE(c.isChallengePanelOpen);
    c.onButton(std::string(prog::challengeStartButton));
    frame(10);
    EXPECT_FALSE(c.isChallengePanelOpen);
    frame(60);
    EXPECT_FLOAT_EQ(c._gameChallenge_bg->getComponent<rt::SpriteRenderer>()->color.a, 1.f);
    // Opened again while the challenge runs, the window must come up without its start button.
    c.onButton(std::string(ui::buttonChallenge));
    frame(10);
    EXPECT_FALSE(c.challengeWindow.challengePanel->findChild(prog::challengeStartButton)->activeSelf());
}

}  // namespace
