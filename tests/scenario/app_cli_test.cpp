// The holdline binary from the outside: its command line, headless runs and what they write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/harness.h"

using scenario::Result;
using scenario::RunOptions;
using scenario::Picture;
using scenario::Rgb;

namespace {

std::string fixtureScene() { return std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/app_scene.json"; }

// Width and height from a PNG's header chunk; false when the file is not a PNG.
bool pngSize(const std::string& bytes, uint32_t& w, uint32_t& h) {
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, sig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    w = be(16);
    h = be(20);
    return true;
}

int errorLines(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& l : dump.value("log", nlohmann::json::array()))
        if (l.is_string() && l.get<std::string>().rfind("[error]", 0) == 0) ++n;
    return n;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

}  // namespace

TEST(AppCli, UsageErrorsExitWithStatusTwoNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "1", "--bogus-flag"}, "--bogus-flag"},
        {{"--headless", "--frames", "zero"}, "--frames"},
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--frames", "1", "--size", "540by960"}, "--size"},
        {{"--headless", "--frames", "1", "--seed", "-1"}, "--seed"},  // not a huge unsigned seed
        {{"--headless"}, "--frames"},  // a headless run must know when to stop
        {{"--headless", "--frames", "100000001"}, "--frames"},
        {{"--headless", "--frames", "1", "--seed", "18446744073709551616"}, "--seed"},  // not the largest seed
        {{"--headless", "--frames", "1", "--seed", "+5"}, "--seed"},
        {{"--headless", "--frames", "1", "--size", ""}, "--size"},
        {{"--headless", "--frames", "1", "--script", testing::TempDir()}, "is a folder"},  // no empty script
        {{"--headless", "--frames", "1", "--renderer", "opengl"}, "--renderer"},
        {{"--headless", "--frames", "1", "--renderer", ""}, "--renderer"},
    };
    for (const auto& c : cases) {
        Result r = scenario::runBinary(c.args);
        EXPECT_EQ(r.status, 2) << c.named << "\n" << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.named), std::string::npos) << r.stderrText;
    }
}

TEST(AppCli, VersionAndHelp) {
    Result v = scenario::runBinary({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.stdoutText.rfind("holdline ", 0), 0u) << v.stdoutText;
    Result h = scenario::runBinary({"--help"});
    EXPECT_EQ(h.status, 0);
    for (const char* flag :
         {"--headless", "--frames", "--seed", "--save-dir", "--script", "--screenshot", "--dump", "--renderer"})
        EXPECT_NE(h.stdoutText.find(flag), std::string::npos) << flag;
}

TEST(AppCli, BadScriptLineExitsWithStatusTwoBeforeRunning) {
    RunOptions run;
    run.frames = 5;
    run.scene = fixtureScene();
    run.script = "# warm up\n1 press 10 10\n\n4 wiggle Go\n5 key back\n";
    Result r = scenario::runGame(run);
    EXPECT_EQ(r.status, 2) << r.stderrText;
    EXPECT_NE(r.stderrText.find("line 4"), std::string::npos) << r.stderrText;
    EXPECT_TRUE(r.dump.is_null());  // nothing ran, nothing was written
}

TEST(AppCli, HeadlessRunWritesScreenshotAndDump) {
    RunOptions run;
    run.frames = 5;
    run.scene = fixtureScene();
    run.screenshot = true;
    run.extraArgs = {"--size", "270x480"};
    Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    uint32_t w = 0, h = 0;
    ASSERT_TRUE(pngSize(scenario::readFile(r.screenshotPath), w, h));
    EXPECT_EQ(w, 270u);
    EXPECT_EQ(h, 480u);
    // The picture: the camera's clear colour around a red panel (world 1 x 0.6 about
    // (0, 0.5)) with the white caption "hold" at the upper left of its rectangle (world
    // y 0.5 to 0.7). 480 px show 2.845 world units: the panel spans pixels x 51..219,
    // y 105..206, the caption's rectangle y 122..156.
    Picture pic(r.screenshotPath);
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ(pic.at(5, 5), (Rgb{26, 51, 77}));
    EXPECT_EQ(pic.at(135, 400), (Rgb{26, 51, 77}));
    EXPECT_EQ(pic.at(40, 150), (Rgb{26, 51, 77}));  // left of the panel
    EXPECT_EQ(pic.at(135, 190), (Rgb{255, 0, 0}));
    EXPECT_EQ(pic.at(215, 108), (Rgb{255, 0, 0}));
    EXPECT_GT(pic.brightIn(51, 120, 219, 158), 40);  // the caption's glyphs
    EXPECT_EQ(pic.brightIn(51, 162, 219, 206), 0);   // none below them

    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.dump["frame"], 5);
    const auto* caption = scenario::findObject(r.dump, "Panel/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ((*caption)["text"], "hold");
    const auto* inside = scenario::findObject(r.dump, "Inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ((*inside)["activeInHierarchy"], false);
}

TEST(AppCli, ScriptCapturesAtTheirFrameAndRunsToTheLastLine) {
    scenario::TempDir out;
    RunOptions run;
    run.scene = fixtureScene();
    run.screenshot = true;
    run.script = "2 dump " + out.file("two.json") + "\n3 screenshot " + out.file("three.png") +
                 "\n4 key back\n9 press 1 1\n";
    Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto two = nlohmann::json::parse(scenario::readFile(out.file("two.json")), nullptr, false);
    ASSERT_TRUE(two.is_object());
    EXPECT_EQ(two["frame"], 2);
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(pngSize(scenario::readFile(out.file("three.png")), w, h));
    // Nothing of the runtime quits on the back key by itself: the game does. With the
    // fixture scene the run goes on to the script's last frame.
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.dump["frame"], 9);
}

TEST(AppCli, SameSeedScriptAndSaveGiveTheSameDump) {
    // The game's own main scene, twice from an empty save in the same folder.
    scenario::TempDir saves;
    std::string saveDir = saves.file("save");
    const std::string script = "30 press 160 300\n31 release 160 300\n50 tap buttonGo\n";
    auto once = [&] {
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        RunOptions run;
        run.frames = 90;
        run.seed = 1234;
        run.saveDir = saveDir;
        run.script = script;
        return scenario::runGame(run);
    };
    Result a = once();
    Result b = once();
    ASSERT_TRUE(a.dump.is_object()) << a.stderrText;
    ASSERT_TRUE(b.dump.is_object()) << b.stderrText;
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.dump["frame"], 90);
    EXPECT_EQ(a.dump, b.dump);
}

