// The real main scene loaded in this process on a 540 x 960 headless screen, with a fresh
// preferences store per test, stepped one frame at a time as the app steps it (no drawing).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"

namespace gtest_game {

class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
        static bool once = false;
        if (!once) {
            rt::registerRuntimeComponents();
            registerGameComponents();
            rt::Audio::open(true);
            once = true;
        }
        rt::Resources::setRoot(HOLDLINE_ASSETS);
        rt::Screen::setSize(540, 960);
        rt::Clock::reset();
        rt::Input::reset();
        rt::Random::seed(7);
        char tmpl[] = "/tmp/holdline_game_XXXXXX";
        dir = mkdtemp(tmpl);
        rt::Prefs::instance().open(dir);
        Qwerty::discardCurrentForTests();
        engine::setInstance(nullptr);
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
    }
    void TearDown() override {
        if (std::getenv("HOLDLINE_TEST_LOG"))
            for (const auto& l : rt::Log::lines()) std::fprintf(stderr, "log: %s\n", l.text.c_str());
        scene.reset();
        engine::setInstance(nullptr);
        Qwerty::discardCurrentForTests();
        rt::Prefs::instance().close();
        std::filesystem::remove_all(dir);
    }

    // Builds the save state first (so a test can change it), then loads the main scene.
    Qwerty& save() { return *Qwerty::getCurrent(); }
    engine& load() {
        EXPECT_TRUE(scene->loadSceneFile("scenes/main"));
        e = engine::getInstance();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::Clock::advance(1.0 / 60);
            rt::Input::beginFrame();
            rt::Input::dispatch();
            scene->step();
            scene->runEndOfFrame();
            rt::Prefs::instance().commitFrame();
        }
    }
    engine& started() {
        load();
        frame();
        return *e;
    }
    rt::Object* find(std::string_view name) const { return scene->find(name); }
    // Any object of that name, active or not.
    rt::Object* findAny(std::string_view name) const {
        rt::Object* found = nullptr;
        scene->walkAll([&](rt::Object& o) {
            if (o.name() == name) found = &o;
            return !found;
        });
        return found;
    }

    std::string dir;
    std::unique_ptr<rt::Scene> scene;
    engine* e = nullptr;
};

}  // namespace gtest_game
