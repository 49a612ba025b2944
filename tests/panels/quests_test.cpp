// Quests: rolls, progress by kind, claims with each reward kind.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

// Writes quests straight into the save, where slot k takes ten integers starting at 10 * k: kind,
// target, reward kind, reward amount and progress, in that order. Slot 2, for example, has its
// kind at 20 and its progress at 24. The panel is not redrawn by this, so a test that looks at
// rows or buttons must then go through refreshQuestPanel or addQuestProgress.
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
        // The set drops repeats, so three slots leave three entries only if their kinds all
        // differ.
        kinds.insert(save().userQuest[10 * k]);
        EXPECT_NE(save().userQuest[10 * k], engine::quest_none);
        EXPECT_FALSE(c.txtQuestTitle[k]->text.empty());
        EXPECT_EQ(c.txtQuestProgress[k]->text, "0" + std::string(prog::questProgressSeparator) +
                                                    std::to_string(save().userQuest[10 * k + 1]));
        EXPECT_FALSE(c.questClaimButtons[k]->buttonEnabled);
    }
    EXPECT_EQ(kinds.size(), 3u);
    // The rolled quests must also have reached the stored preferences, not just the save in
    // memory.
    EXPECT_FALSE(rt::Prefs::instance().getString(strings::keyQuests).empty());
}

// The rolls against the quest tables: the random source is seeded, the draws that a roll
// makes are taken from it first, then the same seed is given to the rolls, so every roll is
// checked against the row that its c and d pick. Enough rolls come by that every border of
// every table is hit on both sides.
struct QuestRow {
    // A row covers d up to and including bound, starting just past the bound of the row before it.
    int bound, target, reward, amount;
};
struct KindRange {
    int last;  // the kind covers c up to this value
    int kind;
};
constexpr int G = engine::reward_gold, D = engine::reward_diamond, L = engine::reward_lottery_card;
// Ranges must stay in ascending order, because kindFor takes the first one that reaches c. A c of
// 100 is still a challenge quest, while 101 to 150 give rebirth. The last range ends at 999, so
// every c that can be drawn has a kind.
const KindRange kindByC[] = {{100, engine::quest_finish_challenge}, {150, engine::quest_rebirth},
                             {250, engine::quest_collect_cards},    {350, engine::quest_level_up},
                             {450, engine::quest_kill_bosses},      {550, engine::quest_use_cards},
                             {650, engine::quest_advance_stages},   {750, engine::quest_collect_material},
                             {800, engine::quest_finish_quests},    {999, engine::quest_kill_enemies}};
// Each list ascends by bound and ends at 999, which rowFor relies on to find a row for every d.
// For quest_use_cards, d = 100 gives a target of 6 for 2 diamonds, and d = 101 gives a target of 5
// for a gold amount of 100.
const std::map<int, std::vector<QuestRow>> rowsByKind = {
        {engine::quest_finish_challenge, {{30, 5, D, 4}, {80, 4, D, 2}, {190, 3, G, 100}, {600, 2, G, 70}, {999, 1, G, 40}}},
        {engine::quest_rebirth, {{20, 5, D, 30}, {100, 4, D, 20}, {300, 3, D, 15}, {600, 2, D, 10}, {999, 1, D, 5}}},
        {engine::quest_collect_cards, {{20, 8, D, 4}, {50, 7, D, 2}, {100, 6, D, 2}, {200, 5, L, 1}, {350, 4, L, 1},
                                       {550, 3, L, 1}, {800, 2, G, 30}, {999, 1, G, 20}}},
        {engine::quest_level_up, {{50, 60, D, 4}, {100, 50, D, 2}, {170, 40, D, 2}, {300, 30, G, 80}, {550, 20, G, 60},
                                  {700, 15, G, 40}, {999, 10, G, 30}}},
        {engine::quest_kill_bosses, {{50, 5, D, 4}, {100, 4, D, 2}, {400, 3, G, 60}, {700, 2, G, 40}, {999, 1, G, 20}}},
        {engine::quest_use_cards, {{30, 8, D, 4}, {60, 7, D, 2}, {100, 6, D, 2}, {250, 5, G, 100}, {430, 4, G, 70},
                                   {610, 3, G, 40}, {790, 2, G, 30}, {999, 1, G, 20}}},
        {engine::quest_advance_stages, {{20, 70, D, 4}, {50, 60, D, 2}, {100, 50, D, 2}, {180, 40, L, 1}, {270, 30, L, 1},
                                        {360, 25, L, 1}, {520, 20, G, 80}, {680, 15, G, 60}, {840, 10, G, 40},
                                        {999, 5, G, 20}}},
        {engine::quest_collect_material, {{30, 100, D, 2}, {60, 90, D, 2}, {140, 80, G, 80}, {300, 70, G, 60},
                                          {460, 60, G, 50}, {600, 50, G, 40}, {800, 40, G, 30}, {999, 30, G, 20}}},
        {engine::quest_finish_quests, {{20, 8, D, 6}, {70, 7, D, 4}, {150, 6, D, 2}, {250, 5, G, 100}, {400, 4, G, 70},
                                       {550, 3, G, 40}, {700, 2, G, 30}, {999, 1, G, 20}}},
        {engine::quest_kill_enemies, {{10, 6400, D, 4}, {50, 4800, D, 2}, {190, 3200, D, 2}, {300, 1600, G, 150},
                                      {420, 800, G, 80}, {550, 400, G, 40}, {680, 200, G, 20}, {850, 100, G, 15},
                                      {999, 50, G, 10}}}};