TEST(AppCli, SaveFolderFromTheFlagElseTheEnvironment) {
    namespace fs = std::filesystem;
    scenario::TempDir env, flag;
    ASSERT_EQ(setenv("HOLDLINE_SAVE_DIR", env.path().c_str(), 1), 0);
    Result withFlag = scenario::runBinary(
        {"--headless", "--frames", "2", "--scene", fixtureScene(), "--save-dir", flag.file("made/here")});
    bool envUntouched = fs::is_empty(env.path());
    Result withEnv = scenario::runBinary({"--headless", "--frames", "2", "--scene", fixtureScene()});
    unsetenv("HOLDLINE_SAVE_DIR");

    EXPECT_EQ(withFlag.status, 0) << withFlag.stderrText;
    EXPECT_TRUE(fs::exists(flag.file("made/here/holdline.db")));  // the folder is made when missing
    EXPECT_TRUE(envUntouched);                                      // the flag wins over the environment
    EXPECT_EQ(withEnv.status, 0) << withEnv.stderrText;
    EXPECT_TRUE(fs::exists(env.file("holdline.db")));
}

TEST(AppCli, UnwritableSaveFolderIsLoggedOncePlayGoesOnAndTheNextStartSaves) {
    namespace fs = std::filesystem;
    scenario::TempDir dir;
    writeText(dir.file("blocker"), "a file where the save folder should go");
    RunOptions run;
    run.frames = 30;
    run.scene = fixtureScene();
    run.saveDir = dir.file("blocker/save");
    Result r = scenario::runGame(run);
    EXPECT_EQ(r.status, 0) << r.stderrText;
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.dump["frame"], 30);
    EXPECT_EQ(errorLines(r.dump), 1) << r.dump["log"].dump(1);
    EXPECT_TRUE(scenario::logContains(r.dump, run.saveDir));

    fs::remove(dir.file("blocker"));
    Result again = scenario::runGame(run);
    EXPECT_EQ(again.status, 0) << again.stderrText;
    EXPECT_EQ(errorLines(again.dump), 0) << again.dump["log"].dump(1);
    EXPECT_TRUE(fs::exists(dir.file("blocker/save/holdline.db")));
}

