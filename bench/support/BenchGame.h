#pragma once
// What the game benchmarks share: a fresh save folder, and the game in this process with
// its components registered once, headless audio, the built assets and a fresh store.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"

namespace bench {

inline std::string makeTempDir(const char* stem = "holdline-bench") {
    std::string t = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    return mkdtemp(t.data()) ? t : std::string();
}

// A new current scene on a w x h screen, over a store opened in `dir`, with no save state
// and no controller yet (the main scene, when loaded, makes them).
inline std::unique_ptr<rt::Scene> openGame(const std::string& dir, int w = 540, int h = 960) {
    rt::Log::setEcho(false);
    static bool once = false;
    if (!once) {
        rt::registerRuntimeComponents();
        registerGameComponents();
        rt::Audio::open(true);
        once = true;
    }
    rt::Resources::setRoot(HOLDLINE_ASSETS);
    rt::Screen::setSize(w, h);
    rt::Prefs::instance().open(dir);
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    auto scene = std::make_unique<rt::Scene>();
    scene->makeCurrent();
    return scene;
}

// One frame step of the game in process, as the app's loop runs it (nothing drawn).
inline void stepFrame(rt::Scene& scene) {
    rt::Clock::advance(1.0 / 60);
    rt::Input::beginFrame();
    rt::Input::dispatch();
    scene.step();
    scene.runEndOfFrame();
    rt::Prefs::instance().commitFrame();
}

// Ends what openGame began: the scene with its controller, the save state, the store and
// the save folder.
inline void closeGame(std::unique_ptr<rt::Scene>& scene, const std::string& dir) {
    scene.reset();
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    rt::Prefs::instance().close();
    std::filesystem::remove_all(dir);
}

}  // namespace bench
