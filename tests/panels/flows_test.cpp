// Whole flows played by the real game in this process: a challenge entered from its window,
// fought stage by stage and won; a rebirth confirmed in its window, faded, performed and paid.
#include "battle/DropItem.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "panels/far_save.h"
#include "runtime/core/Random.h"
#include "runtime/render/Ui.h"
#include "game/fixture.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

TEST_F(MainScene, AChallengeIsEnteredPlayedAndWon) {
    save().userStage = 50;
    save().userEvent[Qwerty::event_challengeLocked] = 1;
    save().opt_autoAdvance = true;
    for (const char* h : {"Ted", "Claire", "Smith", "Leon"}) {
        unit_hero* hero = save().findHero(h);
        hero->isUnlocked = true;
        hero->level = 300;
    }
    save().userQuest[0] = engine::quest_finish_challenge;
    save().userQuest[1] = 5;
    save().userQuest[2] = engine::reward_diamond;
    save().userQuest[3] = 4;
    engine& c = started();
    for (int i = 0; i < 5; ++i) save().userHeroes[i]->equipWeapon(save().userHeroes[i]->heroWeaponIndex);
    c.onButton(std::string(ui::buttonChallenge));
    frame(5);
    c.onButton(std::string(prog::challengeStartButton));
    ASSERT_EQ(c._gameChallengeActive, ui::challengeKey1);
    EXPECT_EQ(c._gameChallengeStage, 1);
    int f = 0;
    for (; f < 30000 && !c._gameChallengeActive.empty() && c.defeatState == 0; ++f) frame();
    EXPECT_EQ(c.defeatState, 0) << "the challenge was lost at its stage " << c._gameChallengeStage;
    EXPECT_TRUE(c._gameChallengeActive.empty()) << "not won in " << f << " frames";
    EXPECT_EQ(c._gameChallengeStage, 10);
    EXPECT_EQ(save().userStage, 50);
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_challenge_finished_count], 1);
    EXPECT_EQ(save().userQuest[4], 1);
    EXPECT_TRUE(c.buttonGo->activeSelf());
}

// The rebirth window opened again during the fade, before the rebirth is done, shows the
// numbers of the stage after it once it is done: stage 0, levels 1, so 0 points and no reward.
TEST_F(MainScene, TheRebirthWindowOpenedDuringTheFadeShowsTheNumbersAfterIt) {
    save().userStage = 150;
    engine& c = started();
    c.onButton(std::string(ui::buttonRebirth));
    c.onButton(std::string(prog::rebirthConfirm));
    ASSERT_EQ(c.rebirthState, 1);
    frame(5);
    c.onButton(std::string(ui::buttonRebirth));
    ASSERT_TRUE(c.isRebirthPanelOpen);
    auto text = [&](rt::Ref<rt::Object>& o) { return o->getComponent<rt::UiText>()->text; };
    EXPECT_EQ(text(c.rebirthWindow.txtRebirthStagePoints), "15");
    frame(30 + 1 + 201);
    ASSERT_EQ(save().userStage, 0);
    EXPECT_EQ(text(c.rebirthWindow.txtRebirthStagePoints), "0");
    EXPECT_EQ(text(c.rebirthWindow.txtRebirthReward), "0");
    EXPECT_TRUE(c.rebirthWindow.txtRebirthLocked->activeSelf());
    EXPECT_FALSE(c.rebirthWindow.buttonRebirthConfirm->activeSelf());
}

TEST_F(MainScene, ARebirthAtStageHundredOrMoreResetsAndPays) {
    save().userStage = 150;
    save().userGold.storedInt = 12345;
    save().userEnemyHP.storedInt = 99999;
    engine& c = started();
    c.onButton(std::string(ui::buttonRebirth));
    int reward = c.rebirthWindow.rebirthTokenReward;
    ASSERT_GT(reward, 0);
    c.onButton(std::string(prog::rebirthConfirm));
    EXPECT_EQ(c.rebirthState, 1);
    frame(30 + 1 + 201);
    EXPECT_EQ(c.rebirthState, 4);
    EXPECT_EQ(save().userStage, 0);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, 0);
    EXPECT_DOUBLE_EQ(save().userEnemyHP.storedInt, 10);
    double tokens = save().userToken.storedInt;
    frame(40 + 101 + 2);
    EXPECT_EQ(c.rebirthState, 0);
    // The token drops fly to their counter by themselves.
    frame(400);
    EXPECT_DOUBLE_EQ(save().userToken.storedInt - tokens, reward);
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_rebirth_count], 1);
}

// From a save at stage 530 whose shooters all hold pistols (reach 1.7), challenge 1 runs to
// its last stage, where a witch shoots the Wall from 1.8. Where she would stand out of every
// pistol's reach, she walks on until one reaches her, so the challenge ends.
class FarChallenge : public MainScene, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FarChallenge, EndsWhenItsWitchOutrangesEveryShooter) {
    rt::Random::seed(GetParam());
    far_save::fill(save(), 530);
    save().opt_autoAdvance = true;
    // No guardians: none lengthens a reach, and no bolt strikes from afar.
    for (int i = 0; i < Qwerty::guardianSlots; ++i) {
        save().userGuardianList[i] = Qwerty::guardian_none;
        save().userGuardianLevel[i] = 0;
    }
    // Four pistols of the weapon list: slots 47, 41, 35 and 26 hold tiers 7, 6, 5 and 4.
    const int pistols[] = {47, 41, 35, 26};
    for (int i = 1; i <= 4; ++i) {
        unit_hero* h = save().userHeroes[i].get();
        h->heroWeaponIndex = pistols[i - 1];
        h->equipWeapon(h->heroWeaponIndex);
        ASSERT_EQ(h->getRange(), 170) << h->nama;
    }
    engine& c = started();
    c.onButton(std::string(ui::buttonChallenge));
    frame(5);
    c.onButton(std::string(prog::challengeStartButton));
    ASSERT_EQ(c._gameChallengeActive, ui::challengeKey1);
    bool sawTheWitch = false;
    int f = 0;
    for (; f < 40000 && !c._gameChallengeActive.empty() && c.defeatState == 0; ++f) {
        frame();
        for (unit_enemy* en : c.arrayActiveEnemy)
            if (en && en->_enemyType == unit_enemy::enemy_witch) sawTheWitch = true;
    }
    EXPECT_TRUE(sawTheWitch);
    EXPECT_TRUE(c._gameChallengeActive.empty() || c.defeatState != 0)
        << "challenge stage " << c._gameChallengeStage << " still running after " << f << " frames";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FarChallenge, ::testing::Values(0u, 1u));

}  // namespace
