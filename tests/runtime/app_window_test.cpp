// The window backend (on SDL's dummy video driver): mouse and touch reach Input with the
// touch-made mouse copies ignored, Escape is the back key, focus loss and the background
// pause the steps and tell the game, SDL_QUIT ends the run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "runtime/app/App.h"
#include "runtime/app/Script.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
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
            case 7: {
                SDL_Event k{};
                k.type = SDL_KEYDOWN;
                k.key.keysym.sym = SDLK_ESCAPE;
                push(k);
                break;
            }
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

}  // namespace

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
