// The main loop run in-process, headless, on a small fixture scene: the phase order of a
// frame step, taps landing on the collider's centre, quit ending the run after the frame,
// the lifecycle hook and the files written at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "runtime/app/App.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/RenderSystem.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

void note(const char* what) { events().push_back(fmt::format("{}@{}", what, rt::Clock::frameCount())); }

// Records its hooks with the frame they ran in; quits at frame 6.
class OrderProbe : public rt::Component {
public:
    void onStart() override { note("start"); }
    void onUpdate() override {
        note(rt::Input::pointerReleasedThisFrame() ? "update+released" : "update");
        if (rt::Clock::frameCount() == 2) rt::Prefs::instance().setInt("probe", 2);
        if (rt::Clock::frameCount() == 6) rt::App::quit();
    }
    void onPointerDown() override { note("down"); }
    void onPointerUp() override { note("up"); }
    std::string_view typeName() const override { return "OrderProbe"; }
};

// Sends the process an interrupt in its third frame step, as `kill` would.
class Interrupter : public rt::Component {
public:
    void onUpdate() override {
        if (rt::Clock::frameCount() == 3) std::raise(SIGTERM);
    }
};

struct TempDir {
    std::string path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "holdline-app-XXXXXX").string();
        path = mkdtemp(t.data()) ? t : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string fixture(const char* name) { return std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/" + name; }

}  // namespace

TEST(AppLoop, FrameOrderTapsQuitAndFinalFiles) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    {
        std::ofstream s(dir.path + "/script.txt");
        s << "3 tap Probe\n";
    }
    rt::AppOptions o;
    o.headless = true;
    o.frames = 100;  // quit comes first
    o.saveDir = dir.path + "/save";
    o.scriptPath = dir.path + "/script.txt";
    o.dumpPath = dir.path + "/dump.json";
    o.screenshotPath = dir.path + "/shot.png";
    o.scenePath = fixture("app_probe.json");
    o.width = 320;
    o.height = 569;

    events().clear();
    std::vector<rt::AppEvent> lifecycle;
    rt::App::setLifecycleHook([&](rt::AppEvent e) { lifecycle.push_back(e); });
    int status = rt::App::run(o, [] { rt::ComponentRegistry::add<OrderProbe>("OrderProbe"); });
    EXPECT_EQ(status, 0);

    // Press and release callbacks come before the frame steps of their frame; the press
    // lands on the collider's centre (0.7, -0.5), not on the object's origin outside the box.
    const std::vector<std::string> expected{
        "start@1", "update@1", "update@2", "down@3", "update@3",
        "up@4",    "update+released@4", "update@5", "update@6"};
    EXPECT_EQ(events(), expected);
    EXPECT_FALSE(rt::App::isRunning());
    EXPECT_EQ(rt::App::framesRun(), 6);  // quit ends the run after the current frame

    ASSERT_EQ(lifecycle.size(), 1u);
    EXPECT_EQ(lifecycle[0], rt::AppEvent::Quit);

    std::ifstream d(o.dumpPath);
    auto dump = nlohmann::json::parse(d, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["frame"], 6);
    EXPECT_TRUE(fs::exists(o.screenshotPath));

    // The write of frame 2 was committed and the store closed cleanly.
    rt::Prefs check;
    ASSERT_TRUE(check.open(o.saveDir));
    EXPECT_EQ(check.getInt("probe", -1), 2);
    check.close();
}

TEST(AppLoop, MissingTapTargetFailsTheRunButFinishesIt) {
    TempDir dir;
    {
        std::ofstream s(dir.path + "/script.txt");
        s << "2 tap Nobody\n";
    }
    rt::AppOptions o;
    o.headless = true;
    o.frames = 3;
    o.saveDir = dir.path;
    o.scriptPath = dir.path + "/script.txt";
    o.dumpPath = dir.path + "/dump.json";
    o.scenePath = fixture("app_scene.json");
    rt::Log::clear();
    EXPECT_EQ(rt::App::run(o, nullptr), 1);
    EXPECT_TRUE(rt::Log::contains("line 1"));
    EXPECT_TRUE(rt::Log::contains("Nobody"));
    EXPECT_TRUE(fs::exists(o.dumpPath));  // the run went on to its end
}

