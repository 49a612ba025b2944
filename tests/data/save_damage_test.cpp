// Damaged saves: whatever the load cannot use is repaired and logged, and the store is
// copied aside byte for byte before anything is written over it.
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "data/save_fixture.h"
#include "strings/Data.h"

namespace fs = std::filesystem;

namespace {

std::string heroKey(std::string_view prefix, int slot) { return strings::numberedKey(prefix, slot); }

// Binary mode keeps the bytes untranslated, which the byte-for-byte comparison needs. A file that
// can't be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Adds to the fixture a way to reach the database file underneath the preferences, so a test can
// damage it and compare it with its copies.
class SaveDamageTest : public SaveStateTest {
protected:
    std::string dbFile() const { return (fs::path(dir_) / "holdline.db").string(); }

    // Finds the copies by name prefix. The -wal companion of a copy shares that prefix and is
    // skipped, so that it doesn't count as a copy of its own.
    std::vector<fs::path> copies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            if (n.rfind("holdline.db.copy-", 0) == 0 && !n.ends_with("-wal")) out.push_back(e.path());
        }
        return out;
    }

    // The next run on the store as `damage` (then `sql` on the closed file) leaves it;
    // `stored` is the store file as the run finds it.
    Qwerty* runOnDamaged(const std::function<void()>& damage, const char* sql, std::string& stored) {
        // The damage runs while the store is still open, because it writes through the
        // preferences. Closing the store afterwards puts those writes into the file.
        if (damage) damage();
        Qwerty::discardCurrentForTests();
        prefs().close();
        // SQL goes through a separate connection once the store is closed, so it can change what
        // the preferences offer no call for, such as a row's key or its kind.
        if (sql) {
            sqlite3* db = nullptr;
            EXPECT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // The bytes are taken before the restart, since loading a damaged save writes the repaired
        // one over them. Clearing the log next leaves just the lines of the run under test.
        stored = readFile(dbFile());
        rt::Log::clear();
        return restart();
    }
};

// Each case builds the same healthy save, damages it, loads it and checks the repaired state, then
// loads once more to see that the repair was stored. A value in an unexpected form that still
// reads, such as a level stored as the text 9, needs no copy; the word nine falls back to level 1
// and does.
TEST_F(SaveDamageTest, DamagedStoresAreCopiedAsideBeforeTheyAreWrittenOver) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* sql;  // run on the closed store after `damage`
        bool newGame;     // the run starts a new game (else it loads the save)
        bool copied;      // a copy is kept aside, and the log says so
        std::function<void(Qwerty&)> check;
    };
    // The stage is captured by value because the returned check runs long after this call has
    // ended.
    auto stageIs = [](int stage) { return [stage](Qwerty& q) { EXPECT_EQ(q.userStage, stage); }; };
    const Case cases[] = {
        {"saved row missing", nullptr, "DELETE FROM kv WHERE key = 'saved'", true, true, stageIs(0)},
        {"saved row renamed", nullptr, "UPDATE kv SET key = 'savee' WHERE key = 'saved'", true, true, stageIs(0)},
        {"gold of an unknown form", nullptr, "UPDATE kv SET kind = 9 WHERE key = 'userGold'", false, true,
         [](Qwerty& q) { EXPECT_EQ(q.userStage, 7); }},
        {"saved row 0", [] { prefs().setInt(strings::keySavedFlag, 0); }, nullptr, true, true, stageIs(0)},
        {"saved row a word", [] { prefs().setString(strings::keySavedFlag, "yes"); }, nullptr, true, true, stageIs(0)},
        {"saved row the text 1", [] { prefs().setString(strings::keySavedFlag, "1"); }, nullptr, false, false, stageIs(7)},
        {"level stored as text", [] { prefs().setString(heroKey(strings::prefixHeroLevel, 1), "9"); }, nullptr, false, false,
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->level, 9); }},
        {"gold stored as integer", [] { prefs().setInt(strings::keyGold, 4500); }, nullptr, false, false,
         [](Qwerty& q) { EXPECT_EQ(q.userGold.storedInt, 4500); }},
        {"level a word", [] { prefs().setString(heroKey(strings::prefixHeroLevel, 1), "nine"); }, nullptr, false, true,
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->level, 1); }},
        {"cost unreadable", [] { prefs().setString(heroKey(strings::prefixHeroLevelUpCost, 1), "lots"); }, nullptr, false,
         true, [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->levelup_cost.storedInt, unit_hero::levelUpCostAt(4).storedInt); }},
        {"cost negative", [] { prefs().setString(heroKey(strings::prefixHeroLevelUpCost, 1), "-50"); }, nullptr, false, true,
         [](Qwerty& q) { EXPECT_EQ(q.userHeroes[1]->levelup_cost.storedInt, unit_hero::levelUpCostAt(4).storedInt); }},
        {"gold negative", [] { prefs().setString(strings::keyGold, "-100"); }, nullptr, false, true,
         [](Qwerty& q) { EXPECT_EQ(q.userGold.storedInt, 0); }},
        {"diamonds negative", [] { prefs().setString(strings::keyDiamond, "-1"); }, nullptr, false, true,
         [](Qwerty& q) { EXPECT_EQ(q.userDiamond.storedInt, 0); }},
        {"list truncated", [] { prefs().setString(strings::keyWeapons, "1,2"); }, nullptr, false, true,
         [](Qwerty& q) { EXPECT_EQ(q.userWeapons[1], 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the previous case would be counted for this one, so they go first.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("holdline.db.copy-", 0) == 0) fs::remove(e.path());
        // A save in progress: stage 7, Ted at level 4 with 500 gold.
        Qwerty* q = Qwerty::getCurrent();
        q->userStage = 7;
        q->saveStage();
        q->userGold.storedInt = 500;
        q->saveGold();
        q->userHeroes[1]->level = 4;
        // The cost is set to match level 4. The cases with a bad cost expect exactly this amount
        // back, recomputed from the level that was still readable.
        q->userHeroes[1]->levelup_cost = unit_hero::levelUpCostAt(4);
        q->saveHeroes();

        std::string stored;
        // The restart discards the old save state, so q has to be replaced by the returned pointer
        // before it is used again.
        q = runOnDamaged(c.damage, c.sql, stored);
        c.check(*q);
        // Both values must be zero to count as a new game. With negative gold the amount is
        // repaired to 0 but the stage is still 7, so that case counts as a loaded save.
        EXPECT_EQ(q->userStage == 0 && q->userGold.storedInt == 0, c.newGame);
        auto kept = copies();
        // An assertion that ends the test, because kept[0] is read below and must exist.
        ASSERT_EQ(kept.size(), c.copied ? 1u : 0u);
        EXPECT_EQ(rt::Log::contains("copied aside"), c.copied);
        if (c.copied) {
            EXPECT_EQ(readFile(kept[0]), stored);  // byte for byte
        }
        // The repaired save is what the store now holds: the next run loads it quietly.
        rt::Log::clear();
        q = restart();
        c.check(*q);
        EXPECT_EQ(rt::Log::errorCount(), 0u);
        // The count is unchanged after the second load: a repaired save doesn't cause another
        // copy.
        EXPECT_EQ(copies().size(), c.copied ? 1u : 0u);

        // Back to an empty store for the next case.
        Qwerty::discardCurrentForTests();
        prefs().close();
        // SQLite may keep -wal and -shm files beside the database, and they must go with it or old
        // pages could reach the next case. Removing a file that doesn't exist is no error here.
        for (const char* s : {"", "-wal", "-shm"}) fs::remove(dbFile() + s);
        ASSERT_TRUE(prefs().open(dir_));
    }
}

