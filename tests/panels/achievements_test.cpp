// Achievements: tiers, stars, claims and their diamonds.
#include <climits>
#include <vector>

#include "game/fixture.h"
#include "panels/Achievements.h"
#include "runtime/render/Ui.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

// Opens the window and reads or clicks its rows by index, from 0 to 7. The helpers use the
// controller's row objects, so they work only after opened().
class Achievements : public MainScene {
protected:
    // Goes through the button as a player would. Counters set before this call show up in the
    // rows; those changed later need refreshAchievements.
    engine& opened() {
        engine& c = started();
        c.onButton(std::string(ui::buttonAchievement));
        return c;
    }
    rt::Object* row(int r) { return e->achievementRows.at(r).get(); }
    // Counts the active ones among 14 star children, as many as the longest ladder has tiers.
    // Shorter rows hide the rest instead of lacking them, so findChild has to return inactive
    // children as well.
    int starsShown(int r) {
        int n = 0;
        for (int m = 1; m <= 14; ++m)
            if (row(r)->findChild("Star" + std::to_string(m))->activeSelf()) ++n;
        return n;
    }
    bool claimShown(int r) { return row(r)->findChild(prog::achievementClaimChild)->activeSelf(); }
    std::string title(int r) { return row(r)->findChild(prog::achievementTitleChild)->getComponent<rt::UiText>()->text; }
    void claim(int r) { row(r)->findChild(prog::achievementClaimChild)->getComponent<rt::UiButton>()->click(); }
};

TEST_F(Achievements, ANewGameShowsEveryRowAtItsFirstTier) {
    engine& c = opened();
    EXPECT_TRUE(c.isAchievementPanelOpen);
    ASSERT_EQ(c.achievementRows.size(), 8u);
    // The number of stars equals the number of tiers in that row, so these values must change
    // together with the ladders further down.
    const int stars[] = {14, 9, 10, 8, 9, 9, 10, 7};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(starsShown(r), stars[r]) << r;
        EXPECT_FALSE(claimShown(r));
        EXPECT_EQ(row(r)->findChild(prog::achievementBarFill)->transform().localScale().x, 0.f);
    }
    EXPECT_EQ(title(0), "Reach stage 10");
}

TEST_F(Achievements, NinetyNinePercentShowsTheBarAndTheTargetShowsTheClaim) {
    save().userEvent[Qwerty::event_achievement_enemies_killed] = 99;
    engine& c = opened();
    EXPECT_FALSE(claimShown(1));
    EXPECT_FLOAT_EQ(row(1)->findChild(prog::achievementBarFill)->transform().localScale().x, 0.99f);
    // Changing the counter does not redraw an open window, hence the refresh before the claim
    // button is checked.
    save().userEvent[Qwerty::event_achievement_enemies_killed] = 100;
    c.refreshAchievements();
    EXPECT_TRUE(claimShown(1));
}

// Every tier of every row as the tier tables give it: one short of the target shows the bar
// at the truncated percent and the tier's reward, the target itself the claim button, and the
// claim pays the tier's diamonds and opens the next tier.
TEST_F(Achievements, EveryTierOfEveryRowHasItsTargetAndReward) {
    // targets and rewards run in parallel, one entry per tier. counter is the event that holds the
    // progress, claimed the one that holds how many tiers have been paid out.
    struct Ladder {
        Qwerty::Events counter, claimed;
        std::vector<int> targets, rewards;
    };
    // The order is that of the rows in the window, because the index also picks the row object and
    // its title.
    const Ladder rows[] = {
        {Qwerty::event_achievement_highest_stage, Qwerty::event_achievement_progress_highest_stage,
         {10, 20, 50, 100, 150, 250, 350, 500, 700, 1000, 1500, 2000, 2500, 3500},
         {5, 5, 5, 5, 10, 10, 15, 20, 25, 30, 35, 40, 45, 60}},
        {Qwerty::event_achievement_enemies_killed, Qwerty::event_achievement_progress_enemies_killed,
         {100, 500, 1000, 2000, 4000, 8000, 15000, 30000, 60000}, {5, 5, 5, 10, 10, 15, 25, 40, 60}},
        {Qwerty::event_achievement_level_up_count, Qwerty::event_achievement_progress_level_up_count,
         {20, 50, 100, 150, 300, 500, 1000, 2000, 3000, 5000}, {5, 5, 5, 10, 10, 15, 20, 25, 40, 60}},
        {Qwerty::event_achievement_bosses_killed, Qwerty::event_achievement_progress_bosses_killed,
         {10, 20, 40, 80, 150, 300, 500, 1000}, {5, 5, 5, 10, 10, 20, 30, 50}},
        {Qwerty::event_achievement_cards_used_count, Qwerty::event_achievement_progress_cards_used_count,
         {10, 30, 60, 150, 300, 500, 1000, 2000, 5000}, {5, 5, 5, 10, 20, 30, 40, 50, 60}},
        {Qwerty::event_achievement_challenge_finished_count, Qwerty::event_achievement_progress_challenge_finished_count,
         {1, 2, 3, 5, 7, 10, 15, 20, 30}, {5, 5, 5, 10, 15, 20, 30, 45, 60}},
        {Qwerty::event_achievement_quest_finished_count, Qwerty::event_achievement_progress_quest_finished_count,
         {10, 20, 40, 80, 150, 300, 500, 1000, 1500, 3000}, {5, 5, 5, 5, 10, 15, 20, 30, 45, 60}},
        {Qwerty::event_achievement_rebirth_count, Qwerty::event_achievement_progress_rebirth_count,
         {1, 2, 3, 5, 7, 10, 15}, {5, 5, 5, 10, 15, 30, 50}},
    };
    engine& c = opened();
    for (int r = 0; r < 8; ++r) {
        const Ladder& l = rows[r];
        for (size_t t = 0; t < l.targets.size(); ++t) {
            const int target = l.targets[t];
            // One short of this target is never below the target of the tier before, so the
            // counter does not fall as the loop climbs. With targets 1 and 2 it stays at 1 for the
            // second tier's first check.
            save().userEvent[l.counter] = target - 1;
            c.refreshAchievements();
            EXPECT_EQ(title(r), prog::achievementTitle(r, target)) << r << " tier " << t + 1;
            EXPECT_FALSE(claimShown(r)) << r << " tier " << t + 1;
            // The division is done in integers before the conversion to float, which cuts the
            // percent off instead of rounding it: 149 of 150 gives 14900 / 150 = 99 and a bar of
            // 0.99, and 2 of 3 gives 0.66.
            EXPECT_FLOAT_EQ(row(r)->findChild(prog::achievementBarFill)->transform().localScale().x,
                            static_cast<float>((target - 1) * 100 / target) / 100.f)
                << r << " tier " << t + 1;
            EXPECT_EQ(row(r)->findChild(prog::achievementRewardLabel)->getComponent<rt::UiText>()->text,
                      std::to_string(l.rewards[t]))
                << r << " tier " << t + 1;
            save().userEvent[l.counter] = target;
            c.refreshAchievements();
            // Stops the test here if the button is hidden, since the claim below would click it
            // regardless.
            ASSERT_TRUE(claimShown(r)) << r << " tier " << t + 1;
            double diamonds = save().userDiamond.storedInt;
            claim(r);
            // Compares the difference and not the balance, because the diamonds of earlier claims
            // pile up over the whole test.
            EXPECT_DOUBLE_EQ(save().userDiamond.storedInt - diamonds, l.rewards[t]) << r << " tier " << t + 1;
            EXPECT_EQ(save().userEvent[l.claimed], static_cast<int>(t) + 1);
        }
        // Checked without another refresh, so the last claim itself has to bring the row into its
        // finished state.
        EXPECT_EQ(title(r), prog::achievementAllDone) << r;
        EXPECT_FALSE(claimShown(r)) << r;
    }
}

