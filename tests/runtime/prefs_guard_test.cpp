// The preferences store keeps the player's save through a lost store file, a lost log, a
// second run on the same folder, and a store the game must write over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

class PrefsGuard : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
        rt::Clock::reset();
        std::string tmpl = (fs::temp_directory_path() / "holdline-guard-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        rt::Clock::reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
        rt::Log::setEcho(true);
    }

    std::string dbFile() const { return (fs::path(dir) / "holdline.db").string(); }

    // Store names beside the store that start with holdline.db.WORD- (a name counts once,
    // whether its store file, its log or both are there).
    std::vector<fs::path> aside(const std::string& word) const {
        std::set<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n.rfind("holdline.db." + word + "-", 0) != 0) continue;
            if (n.ends_with("-wal") || n.ends_with("-shm")) n.resize(n.size() - 4);
            out.insert(fs::path(dir) / n);
        }
        return {out.begin(), out.end()};
    }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A store holding `gold`, left as a crash leaves it: its last frames still in the log.
    void crashedStoreWithLog(int gold) {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        p.setInt("gold", gold);
        p.setString("name", "kept");
        p.commitFrame();
        // Copy the files while they are open, as a kill would leave them.
        fs::copy_file(dbFile(), dbFile() + ".snap");
        fs::copy_file(dbFile() + "-wal", dbFile() + ".snap-wal");
        p.close();
        fs::rename(dbFile() + ".snap", dbFile());
        fs::rename(dbFile() + ".snap-wal", dbFile() + "-wal");
        ASSERT_GT(fs::file_size(dbFile() + "-wal"), 0u);
    }

    std::string dir;
};

// A log whose store file was lost or emptied holds the progress: both go aside whole, never
// reset by a new store.
TEST_F(PrefsGuard, LogBesideAnEmptyOrMissingStoreGoesAsideWhole) {
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "store file missing" : "store file empty");
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        rt::Log::clear();
        crashedStoreWithLog(31);
        const std::string wal = readFile(dbFile() + "-wal");
        if (missing)
            fs::remove(dbFile());
        else
            fs::resize_file(dbFile(), 0);

        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        EXPECT_TRUE(rt::Log::contains("moved aside"));
        EXPECT_FALSE(p.hasKey("gold"));
        auto moved = aside("corrupt");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(readFile(moved[0].string() + "-wal"), wal);  // the log kept byte for byte
        EXPECT_EQ(fs::exists(moved[0]), !missing);
        EXPECT_FALSE(fs::exists(dbFile() + "-wal") && fs::file_size(dbFile() + "-wal") == wal.size());
        p.setInt("fresh", 1);
        p.close();
    }
}

TEST_F(PrefsGuard, CopyAsideKeepsTheStoreAndItsLogByteForByte) {
    crashedStoreWithLog(12);
    const std::string store = readFile(dbFile()), wal = readFile(dbFile() + "-wal");

    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.keyCount(), 2u);
    auto copy = p.copyAside("test");
    ASSERT_TRUE(copy);
    EXPECT_EQ(aside("copy"), std::vector<fs::path>{fs::path(*copy)});
    EXPECT_EQ(readFile(*copy), store);
    EXPECT_EQ(readFile(*copy + "-wal"), wal);
    EXPECT_TRUE(rt::Log::contains(*copy));
    EXPECT_TRUE(p.isOpen());  // the store goes on
    p.setInt("gold", 13);
    p.close();

    // The copy opens as the store that was there.
    fs::create_directory(fs::path(dir) / "old");
    fs::copy_file(*copy, fs::path(dir) / "old" / "holdline.db");
    fs::copy_file(*copy + "-wal", fs::path(dir) / "old" / "holdline.db-wal");
    rt::Prefs old;
    ASSERT_TRUE(old.open((fs::path(dir) / "old").string()));
    EXPECT_EQ(old.getInt("gold"), 12);
    EXPECT_EQ(old.getString("name"), "kept");
}

