#pragma once
// A fresh preferences store in a temporary folder and a scene for the heroes, per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"

class SaveStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/holdline-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        rt::Log::setEcho(false);
        ASSERT_TRUE(prefs().open(dir_));
        newScene();
        rt::Log::clear();
    }
    void TearDown() override {
        Qwerty::discardCurrentForTests();
        engine::setInstance(nullptr);
        prefs().close();
        scene_.reset();
        std::filesystem::remove_all(dir_);
    }

    static rt::Prefs& prefs() { return rt::Prefs::instance(); }

    // The next run of the game: the store is committed and opened again, the save state and
    // the scene start over.
    Qwerty* restart() {
        Qwerty::discardCurrentForTests();
        prefs().close();
        EXPECT_TRUE(prefs().open(dir_));
        newScene();
        return Qwerty::getCurrent();
    }

    // A controller to read card countdowns and frame counts from (no scene object needed).
    engine& controller() {
        if (!engine_) engine_ = std::make_unique<engine>();
        engine::setInstance(engine_.get());
        return *engine_;
    }

    std::string dir_;

private:
    void newScene() {
        scene_ = std::make_unique<rt::Scene>();
        scene_->makeCurrent();
    }
    std::unique_ptr<rt::Scene> scene_;
    std::unique_ptr<engine> engine_;
};
