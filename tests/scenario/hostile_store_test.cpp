// Hostile values in the save store, one table per kind of key (integer, amount, list, text).
// Each row: the value written over a saved game, what the save state reads, the one log line
// naming the key, and that the real game then played for a few hundred frames with random
// taps writes back nothing outside the ranges (the store it leaves loads without a repair).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "data/Qwerty.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "scenario/harness.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace fs = std::filesystem;

namespace {

using Stored = std::variant<int, std::string>;

// One case of a table. An empty `loggedKeys` says more than that the log stays quiet: runTable
// then also expects no copy of the store beside it, so such a row states that the value is
// accepted as it is.
struct Row {
    std::string name;
    std::vector<std::pair<std::string, Stored>> writes;  // over a new game's store
    std::function<void(Qwerty&)> reads;                   // what the save state holds after the load
    std::vector<std::string> loggedKeys;                  // the keys named, one line each; none: no line
};

std::string key(std::string_view prefix, int slot) { return strings::numberedKey(prefix, slot); }

// A list of `n` entries, all `fill` except the ones given (index, value).
std::string listOf(int n, int fill, std::vector<std::pair<int, long long>> set) {
    // Entries are long long, so a row can also write numbers wider than an int. The indexes in
    // `set` are not checked and have to lie in [0, n); when an index is given twice, the later
    // pair wins. listOf(3, 0, {{1, 7}}) gives "0,7,0".
    std::vector<long long> v(static_cast<size_t>(n), fill);
    for (auto [i, x] : set) v[static_cast<size_t>(i)] = x;
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out;
}

// Counts log lines, not occurrences, by plain substring: a key that is part of a longer key is
// also found in the longer one's line.
size_t linesNaming(const std::string& needle) {
    size_t n = 0;
    for (const auto& l : rt::Log::lines())
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool copyKept(const std::string& dir) {
    // rfind from position 0 can match only at the start of the name, so this is a starts-with
    // test. The iterator throws when `dir` does not exist; runTable creates the folder first.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("holdline.db.copy-", 0) == 0) return true;
    return false;
}

// Random taps over the whole layout for `frames` frames.
std::string randomTaps(unsigned seed, int frames) {
    std::mt19937 rng(seed);
    // Both ends of each range are included. A gap of at least 2 puts the next press after the
    // release on f + 1, so two taps never overlap.
    std::uniform_int_distribution<int> x(0, 319), y(0, 568), gap(2, 6);
    std::string script;
    // The bound is on the release, not the press: with 300 frames the last press can fall on 298
    // and its release on 299, so no finger is left down at the end of the script.
    for (int f = 2; f + 1 < frames; f += gap(rng)) {
        // Separate declarators draw x before y. As arguments of one call the order of the two
        // draws would be unspecified, and the same seed could give other taps.
        int px = x(rng), py = y(rng);
        script += std::to_string(f) + " press " + std::to_string(px) + " " + std::to_string(py) + "\n";
        script += std::to_string(f + 1) + " release " + std::to_string(px) + " " + std::to_string(py) + "\n";
    }
    return script;
}

// The save state and the store are process-wide, so each test has to leave both closed for the
// next. TearDown drops them in the order load does, the save state before the store, and lets the
// scene go last.
class HostileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Log::setEcho(false); }
    void TearDown() override {
        Qwerty::discardCurrentForTests();
        rt::Prefs::instance().close();
        scene_.reset();
    }

    // Stands in for a restart of the game within the test process: with the old save state
    // dropped, getCurrent has to build one from the store just opened. The pointer is not the
    // caller's to delete and is good until the next discard. A failed open is reported but does
    // not stop the load.
    Qwerty* load(const std::string& dir) {
        Qwerty::discardCurrentForTests();
        rt::Prefs::instance().close();
        EXPECT_TRUE(rt::Prefs::instance().open(dir));
        // The old scene is destroyed by this assignment, before the new one is made current.
        scene_ = std::make_unique<rt::Scene>();
        scene_->makeCurrent();
        return Qwerty::getCurrent();
    }