// Takes the first range whose last value is not below c; -1 comes back just for a c above 999,
// which the draws never produce.
int kindFor(int c) {
    for (const KindRange& k : kindByC)
        if (c <= k.last) return k.kind;
    return -1;
}
// Returns a pointer into the constant table, so it stays valid for the whole run. An unknown kind
// makes at() throw, and a d above 999 would give null.
const QuestRow* rowFor(int kind, int d) {
    for (const QuestRow& r : rowsByKind.at(kind))
        if (d <= r.bound) return &r;
    return nullptr;
}

TEST_F(Quests, EveryRollTakesItsKindAndRowFromTheTables) {
    // The stored numbers of the kinds and rewards.
    EXPECT_EQ((std::vector<int>{engine::quest_kill_enemies, engine::quest_collect_cards, engine::quest_finish_challenge,
                                engine::quest_level_up, engine::quest_kill_bosses, engine::quest_rebirth,
                                engine::quest_use_cards, engine::quest_advance_stages, engine::quest_collect_material,
                                engine::quest_finish_quests}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Saves hold these as plain integers, so renumbering a kind or reward would change the meaning
    // of quests already stored.
    EXPECT_EQ((std::vector<int>{engine::reward_gold, engine::reward_lottery_card, engine::reward_diamond,
                                engine::reward_gem_card}),
              (std::vector<int>{1, 2, 3, 4}));
    engine& c = started();
    auto& qq = save().userQuest;
    // 200 is the last stage with the narrowed draws and 201 the first with the full tables, so the
    // pair tests both sides of that switch.
    for (int stage : {201, 200}) {
        save().userStage = stage;
        const bool early = stage <= 200;
        // The rarest border needs a kind that covers 50 of 1000 values of c together with one
        // exact d, a chance of 1 in 20000. 400000 rolls hit it about 20 times on average. Early
        // stages have no border check and need fewer.
        const int rolls = early ? 60000 : 400000;
        rt::Random::seed(2027);
        std::vector<std::pair<int, int>> draws;
        draws.reserve(rolls);
        for (int i = 0; i < rolls; ++i) {
            // Draws must come in the same number and order as rollQuest makes them, or each later
            // roll would be compared with the wrong pair. Both ends of the range can come up,
            // since 0 to 999 has to reach the final bound of 999.
            int cc = rt::Random::range(0, 999), d = rt::Random::range(0, 999);
            if (early) {
                // An early roll uses four numbers: the first pair is discarded, then d is drawn
                // before c. With c from 151 up, challenge and rebirth cannot come, and with d from
                // 200 up, the rows with the largest targets are out of reach.
                d = rt::Random::range(200, 999);
                cc = rt::Random::range(151, 999);
            }
            draws.emplace_back(cc, d);
        }
        rt::Random::seed(2027);
        // Two sorts of key share the set: a border between kinds is stored as {c, -1}, a border
        // between rows as {kind, d}. No drawn d is negative, so they cannot collide.
        std::set<std::pair<int, int>> bordersSeen;  // (c, d) at or just past a border
        int wrong = 0;
        for (auto [cc, d] : draws) {
            // All three slots are emptied before each roll, so no kind is taken by another slot
            // and the roll's first choice stands. A kind left in slot 1 or 2 could not be rolled
            // again, and the result would no longer follow from the drawn pair alone.
            qq[0] = qq[10] = qq[20] = engine::quest_none;
            int kind = c.rollQuest(0);
            int want = kindFor(cc);
            const QuestRow* row = rowFor(want, d);
            bool ok = kind == want && qq[0] == want && qq[1] == row->target && qq[2] == row->reward &&
                      qq[3] == row->amount;
            // The counter grows only on a mismatch, and just the first five are printed in full;
            // the total is still checked after the loop.
            if (!ok && ++wrong <= 5)
                ADD_FAILURE() << "stage " << stage << " c " << cc << " d " << d << ": kind " << kind << " target "
                              << qq[1] << " reward " << qq[2] << " x " << qq[3] << ", want kind " << want << " target "
                              << row->target << " reward " << row->reward << " x " << row->amount;
            for (const KindRange& k : kindByC)
                if (cc == k.last || cc == k.last + 1) bordersSeen.insert({cc, -1});
            for (const QuestRow& r : rowsByKind.at(want))
                if (d == r.bound || d == r.bound + 1) bordersSeen.insert({want, d});
        }
        EXPECT_EQ(wrong, 0) << stage;
        // Early draws never reach c up to 150 or d below 200, so full border coverage can be asked
        // for at stage 201 alone.
        if (!early) {
            // Both sides of every border came up at least once.
            for (const KindRange& k : kindByC) {
                EXPECT_TRUE(bordersSeen.count({k.last, -1})) << k.last;
                // 999 is the top of the draw, so its border has no far side to look for.
                if (k.last < 999) {
                    EXPECT_TRUE(bordersSeen.count({k.last + 1, -1})) << k.last + 1;
                }
            }
            for (const auto& [kind, rows] : rowsByKind)
                for (const QuestRow& r : rows) {
                    EXPECT_TRUE(bordersSeen.count({kind, r.bound})) << kind << " " << r.bound;
                    if (r.bound < 999) {
                        EXPECT_TRUE(bordersSeen.count({kind, r.bound + 1})) << kind << " " << r.bound + 1;
                    }
                }
        }
    }
}

TEST_F(Quests, EarlyStagesRollNoChallengeOrRebirthQuestNorTheLargestTargets) {
    engine& c = started();
    save().userStage = 200;
    for (int i = 0; i < 300; ++i) {
        // Only slot 0 is cleared; slots 1 and 2 keep their quests so that the checks below can
        // show that a roll avoids their kinds.
        save().userQuest[0] = 0;
        int kind = c.rollQuest(0);
        EXPECT_NE(kind, engine::quest_finish_challenge);
        EXPECT_NE(kind, engine::quest_rebirth);
        if (kind == engine::quest_kill_enemies) {
            // The smallest early d is 200, which falls in the row bounded by 300 with target 1600.
            // The rows for 3200 and more end at 190.
            EXPECT_LE(save().userQuest[1], 1600);
        }
        EXPECT_NE(kind, save().userQuest[10]);
        EXPECT_NE(kind, save().userQuest[20]);
    }
    // One stage later both kinds are possible. Rebirth covers 50 of the 1000 values of c, so 600
    // rolls bring it about 30 times, and missing it altogether is practically impossible.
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
    // Three uses against a target of 2 leave 3 in the save: progress is not capped at the target,
    // and the row shows the completion text in place of the numbers. Slot 1 holds another kind and
    // stays at 0.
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

// One reward and what its claim must bring: gold and diamonds are the expected increases, not the
// balances afterwards.
struct ClaimCase {
    int reward;
    int amount;
    double gold, diamonds;
    int card;  // card kind that must be held after the claim, 0 for none
};
class QuestClaims : public Quests, public ::testing::WithParamInterface<ClaimCase> {};

// Slot 0 is complete with 5 of 1, while the other slots hold unfinished quests of known kinds.
// Those two serve twice: the new roll must avoid both kinds, and the finish-quests one must count
// this claim.
TEST_P(QuestClaims, PayTheRewardOnceAndRollANewQuestIntoTheSlot) {
    save().userEnemyHP.storedInt = 1000;  // 9 % is 90: a gold amount of 10 pays 900
    save().userStage = 300;
    engine& c = started();
    const ClaimCase& p = GetParam();
    setQuest(0, engine::quest_use_cards, 1, p.reward, p.amount, 5);
    setQuest(1, engine::quest_finish_quests, 3, engine::reward_gold, 1, 0);
    setQuest(2, engine::quest_kill_enemies, 50, engine::reward_gold, 1, 0);
    // setQuest touched only the save, so the panel is brought in line before the press.
    c.refreshQuestPanel();
    // Balances are noted first because the checks compare differences, which hold whatever the
    // save started with.
    double gold = save().userGold.storedInt, diamonds = save().userDiamond.storedInt;
    c.onButton(std::string(ui::questClaim0));
    EXPECT_DOUBLE_EQ(save().userGold.storedInt - gold, p.gold);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt - diamonds, p.diamonds);
    if (p.card) {
        EXPECT_EQ(save().userCardList[0], p.card);
    }
    int kind = save().userQuest[0];
    EXPECT_NE(kind, engine::quest_none);
    // Kinds held by slots 1 and 2 may not be rolled again, so the three quests stay different
    // after a claim.
    EXPECT_NE(kind, engine::quest_finish_quests);
    EXPECT_NE(kind, engine::quest_kill_enemies);
    EXPECT_EQ(save().userQuest[4], 0);
    EXPECT_EQ(save().userQuest[14], 1);  // the other slot's finish-quests quest counted it
    EXPECT_EQ(save().userEvent[Qwerty::event_achievement_quest_finished_count], 1);
    // A second press on the fresh quest pays nothing.
    gold = save().userGold.storedInt, diamonds = save().userDiamond.storedInt;
    // The claim is called directly here, past the button handling. The fresh quest has progress 0
    // and a target of at least 1, so the claim itself has to refuse it.
    c.claimQuest(std::string(ui::questClaim0));
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, gold);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, diamonds);
}

