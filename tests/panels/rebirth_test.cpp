// The rebirth window, its reward and the rebirth itself.
#include <algorithm>
#include <numeric>

#include "battle/DropItem.h"
#include "game/fixture.h"
#include "panels/RebirthWindow.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

// Checks the reward arithmetic without a scene: a stage picks the multiplier, and the multiplier
// times the sum of stage points and level points gives the tokens. Each step of the multiplier is
// tried at its first stage and, for most, just before it, as with 149 giving 1 and 150 giving 1.5.
TEST(RebirthReward, MultiplierAtItsBorders) {
    const std::pair<int, float> cases[] = {{0, 0},     {99, 0},   {100, 1},  {149, 1},   {150, 1.5f}, {199, 1.5f},
                                           {200, 2},   {201, 2},  {249, 2},  {250, 3},   {399, 5},    {400, 6},
                                           {401, 6},   {449, 6},  {450, 7.5f}, {500, 9}};
    for (auto [stage, m] : cases) EXPECT_FLOAT_EQ(rebirth::multiplierOf(stage), m) << stage;
    EXPECT_EQ(rebirth::rewardOf(1, 10, 1), 11);
    EXPECT_EQ(rebirth::rewardOf(3, 26, 12), 114);
    // The result is cut to a whole number: 1.5 x (15 + 0) = 22.5 pays 22.
    EXPECT_EQ(rebirth::rewardOf(1.5f, 15, 0), 22);
    EXPECT_EQ(rebirth::nextStageOf(99), 100);
    // A stage that is itself a border gives the following one, so 100 leads to 150. Below 100 the
    // answer is 100, where the multiplier first rises above 0.
    EXPECT_EQ(rebirth::nextStageOf(100), 150);
    EXPECT_EQ(rebirth::nextStageOf(260), 300);
}

class Rebirth : public MainScene {
protected:
    std::string text(const rt::Ref<rt::Object>& o) { return o->getComponent<rt::UiText>()->text; }
    // Levels go to the heroes in list order from the first; heroes past the end of the list keep
    // theirs.
    void levels(std::initializer_list<int> ls) {
        int i = 0;
        for (int l : ls) save().userHeroes[i++]->level = l;
    }
    std::vector<DropItem*> drops() { return scene->findComponents<DropItem>(true); }
};

TEST_F(Rebirth, BelowStageHundredTheWindowIsLocked) {
    // 99 is the last locked stage. Its multiplier of 0 makes the reward 0 whatever the points are.
    save().userStage = 99;
    engine& c = started();
    c.onButton(std::string(ui::buttonRebirth));
    const RebirthWindow& w = c.rebirthWindow;
    EXPECT_TRUE(c.isRebirthPanelOpen);
    EXPECT_TRUE(w.txtRebirthLocked->activeSelf());
    EXPECT_FALSE(w.buttonRebirthConfirm->activeSelf());
    EXPECT_EQ(text(w.txtRebirthMultiplier), "x0");
    EXPECT_EQ(text(w.txtRebirthReward), "0");
    EXPECT_EQ(text(w.txtRebirthNextStage), prog::rebirthNextStage(100));
    c.onButton(std::string(prog::closeButton));
    EXPECT_FALSE(c.isRebirthPanelOpen);
    EXPECT_FALSE(w.rebirthPanel->activeSelf());
}

TEST_F(Rebirth, AtStageHundredTheWindowShowsTheRewardAndTheConfirm) {
    save().userStage = 100;
    // The levels sum to 14, which gives 1 level point; with 10 points for stage 100 and a
    // multiplier of 1 the reward is 11.
    levels({10, 1, 1, 1, 1});
    engine& c = started();
    c.openRebirthPanel();
    c.openRebirthPanel();  // twice in a row: the same numbers
    const RebirthWindow& w = c.rebirthWindow;
    EXPECT_EQ(text(w.txtRebirthStagePoints), "10");
    EXPECT_EQ(text(w.txtRebirthLevelPoints), "1");
    EXPECT_EQ(text(w.txtRebirthMultiplier), "x1");
    EXPECT_EQ(text(w.txtRebirthReward), "11");
    EXPECT_EQ(text(w.txtRebirthNextStage), prog::rebirthNextStage(150));
    EXPECT_FALSE(w.txtRebirthLocked->activeSelf());
    EXPECT_TRUE(w.buttonRebirthConfirm->activeSelf());
}

