// The window backend (on SDL's dummy video driver): mouse and touch reach Input with the
// touch-made mouse copies ignored, Escape is the back key, focus loss and the background
// pause the steps and tell the game, SDL_QUIT ends the run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "runtime/app/App.h"
#include "runtime/app/Script.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

void note(const std::string& what) { events().push_back(fmt::format("{}@{}", what, rt::Clock::frameCount())); }

void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event mouse(Uint32 type, rt::Vec2 p, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(p.x);
    e.button.y = int(p.y);
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, rt::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / float(rt::Screen::width());
    e.tfinger.y = p.y / float(rt::Screen::height());
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event keyDown(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Each frame step feeds the next window events; the app polls them before the next step.
class WindowProbe : public rt::Component {
public:
    void onUpdate() override {
        if (rt::Input::backKeyPressed()) note("back");
        auto at = rt::ScriptRunner::screenPointOf(rt::Scene::current(), "Probe", rt::Screen::width(), rt::Screen::height());
        rt::Vec2 p = at.value_or(rt::Vec2{});
        rt::Vec2 away{1, 1};
        switch (rt::Clock::frameCount()) {
            case 2: push(mouse(SDL_MOUSEBUTTONDOWN, p, SDL_TOUCH_MOUSEID)); break;  // a touch's copy
            case 3: push(mouse(SDL_MOUSEBUTTONDOWN, p, 0)); break;
            case 4: push(mouse(SDL_MOUSEBUTTONUP, p, 0)); break;
            case 5:
                push(finger(SDL_FINGERDOWN, 7, p));
                push(finger(SDL_FINGERDOWN, 8, away));  // a second finger is not the pointer
                break;
            case 6:
                push(finger(SDL_FINGERUP, 8, away));
                push(finger(SDL_FINGERUP, 7, p));
                break;
            case 7: push(keyDown(SDLK_ESCAPE)); break;
            case 8: push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); break;
            case 9: push(plain(SDL_APP_WILLENTERBACKGROUND)); break;
            case 10: push(plain(SDL_QUIT)); break;
            default: break;
        }
    }
    void onPointerDown() override { note("down"); }
    void onPointerUp() override { note("up"); }
    std::string_view typeName() const override { return "OrderProbe"; }
};

// What a window run looks like from inside: its window, the screen saver, the Android
// back key; then it loses the focus and later goes to the background.
struct WindowFacts {
    int windowW = 0, windowH = 0, screenW = 0, screenH = 0;
    SDL_Rect usable{};
    Uint32 flags = 0;
    bool screenSaverOn = true;
};

WindowFacts& facts() {
    static WindowFacts f;
    return f;
}

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

class PauseProbe : public rt::Component {
public:
    void onUpdate() override {
        if (rt::Input::backKeyPressed()) note("back");
        switch (rt::Clock::frameCount()) {
            case 1:
                if (SDL_Window* w = theWindow()) {
                    SDL_GetWindowSize(w, &facts().windowW, &facts().windowH);
                    facts().flags = SDL_GetWindowFlags(w);
                }
                SDL_GetDisplayUsableBounds(0, &facts().usable);
                facts().screenW = rt::Screen::width();
                facts().screenH = rt::Screen::height();
                facts().screenSaverOn = SDL_IsScreenSaverEnabled();
                break;
            case 2: push(keyDown(SDLK_AC_BACK)); break;
            case 4: push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); break;
            case 6: push(plain(SDL_APP_WILLENTERBACKGROUND)); break;
            case 8: push(plain(SDL_QUIT)); break;
            default: break;
        }
    }
    std::string_view typeName() const override { return "OrderProbe"; }
};

Uint32 giveFocusBack(Uint32, void*) {
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    return 0;
}

}  // namespace

