// The real game, headless, on a save store that holds damaged values: it starts, plays,
// logs what it could not read, and keeps the player's save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"
#include "strings/Data.h"

namespace {

// Runs the game as a separate process and returns its exit code, or -1 if it didn't exit normally.
// The output goes to run.log inside the save folder, so that folder must exist beforehand.
int runGame(const std::string& saveDir, const std::string& dumpPath, int frames) {
    std::string cmd = std::string("\"") + HOLDLINE_BINARY + "\" --headless --frames " + std::to_string(frames) +
                      " --save-dir \"" + saveDir + "\" --dump \"" + dumpPath + "\" > \"" + saveDir +
                      "/run.log\" 2>&1";
    // std::system returns a wait status rather than the exit code, so the code has to be extracted
    // from it.
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Searches the log lines kept in the dump. A dump without a log counts as an empty one and gives
// false, and entries that aren't text are skipped.
bool logHas(const nlohmann::json& dump, const std::string& needle) {
    for (const auto& line : dump.value("log", nlohmann::json::array()))
        if (line.is_string() && line.get<std::string>().find(needle) != std::string::npos) return true;
    return false;
}

TEST(SaveScenario, DamagedStoreStillPlaysAndKeepsTheSave) {
    char tmpl[] = "/tmp/holdline-scenario-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    rt::Log::setEcho(false);
    rt::Prefs& store = rt::Prefs::instance();

    // The first run creates a complete save and has ended before this process opens the same
    // store.
    ASSERT_EQ(runGame(dir, dir + "/first.json", 20), 0);
    ASSERT_TRUE(store.open(dir));
    ASSERT_EQ(store.getInt(strings::keySavedFlag), 1);
    // The stage is a valid value among the damaged ones. Finding 42 again at the end proves that
    // the save was repaired rather than replaced.
    store.setInt(strings::keyStage, 42);
    store.setString(strings::keyWeapons, "1,x,3");
    store.setInt(strings::numberedKey(strings::prefixHeroWeaponIndex, 1), 5000);
    store.setInt(strings::numberedKey(strings::prefixHeroLevel, 1), -4);
    store.setInt(strings::numberedKey(strings::prefixCardKind, 7), 99);
    store.setString(strings::keyToken, "7" + std::string(strings::amountSuffixes[0]));
    store.setString(strings::keyGold, "lots");
    store.setString(strings::keyInventoryList, "");
    // Closing puts the changes into the file, where the second process can read them.
    store.close();

    ASSERT_EQ(runGame(dir, dir + "/second.json", 30), 0);
    std::ifstream in(dir + "/second.json");
    // With exceptions turned off, a malformed dump yields a discarded value, which the next line
    // turns into a test failure.
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_TRUE(logHas(dump, std::string(strings::keyWeapons)));
    EXPECT_TRUE(logHas(dump, std::string(strings::keyGold)));
    EXPECT_TRUE(logHas(dump, strings::numberedKey(strings::prefixCardKind, 7)));

    ASSERT_TRUE(store.open(dir));
    EXPECT_EQ(store.getInt(strings::keySavedFlag), 1);
    EXPECT_EQ(store.getInt(strings::keyStage), 42);  // still the saved game, not a new one
    store.close();
    std::filesystem::remove_all(dir);
}

}  // namespace