// Both point counts are cut, not rounded: stage 159 gives 15 points, levels summing to 19 give
// 1; 1.5 x 16 = 24 tokens; the multiplier grows next at 200.
TEST_F(Rebirth, PointsAreWholeTenthsOfTheStageAndOfTheLevelSum) {
    save().userStage = 159;
    levels({15, 1, 1, 1, 1});
    engine& c = started();
    c.openRebirthPanel();
    const RebirthWindow& w = c.rebirthWindow;
    EXPECT_EQ(text(w.txtRebirthStagePoints), "15");
    EXPECT_EQ(text(w.txtRebirthLevelPoints), "1");
    EXPECT_EQ(text(w.txtRebirthMultiplier), "x1.5");
    EXPECT_EQ(text(w.txtRebirthReward), "24");
    EXPECT_EQ(text(w.txtRebirthNextStage), prog::rebirthNextStage(200));
}

TEST_F(Rebirth, ConfirmStartsTheSequenceOnceAndCountsIt) {
    save().userStage = 150;
    engine& c = started();
    c.openRebirthPanel();
    c.onButton(std::string(prog::rebirthConfirm));
    EXPECT_EQ(c.rebirthState, 1);
    EXPECT_FLOAT_EQ(c.rebirthWait, 30);
    EXPECT_FALSE(c.isRebirthPanelOpen);
    // Counted when it happens, with its reset: nothing yet at the confirm.
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_rebirth_count], 0);
    // Opened again during the sequence, a second confirm does nothing.
    frame(100);
    // After 100 frames the 30 of waiting and the one after them are over, and the fade is under
    // way.
    EXPECT_EQ(c.rebirthState, 3);
    c.openRebirthPanel();
    c.onButton(std::string(prog::rebirthConfirm));
    EXPECT_EQ(c.rebirthState, 3);
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_rebirth_count], 0);
    EXPECT_EQ(save().userStage, 150);
    // The reset at full fade (30 + 1 + 201 frames after the confirm) counts it once, and the
    // store holds the count and the reset together.
    c.onButton(std::string(prog::closeButton));
    // 100 frames have already run since the confirm, so 131 more make 231, one short of the reset.
    // The single frame after that must bring it.
    frame(131);
    EXPECT_EQ(c.rebirthState, 3);
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_rebirth_count], 0);
    frame(1);
    EXPECT_EQ(c.rebirthState, 4);
    EXPECT_EQ(save().userStage, 0);
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_rebirth_count], 1);
    // The default of -1 tells a stored stage 0 from a key that was never written.
    EXPECT_EQ(rt::Prefs::instance().getInt(strings::keyStage, -1), 0);
    std::string events = rt::Prefs::instance().getString(strings::keyEvents);
    EXPECT_EQ(SceneTools::parseIntList(events)[Qwerty::event_achievement_rebirth_count], 1);
}

TEST_F(Rebirth, AWindowLeftOpenWhileTheStageFellConfirmsNothing) {
    save().userStage = 150;
    engine& c = started();
    c.openRebirthPanel();
    // The stage falls while the window still shows its confirm button, so the confirm has to check
    // the stage again and not trust what was drawn. It then redraws the window as locked, with a
    // reward of 0.
    save().userStage = 98;
    c.onButton(std::string(prog::rebirthConfirm));
    EXPECT_EQ(c.rebirthState, 0);
    EXPECT_FALSE(c.rebirthWindow.buttonRebirthConfirm->activeSelf());
    EXPECT_EQ(text(c.rebirthWindow.txtRebirthReward), "0");
}

TEST_F(Rebirth, TokensDropInPacksOfFifteenAtMostTenDrops) {
    engine& c = started();
    // Packs hold 15 tokens and the tenth takes all that is left: 200 is nine packs of 15, which is
    // 135, and one of 65. A reward of 20 splits into 15 and 5, and 0 drops nothing.
    const std::pair<int, std::vector<double>> cases[] = {
        {200, {15, 15, 15, 15, 15, 15, 15, 15, 15, 65}}, {30, {15, 15}}, {20, {15, 5}}, {0, {}}};
    for (const auto& [reward, amounts] : cases) {
        // No frame runs between the cases, so the drops of the last case are destroyed at once;
        // otherwise they would be counted again.
        for (auto* d : drops()) scene->destroyImmediate(d->object());
        c.rebirthWindow.rebirthTokenReward = reward;
        c.dropRebirthTokens();
        std::vector<double> got;
        for (auto* d : drops()) {
            EXPECT_EQ(d->dropType, DropItem::drop_token);
            got.push_back(d->amount.storedInt);
        }
        EXPECT_EQ(got, amounts) << reward;
        // Dropping uses up the reward, so a second call would have nothing left to pay.
        EXPECT_EQ(c.rebirthWindow.rebirthTokenReward, 0);
    }
}