TEST(AppCli, AStoreThatCannotBeReadIsMovedAsideAndANewOneStarted) {
    namespace fs = std::filesystem;
    scenario::TempDir save;
    const std::string garbage = "this is not a save store, but it is the player's file\n";
    writeText(save.file("holdline.db"), garbage);
    RunOptions run;
    run.frames = 10;
    run.scene = fixtureScene();
    run.saveDir = save.path();
    Result r = scenario::runGame(run);
    EXPECT_EQ(r.status, 0) << r.stderrText;
    EXPECT_TRUE(scenario::logContains(r.dump, "moved aside"));
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(save.path()))
        if (e.path().filename().string().rfind("holdline.db.corrupt-", 0) == 0) aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(scenario::readFile(aside[0]), garbage);  // kept as it was
    EXPECT_EQ(scenario::readFile(save.file("holdline.db")).rfind("SQLite format 3", 0), 0u);
}

TEST(AppCli, ASceneOfBadJsonNamesTheFileAndLineAndFailsTheRun) {
    scenario::TempDir dir;
    const std::string scene = dir.file("broken.json");
    writeText(scene, "{\n  \"objects\": [\n    { \"name\": \"A\", }\n  ]\n}\n");
    RunOptions run;
    run.frames = 2;
    run.scene = scene;
    Result r = scenario::runGame(run);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.stderrText.find("broken.json"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("line 3"), std::string::npos) << r.stderrText;
}

TEST(AppCli, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // /dev/full takes the file and fails its writes, as a full disk does.
    RunOptions run;
    run.frames = 2;
    run.scene = fixtureScene();
    run.extraArgs = {"--screenshot", "/dev/full"};
    Result r = scenario::runGame(run);
    EXPECT_EQ(r.status, 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("cannot write the screenshot /dev/full"), std::string::npos) << r.stderrText;
}

// A store key that is not UTF-8 (one flipped bit) reaches the log, and so the dump: the
// bytes are replaced there, the dump is written whole and the run ends well.
TEST(AppCli, ADumpOfBytesThatAreNotUtf8IsWrittenWhole) {
    scenario::TempDir save;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(save.file("holdline.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
                               "sval TEXT) WITHOUT ROWID; INSERT INTO kv VALUES(CAST(x'75736572476f6c64ff' AS TEXT), 9, 1, NULL)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    RunOptions run;
    run.frames = 3;
    run.saveDir = save.path();
    Result r = scenario::runGame(run);
    EXPECT_EQ(r.status, 0) << r.stderrText;
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_TRUE(scenario::logContains(r.dump, "userGold\xEF\xBF\xBD"));
    EXPECT_TRUE(scenario::logContains(r.dump, "copied aside"));  // a new game over a store with a key
}

// A window drawn in software (asked for, or chosen on a machine without a GPU; SDL's dummy
// driver has no accelerated renderer at all) shows exactly the pixels of a headless run that
// draws every frame as a window does (kept tinted copies round a blend a little otherwise).
TEST(AppCli, ASoftwareWindowDrawsThePixelsOfAHeadlessRun) {
    scenario::TempDir dir;
    auto run = [&](std::vector<std::string> how, const std::string& name) {
        std::vector<std::string> args{"--frames", "40", "--seed", "3", "--size", "270x480", "--save-dir",
                                      dir.file(name), "--screenshot", dir.file(name + ".png")};
        args.insert(args.end(), how.begin(), how.end());
        Result r = scenario::runBinary(args);
        EXPECT_EQ(r.status, 0) << name << "\n" << r.stderrText;
        return Picture(dir.file(name + ".png"));
    };
    Picture headless = run({"--headless", "--draw-every-frame"}, "headless");
    ASSERT_TRUE(headless.ok());
    for (const char* choice : {"software", "auto"}) {
        Picture window = run({"--renderer", choice}, choice);
        ASSERT_TRUE(window.ok()) << choice;
        ASSERT_EQ(window.width(), 270);
        ASSERT_EQ(window.height(), 480);
        int differing = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 270; ++x) differing += !(window.at(x, y) == headless.at(x, y));
        EXPECT_EQ(differing, 0) << choice;
        EXPECT_GT(window.brightIn(0, 0, 270, 480), 100) << choice;  // the main screen, not a blank frame
    }
}