    void runTable(const std::vector<Row>& rows) {
        // Goes up by one per row and feeds both the taps and the game's own seed. A row added in
        // the middle of a table therefore changes the play of the rows after it.
        unsigned seed = 1;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // One folder per row, so no repaired value or kept copy reaches the next row. It goes
            // at the end of the loop body, after the store in it has been closed.
            scenario::TempDir dir;
            const std::string save = dir.file("save");
            fs::create_directories(save);
            load(save);  // a new game, saved
            rt::Prefs& store = rt::Prefs::instance();
            // Written straight to the store, past the save state that is still loaded. The load
            // below drops that state, so the row's values are the ones read.
            for (const auto& [k, v] : row.writes) {
                if (const int* i = std::get_if<int>(&v)) store.setInt(k, *i);
                else store.setString(k, std::get<std::string>(v));
            }
            // The first load and the writes may have logged too; the counts below are to cover the
            // second load alone.
            rt::Log::clear();
            Qwerty* q = load(save);
            row.reads(*q);
            // The total catches a repair of a key the row does not name; the loop then ties each
            // named key to exactly one line.
            EXPECT_EQ(linesNaming("Stored value "), row.loggedKeys.size());
            for (const std::string& k : row.loggedKeys) {
                EXPECT_EQ(linesNaming("Stored value " + k + " repaired"), 1u) << k;
                EXPECT_EQ(linesNaming(k), 1u) << k;  // and no other line names it
            }
            // Checked both ways: a repair leaves a copy of the store, and a store with nothing to
            // repair gets none. It has to come before the game runs on the same folder.
            EXPECT_EQ(copyKept(save), !row.loggedKeys.empty());
            // The game is a process of its own and opens the same folder, so this process lets go
            // of the store first.
            Qwerty::discardCurrentForTests();
            store.close();

            scenario::RunOptions run;
            run.saveDir = save;
            // The same count as given to randomTaps, so every tap of the script falls within the
            // run.
            run.frames = 300;
            run.seed = seed;
            run.dump = false;
            run.script = randomTaps(seed++, 300);
            scenario::Result r = scenario::runGame(run);
            // A game that crashed has status -1 and fails here too. The reload below still takes
            // place, as EXPECT does not end the test.
            EXPECT_EQ(r.status, 0) << r.stderrText;

            // What play wrote back lies in every range: it loads without a word.
            rt::Log::clear();
            load(save);
            EXPECT_EQ(linesNaming("Stored value "), 0u);
            EXPECT_EQ(rt::Log::errorCount(), 0u);
            Qwerty::discardCurrentForTests();
            store.close();
        }
    }

    std::unique_ptr<rt::Scene> scene_;
};

// A value out of range does not simply go to the nearest bound: a stage of -1 becomes 0, but a
// base of INT_MAX becomes 10 and a weapon slot of 5000 becomes -1, meaning none.
TEST_F(HostileStoreTest, Integers) {
    const std::string stage(strings::keyStage), base(strings::keyBaseEnemyHp);
    const std::vector<Row> rows = {
        {"stage below 0", {{stage, -1}}, [](Qwerty& q) { EXPECT_EQ(q.userStage, 0); }, {stage}},
        {"stage the smallest int", {{stage, INT_MIN}}, [](Qwerty& q) { EXPECT_EQ(q.userStage, 0); }, {stage}},
        {"stage the largest int is a stage", {{stage, INT_MAX}}, [](Qwerty& q) { EXPECT_EQ(q.userStage, INT_MAX); }, {}},
        {"hero level 0", {{key(strings::prefixHeroLevel, 1), 0}},
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->level, 1); }, {key(strings::prefixHeroLevel, 1)}},
        {"hero level the smallest int", {{key(strings::prefixHeroLevel, 2), INT_MIN}},
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[2]->level, 1); }, {key(strings::prefixHeroLevel, 2)}},
        {"weapon slot past the list", {{key(strings::prefixHeroWeaponIndex, 1), 5000}},
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->heroWeaponIndex, -1); }, {key(strings::prefixHeroWeaponIndex, 1)}},
        // Only a new game sets the base: one the step cannot use is a new game's 10.
        {"base hit points 0", {{base, 0}}, [](Qwerty& q) { EXPECT_EQ(q.baseEnemyHP, 10); }, {base}},
        {"base hit points past a million", {{base, INT_MAX}}, [](Qwerty& q) { EXPECT_EQ(q.baseEnemyHP, 10); }, {base}},
        {"card kind past the table", {{key(strings::prefixCardKind, 3), 21}, {key(strings::prefixCardCount, 3), 4}},
         [](Qwerty& q) {
             // The count of 4 would do for a held card. It is dropped because the kind went to
             // none, so both keys are logged.
             EXPECT_EQ(q.userCardList[3], Qwerty::cards_none);
             EXPECT_EQ(q.userCardNumber[3], 0);
         },
         {key(strings::prefixCardKind, 3), key(strings::prefixCardCount, 3)}},
        {"count of a held card below 1", {{key(strings::prefixCardKind, 0), 5}, {key(strings::prefixCardCount, 0), -5}},
         [](Qwerty& q) {
             // Kind 5 is in the table and stays. A held card counts at least one, so -5 becomes 1
             // and the count's key alone is logged.
             EXPECT_EQ(q.userCardList[0], Qwerty::cards_eagleEye);
             EXPECT_EQ(q.userCardNumber[0], 1);
         },
         {key(strings::prefixCardCount, 0)}},
        {"count of a free slot", {{key(strings::prefixCardCount, 8), 30}}, [](Qwerty& q) { EXPECT_EQ(q.userCardNumber[8], 0); },
         {key(strings::prefixCardCount, 8)}},
        {"option flag 2", {{std::string(strings::keyMusic), 2}}, [](Qwerty& q) { EXPECT_FALSE(q.opt_bgm); },
         {std::string(strings::keyMusic)}},
        {"unlock flag -1", {{key(strings::prefixHeroUnlocked, 1), -1}},
         [](Qwerty& q) { EXPECT_FALSE(q.userHeroes[1]->isUnlocked); }, {key(strings::prefixHeroUnlocked, 1)}},
    };
    runTable(rows);
}