TEST_F(Achievements, ACounterFarAboveTheTargetsPaysOneTierPerClaimUntilEveryTierIsDone) {
    // 20 lies above the last target of 15, so all seven tiers are due at once. A claim must still
    // pay only one of them, and the next must be claimable straight away without a refresh.
    save().userEvent[Qwerty::event_achievement_rebirth_count] = 20;
    engine& c = opened();
    const int rewards[] = {5, 5, 5, 10, 15, 30, 50};
    double diamonds = save().userDiamond.storedInt;
    for (int t = 0; t < 7; ++t) {
        ASSERT_TRUE(claimShown(7)) << t;
        claim(7);
        EXPECT_DOUBLE_EQ(save().userDiamond.storedInt - diamonds, rewards[t]);
        // Taken anew after each claim, so that the next check sees one reward and not the running
        // total, which reaches 120.
        diamonds = save().userDiamond.storedInt;
        EXPECT_EQ(save().userEvent[Qwerty::event_achievement_progress_rebirth_count], t + 1);
    }
    EXPECT_FALSE(claimShown(7));
    EXPECT_FALSE(row(7)->findChild(prog::achievementProgressFrame)->activeSelf());
    EXPECT_EQ(title(7), prog::achievementAllDone);
    // Asks only that some event data has been stored, not what it contains.
    EXPECT_EQ(rt::Prefs::instance().getString(strings::keyEvents).empty(), false);
    (void)c;
}

TEST_F(Achievements, ProgressOfAHugeCounterIsComputedWithoutOverflow) {
    // INT_MAX times 100 does not fit in an int, so the product must be formed in a wider type. The
    // result is also not capped at 100.
    EXPECT_EQ(achievements::progressPercent(INT_MAX, 100), static_cast<long long>(INT_MAX));
    EXPECT_EQ(achievements::progressPercent(99, 100), 99);
    // A target of 0 gives 0 percent instead of a division by zero.
    EXPECT_EQ(achievements::progressPercent(5, 0), 0);
    save().userEvent[Qwerty::event_achievement_enemies_killed] = INT_MAX;
    opened();
    EXPECT_TRUE(claimShown(1));
}

TEST_F(Achievements, OnlyTheCloseButtonDoesSomethingWhileTheWindowIsOpen) {
    engine& c = opened();
    c.onButton(std::string(ui::buttonGo));
    c.onButton(std::string(ui::tabStore));
    EXPECT_TRUE(c.isAchievementPanelOpen);
    // Both clicks went to the open window and were swallowed there, so the store tab was neither
    // opened nor remembered as the last one. This is read before the close button is clicked.
    EXPECT_EQ(c.lastClickRoute, "achievement");
    EXPECT_NE(save().last_activeToggle, ui::tabStore);
    c.onButton(std::string(prog::closeButton));
    EXPECT_FALSE(c.isAchievementPanelOpen);
    // Closing hides the panel but keeps the object, which is why it can still be asked for its
    // state.
    EXPECT_FALSE(c.achievementWindow.achievementPanel->activeSelf());
    // Opened again: the same window and rows.
    c.onButton(std::string(ui::buttonAchievement));
    // Still 8 rows and not 16: opening a second time must not build another set on top of the
    // first.
    EXPECT_EQ(c.achievementRows.size(), 8u);
}

}  // namespace
