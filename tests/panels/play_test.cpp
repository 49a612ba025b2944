// A new save played in this process by taps, as a player follows the tutorial: the first two
// tutorials through stage 1, the guardian and challenge tutorials opening their features at
// their stages, and the free-diamond video watched from the store.
#include "battle/unit_hero.h"
#include "game/fixture.h"
#include "platform/sdk/OfflineAdSdk.h"
#include "runtime/render/Ui.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

namespace prog = strings::prog;
namespace ui = strings::ui;

class Play : public gtest_game::MainScene {
protected:
    // A press and release at the centre of the named active object, as the script's tap does.
    void tap(std::string_view name) {
        rt::Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        rt::Vec3 w = o->transform().position();
        float ppu = 960 / (2 * 1.4225f);
        rt::Vec2 px{w.x * ppu + 270, 480 - w.y * ppu};
        rt::Input::pressAt(px);
        frame();
        rt::Input::releaseAt(px);
        frame();
    }
    void tapAnywhere() {
        rt::Input::pressAt({5, 5});
        frame();
        rt::Input::releaseAt({5, 5});
        frame();
    }
    // Frames until the condition holds (at most `limit`); false when it never did.
    template <class F>
    bool until(F&& done, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Quests that no stage finishes, so that no quest tutorial takes over.
    void longQuests() {
        auto& q = save().userQuest;
        q[0] = engine::quest_kill_enemies, q[1] = 99999, q[2] = engine::reward_gold, q[3] = 1;
        q[10] = engine::quest_advance_stages, q[11] = 9999, q[12] = engine::reward_gold, q[13] = 1;
        q[20] = engine::quest_collect_material, q[21] = 9999, q[22] = engine::reward_gold, q[23] = 1;
    }
    int event(int e) { return save().userEvent[e]; }
};

TEST_F(Play, ANewSaveFollowsTheFirstTutorialsThroughStageOne) {
    engine& c = started();
    frame(10);
    EXPECT_EQ(c.tutorialId, 1);
    tapAnywhere();
    EXPECT_EQ(c.tutorialPage, 3);
    tap(ui::buttonGo);
    EXPECT_FALSE(c.isTutorialActive);
    ASSERT_TRUE(until([&] { return c.tutorialId == 2; }, 3000)) << "stage 1 was not cleared";
    EXPECT_EQ(rt::Prefs::instance().getInt(strings::keyStage, -1), 1);
    tap(ui::buttonLevelUp);
    EXPECT_FALSE(c.isTutorialActive);
    EXPECT_EQ(event(Qwerty::event_tutorial_firstGame), 1);
    EXPECT_EQ(event(Qwerty::event_tutorial_levelup), 1);
    // A quest of advancing stages counted the clear.
    for (int b : {0, 10, 20})
        if (save().userQuest[b] == engine::quest_advance_stages) {
            EXPECT_EQ(save().userQuest[b + 4], 1);
        }
}

TEST_F(Play, TheGuardianTabOpensWithItsTutorialAtStageTen) {
    save().userStage = 9;
    save().userEvent[Qwerty::event_tutorial_firstGame] = 1;
    save().userEvent[Qwerty::event_tutorial_levelup] = 1;
    save().findHero(strings::heroNameTed)->level = 120;
    longQuests();
    engine& c = started();
    EXPECT_FALSE(c.toggleGuardian->activeSelf());
    tap(ui::buttonGo);
    ASSERT_TRUE(until([&] { return c.tutorialId == 3; }, 4000)) << "stage 10 was not cleared";
    EXPECT_TRUE(c.toggleGuardian->activeSelf());
    EXPECT_EQ(event(Qwerty::event_guardianLocked), 1);
    tap(ui::tabGuardian);
    EXPECT_EQ(c.tutorialPage, 4);
}

TEST_F(Play, TheChallengeOpensWithItsTutorialAtStageFortyFiveAndCanBeEntered) {
    save().userStage = 44;
    for (int e : {Qwerty::event_tutorial_firstGame, Qwerty::event_tutorial_levelup, Qwerty::event_tutorial_guardian,
                  Qwerty::event_guardianLocked, Qwerty::event_tutorial_crafting, Qwerty::event_craftingLocked})
        save().userEvent[e] = 1;
    save().findHero(strings::heroNameTed)->level = 150;
    save().userInventoryList[0] = Qwerty::items_pumpkin;
    save().userInventoryNumber[0] = 100;
    longQuests();
    engine& c = started();
    tap(ui::buttonGo);
    ASSERT_TRUE(until([&] { return c.tutorialId == 6; }, 4000)) << "stage 45 was not cleared";
    EXPECT_EQ(event(Qwerty::event_challengeLocked), 1);
    tap(ui::buttonChallenge);
    EXPECT_FALSE(c.isTutorialActive);
    ASSERT_TRUE(c.isChallengePanelOpen);
    frame(20);
    tap(std::string(prog::exchangeRowPrefix) + "Sweet Treat/" + std::string(prog::exchangeBuy));
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 70);
    EXPECT_EQ(save().userCardList[0], Qwerty::cards_candy);
    tap(prog::challengeStartButton);
    EXPECT_EQ(c._gameChallengeActive, ui::challengeKey1);
    EXPECT_EQ(c._gameChallengeStage, 1);
}

TEST_F(Play, TheFreeDiamondVideoIsWatchedFromTheStoreAndPaysOnce) {
    engine& c = started();
    tap(ui::tabStore);
    frame(40);
    tap(std::string(prog::storeRowPrefix) + "0/" + std::string(prog::storeButtonChild));
    auto& sdk = static_cast<adsdk::OfflineAdSdk&>(adsdk::current());
    EXPECT_TRUE(sdk.showing());
    // Presses during the break go to the break, not to the game behind it.
    tap(ui::tabUnit);
    EXPECT_EQ(save().last_activeToggle, ui::tabStore);
    ASSERT_TRUE(until([&] { return c.isRewardPopupOpen; }, 400));
    EXPECT_EQ(save().userDiamond.toDisplayText(), prog::videoDiamondAmount);
    tap(prog::rewardPopupClose);
    EXPECT_FALSE(c.isRewardPopupOpen);
    tap(std::string(prog::storeRowPrefix) + "0/" + std::string(prog::storeButtonChild));
    EXPECT_FALSE(sdk.showing());  // cooling
    frame(400);
    EXPECT_EQ(save().userDiamond.toDisplayText(), prog::videoDiamondAmount);
}

}  // namespace