TEST_F(SaveDamageTest, ANewGameOnAnEmptyStoreKeepsNoCopy) {
    Qwerty::getCurrent();
    // A new game writes its keys too, but there was nothing in the store worth keeping.
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

TEST_F(SaveDamageTest, RecomputedCostIsTheCostOfLevellingUpThere) {
    Qwerty* q = Qwerty::getCurrent();
    unit_hero* h = q->userHeroes[1].get();
    // The comparison comes before levelUp, so at each step the hero's running cost for the current
    // level is held against the cost computed directly from that level. The two must agree
    // exactly, or a repaired cost would differ from one reached by playing.
    for (int level = 1; level <= 60; ++level) {
        EXPECT_EQ(unit_hero::levelUpCostAt(level).storedInt, h->levelup_cost.storedInt) << level;
        h->levelUp();
    }
    // At the largest level the cost exceeds what a double can hold and becomes infinite.
    EXPECT_TRUE(std::isinf(unit_hero::levelUpCostAt(INT_MAX).storedInt));
}

TEST_F(SaveDamageTest, CountersAndLevelsStopAtTheLargestInt) {
    Qwerty* q = Qwerty::getCurrent();
    // Starting one below the limit, the first increment reaches INT_MAX and the second must leave
    // it there. A plain addition would overflow a signed int, which is undefined behaviour.
    q->userEvent[Qwerty::event_achievement_level_up_count] = INT_MAX - 1;
    q->incrementEvent(Qwerty::event_achievement_level_up_count);
    q->incrementEvent(Qwerty::event_achievement_level_up_count);
    EXPECT_EQ(q->getEvent(Qwerty::event_achievement_level_up_count), INT_MAX);

    unit_hero* h = q->userHeroes[1].get();
    h->level = INT_MAX - 1;
    h->levelUp();
    h->levelUp();
    EXPECT_EQ(h->level, INT_MAX);
    // No save is called here, so the reload also checks that both capped values reached the store.
    Qwerty* r = restart();
    EXPECT_EQ(r->userHeroes[1]->level, INT_MAX);
    EXPECT_EQ(r->getEvent(Qwerty::event_achievement_level_up_count), INT_MAX);
}

}  // namespace
