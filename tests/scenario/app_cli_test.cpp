// The holdline binary from the outside: its command line, headless runs and what they write.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "scenario/harness.h"

using scenario::Result;
using scenario::RunOptions;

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
        {{"--headless"}, "--frames"},  // a headless run must know when to stop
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
    for (const char* flag : {"--headless", "--frames", "--seed", "--save-dir", "--script", "--screenshot", "--dump"})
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
