// Quests: rolls, progress by kind, claims with each reward kind.
#include <set>

#include "game/fixture.h"
#include "runtime/render/TextLabel.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

class Quests : public MainScene {
protected:
    // Slot k gets that quest, complete or not.
    void setQuest(int k, int kind, int target, int reward, int amount, int progress) {
        auto& qq = save().userQuest;
        qq[10 * k] = kind;
        qq[10 * k + 1] = target;
        qq[10 * k + 2] = reward;
        qq[10 * k + 3] = amount;
        qq[10 * k + 4] = progress;
    }
};

TEST_F(Quests, ANewGameShowsThreeDifferentQuestsWhenTheTabOpens) {
    engine& c = started();
    c.switchTab(std::string(ui::tabQuest));
    std::set<int> kinds;
    for (int k = 0; k < 3; ++k) {
        kinds.insert(save().userQuest[10 * k]);
        EXPECT_NE(save().userQuest[10 * k], engine::quest_none);
        EXPECT_FALSE(c.txtQuestTitle[k]->text.empty());
        EXPECT_EQ(c.txtQuestProgress[k]->text, "0" + std::string(prog::questProgressSeparator) +
                                                    std::to_string(save().userQuest[10 * k + 1]));
        EXPECT_FALSE(c.questClaimButtons[k]->buttonEnabled);
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_FALSE(rt::Prefs::instance().getString(strings::keyQuests).empty());
}

TEST_F(Quests, EarlyStagesRollNoChallengeOrRebirthQuestNorTheLargestTargets) {
    engine& c = started();
    save().userStage = 200;
    for (int i = 0; i < 300; ++i) {
        save().userQuest[0] = 0;
        int kind = c.rollQuest(0);
        EXPECT_NE(kind, engine::quest_finish_challenge);
        EXPECT_NE(kind, engine::quest_rebirth);
        if (kind == engine::quest_kill_enemies) {
            EXPECT_LE(save().userQuest[1], 1600);
        }
        EXPECT_NE(kind, save().userQuest[10]);
        EXPECT_NE(kind, save().userQuest[20]);
    }
    save().userStage = 201;
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        save().userQuest[0] = 0;
        seen.insert(c.rollQuest(0));
    }
    EXPECT_TRUE(seen.count(engine::quest_finish_challenge));
    EXPECT_TRUE(seen.count(engine::quest_rebirth));
}

TEST_F(Quests, ProgressCountsOnlyItsKindAndKeepsCountingPastTheTarget) {
    engine& c = started();
    setQuest(0, engine::quest_use_cards, 2, engine::reward_diamond, 4, 0);
    setQuest(1, engine::quest_kill_enemies, 50, engine::reward_gold, 10, 0);
    setQuest(2, engine::quest_level_up, 10, engine::reward_gold, 30, 0);
    for (int i = 0; i < 3; ++i) c.addQuestProgress(engine::quest_use_cards);
    EXPECT_EQ(save().userQuest[4], 3);
    EXPECT_EQ(save().userQuest[14], 0);
    EXPECT_EQ(c.txtQuestProgress[0]->text, prog::questComplete);
    EXPECT_TRUE(c.questClaimButtons[0]->buttonEnabled);
    EXPECT_FALSE(c.questClaimButtons[1]->buttonEnabled);
    EXPECT_EQ(c.txtQuestTitle[0]->text, "Use 2 cards");
    // The quest badge (and with it the quest tutorial) shows for a complete quest.
    EXPECT_EQ(save().userEvent[Qwerty::event_tutorial_quest_finished], 1);
}

struct ClaimCase {
    int reward;
    int amount;
    double gold, diamonds;
    int card;  // card kind that must be held after the claim, 0 for none
};
class QuestClaims : public Quests, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(QuestClaims, PayTheRewardOnceAndRollANewQuestIntoTheSlot) {
    save().userEnemyHP.storedInt = 1000;  // 9 % is 90: a gold amount of 10 pays 900
    save().userStage = 300;
    engine& c = started();
    const ClaimCase& p = GetParam();
    setQuest(0, engine::quest_use_cards, 1, p.reward, p.amount, 5);
    setQuest(1, engine::quest_finish_quests, 3, engine::reward_gold, 1, 0);
    setQuest(2, engine::quest_kill_enemies, 50, engine::reward_gold, 1, 0);
    c.refreshQuestPanel();
    double gold = save().userGold.storedInt, diamonds = save().userDiamond.storedInt;
    c.onButton(std::string(ui::questClaim0));
    EXPECT_DOUBLE_EQ(save().userGold.storedInt - gold, p.gold);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt - diamonds, p.diamonds);
    if (p.card) {
        EXPECT_EQ(save().userCardList[0], p.card);
    }
    int kind = save().userQuest[0];
    EXPECT_NE(kind, engine::quest_none);
    EXPECT_NE(kind, engine::quest_finish_quests);
    EXPECT_NE(kind, engine::quest_kill_enemies);
    EXPECT_EQ(save().userQuest[4], 0);
    EXPECT_EQ(save().userQuest[14], 1);  // the other slot's finish-quests quest counted it
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_quest_finished_count], 1);
    // A second press on the fresh quest pays nothing.
    gold = save().userGold.storedInt, diamonds = save().userDiamond.storedInt;
    c.claimQuest(std::string(ui::questClaim0));
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, gold);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, diamonds);
}

INSTANTIATE_TEST_SUITE_P(Rewards, QuestClaims,
                         ::testing::Values(ClaimCase{engine::reward_gold, 10, 900, 0, 0},
                                           ClaimCase{engine::reward_diamond, 4, 0, 4, 0},
                                           ClaimCase{engine::reward_lottery_card, 1, 0, 0, Qwerty::cards_lottery},
                                           ClaimCase{engine::reward_gem_card, 1, 0, 0, Qwerty::cards_gem}));

TEST_F(Quests, TheGoldShownFollowsTheEnemyHitPoints) {
    engine& c = started();
    setQuest(0, engine::quest_use_cards, 5, engine::reward_gold, 20, 0);
    save().userEnemyHP.storedInt = 1000;
    c.refreshQuestPanel();
    EXPECT_EQ(c.txtQuestReward[0]->text, "1.80K");
    save().userEnemyHP.storedInt = 2000;
    c.refreshQuestPanel();
    EXPECT_EQ(c.txtQuestReward[0]->text, "3.60K");
}

}  // namespace
