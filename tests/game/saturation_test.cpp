// Counters and sums at the ends of the int range: counters stop at the largest int, sums and
// products are worked out wide, the stage stops at the largest int and the enemy hit points
// never fall below a new game's.
#include <climits>

#include "game/fixture.h"

namespace {

using gtest_game::MainScene;

class Saturation : public MainScene {};

TEST_F(Saturation, CountersStopAtTheLargestInt) {
    engine& e = started();
    Qwerty& q = save();
    q.userCardList[0] = Qwerty::cards_jackpot;
    q.userCardNumber[0] = INT_MAX;
    EXPECT_EQ(q.addCard(Qwerty::cards_jackpot), 0);
    EXPECT_EQ(q.userCardNumber[0], INT_MAX);

    q.userInventoryList[0] = Qwerty::items_screw;
    q.userInventoryNumber[0] = INT_MAX;
    EXPECT_EQ(q.addInventoryItem(Qwerty::items_screw), 0);
    EXPECT_EQ(q.userInventoryNumber[0], INT_MAX);

    q.userQuest[10] = engine::quest_kill_enemies;
    q.userQuest[14] = INT_MAX - 1;
    e.addQuestProgress(engine::quest_kill_enemies, 5);
    EXPECT_EQ(q.userQuest[14], INT_MAX);
}

TEST_F(Saturation, StageStopsAtTheLargestIntAndHitPointsAtANewGames) {
    started();
    Qwerty& q = save();
    q.userStage = INT_MAX;
    q.userEnemyHP.storedInt = 5000;
    engine::stepStage(true);
    EXPECT_EQ(q.userStage, INT_MAX);
    EXPECT_EQ(q.userEnemyHP.storedInt, 5000);

    // A defeat at stage 7 with hit points no stage 7 has: they stop at a new game's 10.
    q.userStage = 7;
    q.userEnemyHP.storedInt = 10;
    engine::stepStage(false);
    EXPECT_EQ(q.userStage, 6);
    EXPECT_EQ(q.userEnemyHP.storedInt, 10);
}

TEST_F(Saturation, RebirthRewardSumsLevelsWide) {
    engine& e = started();
    Qwerty& q = save();
    q.userStage = 150;
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i) q.userHeroes[i]->level = INT_MAX;
    e.computeRebirthReward();
    // 5 x 2147483647 = 10737418235 levels, a tenth of them 1073741823 points; 15 stage
    // points; multiplier 1.5 at stage 150; the float of 1073741838 is 1073741824.
    EXPECT_EQ(e.rebirthWindow.rebirthLevelPoints, 1073741823);
    EXPECT_EQ(e.rebirthWindow.rebirthStagePoints, 15);
    EXPECT_EQ(e.rebirthWindow.rebirthTokenReward, 1610612736);
}

TEST_F(Saturation, GuardianDescriptionNumbersAreExactAtTheEnds) {
    struct Case {
        Qwerty::Guardians kind;
        int level;
        const char* number;
    };
    const Case cases[] = {
        {Qwerty::guardian_Henmez, INT_MAX, "42949672940"},       // 20 L
        {Qwerty::guardian_Temperance, INT_MIN, "2147483683"},    // 35 - L
        {Qwerty::guardian_Celsius, INT_MAX, "6442450941"},       // 3 L
        {Qwerty::guardian_Virtue, INT_MIN, "-10737418230"},      // 5 L + 10
    };
    for (const Case& c : cases) {
        std::string text = Qwerty::getGuardianDescription(c.kind, c.level);
        EXPECT_NE(text.find(c.number), std::string::npos) << c.kind << ": " << text;
    }
}

}  // namespace