// Amounts are stored as text. What can be read at the front is kept, so "12abc" is 12, and the
// result is then brought into the key's range, whose lower end differs: 0 for gold, 1 for the
// summon cost, 10 for enemy hit points.
TEST_F(HostileStoreTest, Amounts) {
    const std::string gold(strings::keyGold), diamond(strings::keyDiamond), hp(strings::keyEnemyHp),
        cost(strings::keySummonCost), levelUp = key(strings::prefixHeroLevelUpCost, 1);
    // The inner lambda copies `v`, since it runs from the table long after this call has returned.
    // The comparison is exact, with no tolerance.
    auto goldIs = [](double v) { return [v](Qwerty& q) { EXPECT_EQ(q.userGold.storedInt, v); }; };
    const std::vector<Row> rows = {
        {"gold below 0", {{gold, std::string("-100")}}, goldIs(0), {gold}},
        {"letters after the digits", {{gold, std::string("12abc")}}, goldIs(12), {gold}},
        {"a byte after the digits", {{gold, std::string("1\xFF")}}, goldIs(1), {gold}},
        // 10^308 times the suffix of 10^195 is past every double: the largest one.
        {"a suffix past the largest double", {{gold, std::string("1e308cl")}}, goldIs(DBL_MAX), {gold}},
        {"not a number", {{gold, std::string("nan")}}, goldIs(0), {gold}},
        {"plain exponent form is the writer's", {{gold, std::string("1.5e+20")}}, goldIs(1.5e20), {}},
        {"a suffix the writer never writes", {{diamond, std::string("5zz")}},
         [](Qwerty& q) { EXPECT_EQ(q.userDiamond.storedInt, 5); }, {diamond}},
        // The stage's hit points never fall under a new game's 10.
        {"enemy hit points -1e308", {{hp, std::string("-1e308")}}, [](Qwerty& q) { EXPECT_EQ(q.userEnemyHP.storedInt, 10); }, {hp}},
        {"enemy hit points under a new game's", {{hp, std::string("5")}},
         [](Qwerty& q) { EXPECT_EQ(q.userEnemyHP.storedInt, 10); }, {hp}},
        {"summon cost below 0", {{cost, std::string("-50")}},
         [](Qwerty& q) { EXPECT_EQ(q.guardianSummonCost.storedInt, 1); }, {cost}},
        {"summon cost 0", {{cost, std::string("0")}}, [](Qwerty& q) { EXPECT_EQ(q.guardianSummonCost.storedInt, 1); }, {cost}},
        {"a reward on its way below 0", {{std::string(strings::keyPendingGold), std::string("-5e9")}},
         [](Qwerty& q) { EXPECT_EQ(q.pendingAtLoad.gold.storedInt, 0); }, {std::string(strings::keyPendingGold)}},
        // Ted at level 1: the cost of a level-up there is the starting cost, 10.
        {"level-up cost 0", {{levelUp, std::string("0")}},
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->levelup_cost.storedInt, 10); }, {levelUp}},
    };
    runTable(rows);
}