TEST(AppWindow, PortraitWindowScreenStaysOnAndNothingStepsWhilePaused) {
    std::string t = (fs::temp_directory_path() / "holdline-win-XXXXXX").string();
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    rt::AppOptions o;
    o.headless = false;
    o.frames = 100;  // SDL_QUIT comes first
    o.saveDir = t;
    o.scenePath = std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/app_probe.json";

    events().clear();
    facts() = {};
    struct Moment {
        rt::AppEvent event;
        int64_t framesRun;
        bool soundPaused;
        int storedInFile;  // what a second reader of the save file sees at that moment
        int64_t framesDrawn;
    };
    std::vector<Moment> moments;
    rt::App::setLifecycleHook([&](rt::AppEvent e) {
        int stored = -1;
        if (e == rt::AppEvent::Resume && rt::App::inBackground() == false && !moments.empty() &&
            moments.back().event == rt::AppEvent::Background) {
            rt::Prefs reader;
            reader.open(t);  // the game holds the folder: a read-only view of the file
            stored = reader.getInt("saved at background", -1);
            reader.close();
        }
        moments.push_back({e, rt::App::framesRun(), rt::Audio::isPaused(), stored, rt::RenderSystem::framesRendered()});
        // The focus comes back a while later: the loop really waits in between. Meanwhile the
        // window is uncovered, and shows the paused game again.
        if (e == rt::AppEvent::Pause && moments.size() == 1) {
            push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
            SDL_AddTimer(150, giveFocusBack, nullptr);
        }
        // The game saves when it goes to the background; the app makes it durable.
        if (e == rt::AppEvent::Background) {
            rt::Prefs::instance().setInt("saved at background", 7);
            push(plain(SDL_APP_DIDENTERFOREGROUND));
        }
    });
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    int status = rt::App::run(o, [] { rt::ComponentRegistry::add<PauseProbe>("OrderProbe"); });
    EXPECT_EQ(status, 0);
    fs::remove_all(t);

    // Portrait 540 x 960, or as much of it as the display holds, in the same shape (SDL's
    // dummy display is 1024 x 768).
    const SDL_Rect& u = facts().usable;
    ASSERT_GT(u.h, 0);
    const double scale = std::min({1.0, (u.w - 48) / 540.0, (u.h - 48) / 960.0});
    EXPECT_EQ(facts().windowW, int(540 * scale));
    EXPECT_EQ(facts().windowH, int(960 * scale));
    EXPECT_EQ(facts().screenW, facts().windowW);
    EXPECT_EQ(facts().screenH, facts().windowH);
    EXPECT_TRUE(facts().flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(facts().flags & SDL_WINDOW_ALLOW_HIGHDPI);
    EXPECT_FALSE(facts().screenSaverOn);
    EXPECT_EQ(events(), std::vector<std::string>{"back@3"});  // the Android back key is the back key

    ASSERT_EQ(moments.size(), 6u);
    const rt::AppEvent order[] = {rt::AppEvent::Pause, rt::AppEvent::Resume,     rt::AppEvent::Pause,
                                  rt::AppEvent::Background, rt::AppEvent::Resume, rt::AppEvent::Quit};
    for (size_t i = 0; i < moments.size(); ++i) EXPECT_EQ(moments[i].event, order[i]) << i;
    // No step ran between losing and regaining the focus, and the sound was paused meanwhile.
    EXPECT_EQ(moments[0].framesRun, 4);
    EXPECT_EQ(moments[1].framesRun, 4);
    EXPECT_TRUE(moments[0].soundPaused);
    EXPECT_FALSE(moments[1].soundPaused);
    EXPECT_EQ(moments[1].framesDrawn, moments[0].framesDrawn + 1);  // one redraw, no step
    // What the game saved on going to the background was in the file before it came back.
    EXPECT_EQ(moments[4].storedInFile, 7);
    EXPECT_EQ(rt::App::framesRun(), 8);
}

TEST(AppWindow, ASizeAskedForIsKeptWhateverTheDisplay) {
    std::string t = (fs::temp_directory_path() / "holdline-win-XXXXXX").string();
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    rt::AppOptions o;
    o.headless = false;
    o.frames = 1;
    o.saveDir = t;
    o.width = 540;
    o.height = 960;
    o.fitWindowToDisplay = false;
    o.scenePath = std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/app_probe.json";
    facts() = {};
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(rt::App::run(o, [] { rt::ComponentRegistry::add<PauseProbe>("OrderProbe"); }), 0);
    fs::remove_all(t);
    EXPECT_EQ(facts().windowW, 540);
    EXPECT_EQ(facts().windowH, 960);
    EXPECT_EQ(facts().screenH, 960);
}

TEST(AppWindow, EventsReachInputAndTheLifecycleHook) {
    std::string t = (fs::temp_directory_path() / "holdline-win-XXXXXX").string();
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    rt::AppOptions o;
    o.headless = false;
    o.frames = 100;  // SDL_QUIT comes first
    o.saveDir = t;
    o.scenePath = std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/app_probe.json";

    events().clear();
    std::vector<rt::AppEvent> lifecycle;
    rt::App::setLifecycleHook([&](rt::AppEvent e) {
        lifecycle.push_back(e);
        // The system gives the focus back, and brings the app to the front again.
        if (e == rt::AppEvent::Pause && lifecycle.size() == 1) push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        if (e == rt::AppEvent::Background) push(plain(SDL_APP_DIDENTERFOREGROUND));
    });
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    int status = rt::App::run(o, [] { rt::ComponentRegistry::add<WindowProbe>("OrderProbe"); });
    EXPECT_EQ(status, 0);
    fs::remove_all(t);

    // Events pushed in frame N are polled before step N+1.
    const std::vector<std::string> expected{"down@4", "up@5", "down@6", "up@7", "back@8"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(rt::App::framesRun(), 10);
    const std::vector<rt::AppEvent> expectedLife{rt::AppEvent::Pause, rt::AppEvent::Resume, rt::AppEvent::Pause,
                                                 rt::AppEvent::Background, rt::AppEvent::Resume, rt::AppEvent::Quit};
    EXPECT_EQ(lifecycle, expectedLife);
}

namespace {

// Makes the window a 19.5:9 phone's shape after start-up, then taps where the probe's
// collider shows in the window: the layout now sits between bands at the top and bottom.
struct ResizeFacts {
    int screenW = 0, screenH = 0, outputW = 0, outputH = 0;
};

ResizeFacts& resizeFacts() {
    static ResizeFacts f;
    return f;
}

class ResizeProbe : public rt::Component {
public:
    void onUpdate() override {
        SDL_Window* w = theWindow();
        auto at = rt::ScriptRunner::screenPointOf(rt::Scene::current(), "Probe", rt::Screen::width(), rt::Screen::height());
        // Pixels of the layout's frame to window points: the frame's 864 rows sit (1053 - 864)
        // / 2 = 94 below the window's top (the dummy driver has one pixel a point).
        rt::Vec2 p = at.value_or(rt::Vec2{});
        p = {p.x, p.y + 94.f};
        switch (rt::Clock::frameCount()) {
            case 1:
                if (w) SDL_SetWindowSize(w, 486, 1053);
                break;
            case 3:
                resizeFacts().screenW = rt::Screen::width();
                resizeFacts().screenH = rt::Screen::height();
                SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(rt::RenderSystem::nativeRenderer()),
                                          &resizeFacts().outputW, &resizeFacts().outputH);
                push(mouse(SDL_MOUSEBUTTONDOWN, p, 0));
                break;
            case 4: push(mouse(SDL_MOUSEBUTTONUP, p, 0)); break;
            case 5: push(plain(SDL_QUIT)); break;
            default: break;
        }
    }
    void onPointerDown() override { note("down"); }
    void onPointerUp() override { note("up"); }
    std::string_view typeName() const override { return "OrderProbe"; }
};

}  // namespace

TEST(AppWindow, AResizedWindowFitsTheLayoutAgainAndPointsStillLandOnIt) {
    std::string t = (fs::temp_directory_path() / "holdline-win-XXXXXX").string();
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    rt::AppOptions o;
    o.headless = false;
    o.frames = 100;  // SDL_QUIT comes first
    o.saveDir = t;
    o.width = 540;
    o.height = 960;
    o.fitWindowToDisplay = false;
    o.scenePath = std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/app_probe.json";
    events().clear();
    resizeFacts() = {};
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(rt::App::run(o, [] { rt::ComponentRegistry::add<ResizeProbe>("OrderProbe"); }), 0);
    fs::remove_all(t);
    // The layout is fitted to the new window: 486 across, 569 x 486 / 320 = 864 down.
    EXPECT_EQ(resizeFacts().screenW, 486);
    EXPECT_EQ(resizeFacts().screenH, 864);
    EXPECT_EQ(resizeFacts().outputW, 486);
    EXPECT_EQ(resizeFacts().outputH, 1053);
    const std::vector<std::string> expected{"down@4", "up@5"};
    EXPECT_EQ(events(), expected);
}