TEST_F(Rebirth, ResetsTheRunAndKeepsWhatItShould) {
    save().userStage = 260;
    save().userGold.storedInt = 5000;
    save().userDiamond.storedInt = 77;
    save().userEnemyHP.storedInt = 123456;
    save().userGuardianList[0] = Qwerty::guardian_Freyja;
    save().userGuardianLevel[0] = 3;
    save().userGuardianList[1] = Qwerty::guardian_Valkyrie;
    save().userGuardianLevel[1] = 2;
    engine& c = started();
    for (int i = 0; i < 5; ++i) save().userHeroes[i]->level = 24;
    // Opening the window works out the reward that performRebirth then drops. Five heroes at level
    // 24 sum to 120, so 12 level points join the 26 of stage 260, at a multiplier of 3.
    c.openRebirthPanel();
    EXPECT_EQ(c.rebirthWindow.rebirthTokenReward, 3 * (26 + 12));
    // Called directly, the rebirth happens at once, without the confirm and the fade.
    c.performRebirth();
    EXPECT_EQ(save().userStage, 30);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, 0);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, 77);
    EXPECT_DOUBLE_EQ(save().userEnemyHP.storedInt, 10);
    int tokens = 0, cards = 0;
    for (auto* d : drops()) {
        if (d->dropType == DropItem::drop_token) tokens += static_cast<int>(d->amount.storedInt);
        // Cards are counted by their drops; the amount of a card drop is checked for its range and
        // not added up.
        if (d->dropType == DropItem::drop_card) {
            ++cards;
            EXPECT_GE(d->amount.storedInt, 1);
            EXPECT_LE(d->amount.storedInt, 14);
        }
    }
    EXPECT_EQ(tokens, 114);
    EXPECT_EQ(cards, 2);
    for (int i = 0; i < 5; ++i)
        if (save().userHeroes[i]->isUnlocked) {
            EXPECT_EQ(save().userHeroes[i]->level, 1);
        }
    EXPECT_EQ(save().userGuardianLevel[0], 3);
    rt::Prefs& store = rt::Prefs::instance();
    EXPECT_EQ(store.getInt(strings::keyStage, -1), 30);
    // The reward still flying is in the save beside the reset: 114 tokens and two cards.
    EXPECT_EQ(store.getString(strings::keyPendingToken), "114");
    std::vector<int> pendingCards = SceneTools::parseIntList(store.getString(strings::keyPendingCards));
    // The stored list holds counts, so its sum is the number of cards still in flight.
    EXPECT_EQ(std::accumulate(pendingCards.begin(), pendingCards.end(), 0), 2);
    // Landed, every token is on its counter and nothing is pending any more.
    frame(400);
    EXPECT_TRUE(drops().empty() || std::none_of(drops().begin(), drops().end(), [](DropItem* d) { return d->isActive; }));
    EXPECT_DOUBLE_EQ(save().userToken.storedInt, 114);
    EXPECT_EQ(store.getString(strings::keyToken), "114");
    EXPECT_EQ(store.getString(strings::keyPendingToken), "0");
    pendingCards = SceneTools::parseIntList(store.getString(strings::keyPendingCards));
    // Landed cards bring their counts back to 0, but the list keeps its 21 entries.
    EXPECT_EQ(pendingCards, std::vector<int>(21, 0));
}

TEST_F(Rebirth, ARebirthEndsADefeatStillUnderWay) {
    save().userStage = 150;
    engine& c = started();
    c.openRebirthPanel();
    c.onButton(std::string(prog::rebirthConfirm));
    // 31 frames cover the wait of 30 and the frame after it, so the defeat starts once the fade
    // has begun.
    frame(31);
    c.defeatState = 1;  // a defeat begins while the screen fades to gold
    // A wait of 1000 is far longer than the 210 frames that follow, so the defeat cannot run out
    // by itself and its state of 0 must come from the rebirth.
    c.defeatWait = 1000;
    frame(210);
    // 31 + 210 = 241 frames go past the reset at 232, so the sequence may already have moved
    // beyond state 4.
    EXPECT_GE(c.rebirthState, 4);
    EXPECT_EQ(c.defeatState, 0);
    EXPECT_EQ(save().userStage, 0);
    EXPECT_DOUBLE_EQ(save().userEnemyHP.storedInt, 10);
}

}  // namespace