// Each row replaces the whole list. Repairs are made entry by entry but logged once per key: the
// three bad weapons of the first row give a single line.
TEST_F(HostileStoreTest, Lists) {
    const std::string weapons(strings::keyWeapons), guardians(strings::keyGuardianList),
        levels(strings::keyGuardianLevel), items(strings::keyInventoryList), counts(strings::keyInventoryNumber),
        events(strings::keyEvents), quests(strings::keyQuests), ted(strings::keyCostumeTed);
    const std::vector<Row> rows = {
        {"weapons outside the table", {{weapons, listOf(999, 0, {{0, 1000}, {1, -1}, {2, INT_MAX}, {3, 3}})}},
         [](Qwerty& q) {
             // 1000, -1 and INT_MAX are emptied while the 3 beside them stays, so one bad entry
             // does not cost the player the rest of the list.
             EXPECT_EQ(q.userWeapons[0], unit_hero::weapon_0_none);
             EXPECT_EQ(q.userWeapons[1], unit_hero::weapon_0_none);
             EXPECT_EQ(q.userWeapons[2], unit_hero::weapon_0_none);
             EXPECT_EQ(q.userWeapons[3], 3);
         },
         {weapons}},
        {"guardian kinds outside the table",
         {{guardians, listOf(99, 0, {{0, 1000}, {1, -1}})}, {levels, listOf(99, 0, {{0, 4}, {1, 4}})}},
         [](Qwerty& q) {
             // Level 4 is written for both slots and goes because the kinds went, which is why the
             // level list is logged as well.
             EXPECT_EQ(q.userGuardianList[0], Qwerty::guardian_none);
             EXPECT_EQ(q.userGuardianList[1], Qwerty::guardian_none);
             EXPECT_EQ(q.userGuardianLevel[0], 0);  // no guardian, no level
         },
         {guardians, levels}},
        // Bhaal goes to 10, Plutus to 99; a held guardian is at least at level 1.
        {"guardian levels outside their kind's",
         {{guardians, listOf(99, 0, {{0, 1}, {1, 1}, {2, 11}})}, {levels, listOf(99, 0, {{0, -1}, {1, 11}, {2, 500}})}},
         [](Qwerty& q) {
             // Slots 0 and 1 hold kind 1, slot 2 holds kind 11, so the upper bound depends on the
             // guardian in the slot: 11 is cut to 10 and 500 to 99.
             EXPECT_EQ(q.userGuardianLevel[0], 1);
             EXPECT_EQ(q.userGuardianLevel[1], 10);
             EXPECT_EQ(q.userGuardianLevel[2], 99);
         },
         {levels}},
        {"materials all of kind 1000", {{items, listOf(999, 1000, {})}, {counts, listOf(999, 3, {})}},
         [](Qwerty& q) {
             // -1 marks a free slot here, as kind 0 is a real material: the next row holds one in
             // slot 0 and fills the others with -1 without a log line for the list.
             EXPECT_EQ(q.userInventoryList[0], -1);
             EXPECT_EQ(q.userInventoryList[998], -1);
             EXPECT_EQ(q.userInventoryNumber[0], 0);
             EXPECT_EQ(q.addInventoryItem(Qwerty::items_screw), 0);  // a pick-up finds a slot
         },
         {items, counts}},
        {"a material count below 0", {{items, listOf(999, -1, {{0, 0}})}, {counts, listOf(999, 0, {{0, -3}})}},
         [](Qwerty& q) { EXPECT_EQ(q.userInventoryNumber[0], 0); }, {counts}},
        {"events outside their ranges",
         {{events, listOf(999, 0,
                          {{Qwerty::event_cardLocked, 7},
                           {Qwerty::event_premium_item_double_attack, 5},
                           {Qwerty::event_watch_ads_cooldown, 999},
                           {Qwerty::event_achievement_enemies_killed, -1},
                           {Qwerty::event_achievement_progress_highest_stage, 99},
                           {500, 3}})}},
         [](Qwerty& q) {
             // An event flag of 7 becomes 1, unlike the option flag and the costume entries, where
             // a 2 reads as off.
             EXPECT_EQ(q.userEvent[Qwerty::event_cardLocked], 1);
             EXPECT_EQ(q.userEvent[Qwerty::event_premium_item_double_attack], 0);  // nothing grants it
             // The cooldown is bounded above only: 999 is cut to 60, while the next row shows
             // -4000 kept without a log line.
             EXPECT_EQ(q.userEvent[Qwerty::event_watch_ads_cooldown], 60);
             EXPECT_EQ(q.userEvent[Qwerty::event_achievement_enemies_killed], 0);
             EXPECT_EQ(q.userEvent[Qwerty::event_achievement_progress_highest_stage], 14);  // all 14 tiers
             EXPECT_EQ(q.userEvent[500], 0);
         },
         {events}},
        {"a cooldown run on below 0 is the store's", {{events, listOf(999, 0, {{Qwerty::event_watch_ads_cooldown, -4000}})}},
         [](Qwerty& q) { EXPECT_EQ(q.userEvent[Qwerty::event_watch_ads_cooldown], -4000); }, {}},
        {"quest entries outside the quest table",
         {{quests, listOf(99, 0, {{0, 99}, {1, 99999}, {2, 9}, {3, -2}, {4, -5}, {5, 4}, {60, 1}})}},
         [](Qwerty& q) {
             // Entries 0 to 4 are one quest, with the kind first, the target second and the
             // progress last. Each has its own rule: an unknown kind of 99 becomes 0, a target of
             // 99999 is cut to 6400, and a progress of -5 is raised to 0.
             EXPECT_EQ(q.userQuest[0], 0);
             EXPECT_EQ(q.userQuest[1], 6400);
             EXPECT_EQ(q.userQuest[2], 0);
             EXPECT_EQ(q.userQuest[3], 0);
             EXPECT_EQ(q.userQuest[4], 0);
             EXPECT_EQ(q.userQuest[5], 0);
             EXPECT_EQ(q.userQuest[60], 0);
         },
         {quests}},
        {"cards on their way of no kind or below 0",
         {{std::string(strings::keyPendingCards), listOf(21, 0, {{0, 3}, {2, -1}})}},
         [](Qwerty& q) {
             // The index is the card's kind, and 0 is no kind: the 3 there is a fine count but has
             // no card to go to.
             EXPECT_EQ(q.pendingAtLoad.cards[0], 0);
             EXPECT_EQ(q.pendingAtLoad.cards[2], 0);
         },
         {std::string(strings::keyPendingCards)}},
        {"costume entries other than 0 and 1", {{ted, listOf(99, 0, {{0, 0}, {1, 2}, {2, -1}})}},
         [](Qwerty& q) {
             EXPECT_EQ(q.userCostume_ted[0], 1);  // every hero owns its own look
             EXPECT_EQ(q.userCostume_ted[1], 0);  // owned only when 1, like a flag
             EXPECT_EQ(q.userCostume_ted[2], 0);
         },
         {ted}},
    };
    runTable(rows);
}