TEST(AppLoop, BadScriptStopsBeforeAnythingRuns) {
    TempDir dir;
    {
        std::ofstream s(dir.path + "/script.txt");
        s << "1 key back\n2 fly away\n";
    }
    rt::AppOptions o;
    o.headless = true;
    o.frames = 3;
    o.saveDir = dir.path + "/save";
    o.scriptPath = dir.path + "/script.txt";
    o.dumpPath = dir.path + "/dump.json";
    o.scenePath = fixture("app_scene.json");
    rt::Log::clear();
    EXPECT_EQ(rt::App::run(o, nullptr), 2);
    EXPECT_TRUE(rt::Log::contains("line 2"));
    EXPECT_FALSE(fs::exists(o.dumpPath));
    EXPECT_FALSE(fs::exists(o.saveDir));  // not even the save folder was made
}

TEST(AppLoop, AnInterruptQuitsCleanlyAndStillWritesTheDump) {
    TempDir dir;
    rt::AppOptions o;
    o.headless = true;
    o.frames = 1000;
    o.saveDir = dir.path;
    o.dumpPath = dir.path + "/dump.json";
    o.scenePath = fixture("app_probe.json");
    EXPECT_EQ(rt::App::run(o, [] { rt::ComponentRegistry::add<Interrupter>("OrderProbe"); }), 0);
    EXPECT_EQ(rt::App::framesRun(), 3);
    std::ifstream d(o.dumpPath);
    auto dump = nlohmann::json::parse(d, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["frame"], 3);
}

TEST(AppLoop, ScriptLinesPastTheLastFrameFailTheRun) {
    TempDir dir;
    {
        std::ofstream s(dir.path + "/script.txt");
        s << "1 key back\n5 dump " << dir.path << "/late.json\n3 tap Panel\n";
    }
    rt::AppOptions o;
    o.headless = true;
    o.frames = 3;  // the dump's frame never comes, nor the release of the tap
    o.saveDir = dir.path;
    o.scriptPath = dir.path + "/script.txt";
    o.scenePath = fixture("app_scene.json");
    rt::Log::clear();
    EXPECT_EQ(rt::App::run(o, nullptr), 1);
    EXPECT_EQ(rt::App::framesRun(), 3);
    EXPECT_FALSE(rt::Log::contains("script line 1"));
    EXPECT_TRUE(rt::Log::contains("script line 2: the run ended before frame 5"));
    EXPECT_TRUE(rt::Log::contains("script line 3: the run ended before frame 4"));
    EXPECT_FALSE(fs::exists(dir.path + "/late.json"));
}

// Headless, only the frames somebody sees are drawn: none without a screenshot, the last one
// with it, a script's capture frames, or every frame when asked.
TEST(AppLoop, HeadlessDrawsOnlyTheFramesThatAreCaptured) {
    TempDir dir;
    {
        std::ofstream s(dir.path + "/script.txt");
        s << "3 screenshot " << dir.path << "/three.png\n5 dump " << dir.path << "/five.json\n";
    }
    struct Case {
        const char* what;
        bool screenshot, script, everyFrame;
        int64_t drawn;
    };
    const Case cases[] = {
        {"no capture", false, false, false, 0},
        {"final screenshot", true, false, false, 1},
        {"script captures and final screenshot", true, true, false, 3},
        {"every frame", false, false, true, 10},
    };
    for (const Case& c : cases) {
        rt::AppOptions o;
        o.headless = true;
        o.frames = 10;
        o.saveDir = dir.path + "/save";
        o.scenePath = fixture("app_scene.json");
        if (c.screenshot) o.screenshotPath = dir.path + "/last.png";
        if (c.script) o.scriptPath = dir.path + "/script.txt";
        o.drawEveryFrame = c.everyFrame;
        int64_t before = rt::RenderSystem::framesRendered();
        EXPECT_EQ(rt::App::run(o, nullptr), 0) << c.what;
        EXPECT_EQ(rt::RenderSystem::framesRendered() - before, c.drawn) << c.what;
        EXPECT_EQ(rt::App::framesRun(), 10) << c.what;
    }
    EXPECT_TRUE(fs::exists(dir.path + "/three.png"));
    EXPECT_TRUE(fs::exists(dir.path + "/last.png"));
}