// Each reward kind must leave the other balances alone: a gold amount of 10 pays 900 and no
// diamonds, and the two card rewards pay neither currency.
INSTANTIATE_TEST_SUITE_P(Rewards, QuestClaims,
                         ::testing::Values(ClaimCase{engine::reward_gold, 10, 900, 0, 0},
                                           ClaimCase{engine::reward_diamond, 4, 0, 4, 0},
                                           ClaimCase{engine::reward_lottery_card, 1, 0, 0, Qwerty::cards_lottery},
                                           ClaimCase{engine::reward_gem_card, 1, 0, 0, Qwerty::cards_gem}));

// What a row shows by its state and reward: grey title and progress while open, both yellow
// once complete; the reward icon by kind at (36, y) for gold and diamonds, a card's icon at
// 0.8 scale 12 points lower, all at depth 25.
TEST_F(Quests, RowsShowTheirStateColoursAndRewardIcons) {
    save().userEnemyHP.storedInt = 1000;
    engine& c = started();
    // The progress values sit around the completion border: 4 of 5 is one short and still open, 5
    // of 5 is already complete, and 0 of 3 has not begun.
    setQuest(0, engine::quest_use_cards, 5, engine::reward_gold, 20, 4);
    setQuest(1, engine::quest_level_up, 5, engine::reward_diamond, 7, 5);
    setQuest(2, engine::quest_kill_bosses, 3, engine::reward_lottery_card, 1, 0);
    c.refreshQuestPanel();
    const rt::Color grey{0.9f, 0.9f, 0.9f, 1}, darker{0.61f, 0.61f, 0.61f, 1}, yellow{0.96f, 0.89f, 0.08f, 1};
    EXPECT_EQ(c.txtQuestTitle[0]->color, grey);
    EXPECT_EQ(c.txtQuestProgress[0]->color, darker);
    EXPECT_EQ(c.txtQuestProgress[0]->text, "4" + std::string(prog::questProgressSeparator) + "5");
    EXPECT_EQ(c.txtQuestTitle[1]->color, yellow);
    EXPECT_EQ(c.txtQuestProgress[1]->color, yellow);
    EXPECT_TRUE(c.questClaimButtons[1]->buttonEnabled);
    struct Icon {
        std::string_view sprite;
        float scale, y;
        std::string reward;
    };
    // Rows lie 75 points apart, at 323, 398 and 473; the third icon stands at 485 because a card
    // hangs 12 points lower. A card reward shows no amount, hence the empty text.
    const Icon icons[3] = {{prog::questGoldIcon, 1, 323, "1.80K"},  // 1000 x 0.09 = 90, x 20
                           {prog::questDiamondIcon, 1, 398, "7"},
                           {prog::questLotteryIcon, 0.8f, 485, ""}};
    for (int k = 0; k < 3; ++k) {
        rt::SpriteRenderer* r = c.questRewardIcons[k];
        ASSERT_TRUE(r->sprite) << k;
        EXPECT_EQ(r->sprite, SceneTools::loadSprite(icons[k].sprite)) << k;
        EXPECT_FLOAT_EQ(r->object()->transform().localScale().x, icons[k].scale) << k;
        rt::Vec3 at = r->object()->transform().position(), want = SceneTools::layoutToWorld(36, icons[k].y, 25);
        EXPECT_NEAR(at.x, want.x, 1e-5) << k;
        EXPECT_NEAR(at.y, want.y, 1e-5) << k;
        EXPECT_NEAR(at.z, want.z, 1e-5) << k;
        EXPECT_EQ(c.txtQuestReward[k]->text, icons[k].reward) << k;
    }
}

TEST_F(Quests, TheGoldShownFollowsTheEnemyHitPoints) {
    engine& c = started();
    setQuest(0, engine::quest_use_cards, 5, engine::reward_gold, 20, 0);
    save().userEnemyHP.storedInt = 1000;
    c.refreshQuestPanel();
    EXPECT_EQ(c.txtQuestReward[0]->text, "1.80K");
    // The quest stores a multiplier, not a sum of gold, so the same quest is worth more as enemies
    // grow: 2000 x 0.09 = 180, times 20 is 3600.
    save().userEnemyHP.storedInt = 2000;
    c.refreshQuestPanel();
    EXPECT_EQ(c.txtQuestReward[0]->text, "3.60K");
}

}  // namespace