TEST_F(PrefsGuard, StoreThatCannotBeCopiedIsNotWrittenOver) {
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    p.setInt("gold", 5);
    p.commitFrame();
    const std::string store = readFile(dbFile());
    // No file may grow past 1 KiB (a full disk does the same): the copy fails.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto copy = p.copyAside("test");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(rt::Log::contains("without saving"));
    p.setInt("gold", 0);
    p.commitFrame();
    p.close();
    EXPECT_EQ(readFile(dbFile()), store);
    EXPECT_TRUE(aside("copy").empty());  // no half copy left behind
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("gold"), 5);
}

// The second run on a folder plays on what is saved but writes nothing; the first keeps
// saving; once the first is gone, the folder is free again.
TEST_F(PrefsGuard, SecondStoreOnOneFolderReadsButNeverWrites) {
    rt::Prefs first;
    ASSERT_TRUE(first.open(dir));
    first.setInt("gold", 10);
    first.commitFrame();

    rt::Log::clear();
    rt::Prefs second;
    EXPECT_FALSE(second.open(dir));
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(rt::Log::contains("in use by another"));
    EXPECT_TRUE(rt::Log::contains(dir));
    EXPECT_EQ(second.getInt("gold"), 10);  // the save as it stands
    second.setInt("gold", 99);
    second.setInt("second", 1);
    second.commitFrame();
    EXPECT_TRUE(second.copyAside("test") == std::nullopt);
    second.close();
    EXPECT_TRUE(aside("copy").empty());

    first.setInt("gold", 11);
    first.commitFrame();
    first.close();

    rt::Prefs again;
    ASSERT_TRUE(again.open(dir));
    EXPECT_EQ(again.getInt("gold"), 11);
    EXPECT_FALSE(again.hasKey("second"));
}

TEST_F(PrefsGuard, SecondStoreLeavesABadStoreOfTheFirstAlone) {
    rt::Prefs first;
    ASSERT_TRUE(first.open(dir));
    first.setInt("gold", 1);
    first.commitFrame();
    {
        std::ofstream f(dbFile(), std::ios::binary | std::ios::in | std::ios::out);
        f << "garbage, not the header";
    }
    rt::Prefs second;
    EXPECT_FALSE(second.open(dir));
    EXPECT_TRUE(aside("corrupt").empty());
    EXPECT_FALSE(second.hasKey("gold"));
}

// A log deleted while the game runs is folded into the store a minute later, so a crash
// after that keeps the progress: the store file alone holds it.
TEST_F(PrefsGuard, LogIsFoldedInEveryMinuteAndWhenAsked) {
    auto storeAloneHolds = [&](const char* key) {
        fs::path copy = fs::path(dir) / "alone";
        fs::remove_all(copy);
        fs::create_directory(copy);
        fs::copy_file(dbFile(), copy / "holdline.db");
        rt::Prefs p;
        EXPECT_TRUE(p.open(copy.string()));
        return p.hasKey(key);
    };
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    p.setInt("early", 1);
    p.commitFrame();
    fs::remove(dbFile() + "-wal");
    p.setInt("late", 2);
    p.commitFrame();
    EXPECT_FALSE(storeAloneHolds("late"));  // still only in the (deleted) log

    rt::Clock::advance(rt::Prefs::passiveCheckpointSeconds - 1);
    p.commitFrame();
    EXPECT_FALSE(storeAloneHolds("late"));
    rt::Clock::advance(1);
    p.commitFrame();
    EXPECT_TRUE(storeAloneHolds("early"));
    EXPECT_TRUE(storeAloneHolds("late"));

    // Asked for (a stage end): after the next frame's commit.
    p.setInt("asked", 3);
    p.checkpointPassive();
    EXPECT_FALSE(storeAloneHolds("asked"));
    p.commitFrame();
    EXPECT_TRUE(storeAloneHolds("asked"));
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

}  // namespace