// A text has no nearest bound, so one that does not fit falls back to a default: the hero's own
// look, or the unit tab.
TEST_F(HostileStoreTest, Texts) {
    const std::string ted = key(strings::prefixHeroImages, 1), wall = key(strings::prefixHeroImages, 0),
                      tab(strings::keyLastTab);
    auto tedLooks = [](const char* look) { return [look](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->images, look); }; };
    // Whether a look fits depends on a second key. "Ted_c3" alone falls back to "Ted"; with entry
    // 3 of the costume list at 1 it stays. That row also sets entry 0 to 1, as a 0 there would
    // itself be repaired and logged.
    const std::vector<Row> rows = {
        {"hero look empty", {{ted, std::string("")}}, tedLooks("Ted"), {ted}},
        {"hero look unknown", {{ted, std::string("Nobody")}}, tedLooks("Ted"), {ted}},
        {"hero look of a costume not owned", {{ted, std::string("Ted_c3")}}, tedLooks("Ted"), {ted}},
        {"hero look of an owned costume",
         {{ted, std::string("Ted_c3")}, {std::string(strings::keyCostumeTed), listOf(99, 0, {{0, 1}, {3, 1}})}},
         tedLooks("Ted_c3"), {}},
        {"another hero's look", {{ted, std::string("Claire_c1")}}, tedLooks("Ted"), {ted}},
        {"the wall's look of a wall weapon", {{wall, std::string("Wall_2")}},
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[0]->images, "Wall_2"); }, {}},
        {"the wall in Ted's look", {{wall, std::string("Ted")}}, [](Qwerty& q) { EXPECT_EQ(q.userHeroes[0]->images, "Wall"); },
         {wall}},
        {"an unknown tab", {{tab, std::string("toggleBogus")}},
         [](Qwerty& q) { EXPECT_EQ(q.last_activeToggle, strings::tabUnit); }, {tab}},
        {"the store tab", {{tab, std::string(strings::tabStore)}},
         [](Qwerty& q) { EXPECT_EQ(q.last_activeToggle, strings::tabStore); }, {}},
    };
    runTable(rows);
}

}  // namespace
