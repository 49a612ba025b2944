// A current scene with a main camera on a 540 x 960 screen, stepped one frame at a time as
// the app steps it; no renderer and no window. A stand-alone controller (not on any
// object, so it never starts) supplies the play time and takes the clicks.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/Qwerty.h"
#include "game/engine.h"
#include "game/Register.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"

namespace stest {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
        rt::Resources::setRoot(HOLDLINE_ASSETS);
        rt::Screen::setSize(540, 960);
        rt::Clock::reset();
        rt::Input::reset();
        rt::Layers::setSortingLayers({"Default", "Background", "World", "Effect", "UI", "UIFront", "Popup"});
        rt::Layers::setName(5, "UI");
        static bool registered = false;
        if (!registered) {
            rt::registerRuntimeComponents();
            registerGameComponents();
        }
        registered = true;
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
        auto* cam = scene->createObject("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        camera = cam->addComponent<rt::Camera>();
        controller = std::make_unique<engine>();
        engine::setInstance(controller.get());
        Qwerty::discardCurrentForTests();
    }
    void TearDown() override {
        if (std::getenv("HOLDLINE_TEST_LOG"))
            for (const auto& l : rt::Log::lines()) std::fprintf(stderr, "log: %s\n", l.text.c_str());
        Qwerty::discardCurrentForTests();
        engine::setInstance(nullptr);
        controller.reset();
        scene.reset();
    }

    // One frame step: input, starts, updates, due calls, end of frame.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::Clock::advance(1.0 / 60);
            rt::Input::dispatch();
            scene->step();
            scene->runEndOfFrame();
            rt::Input::beginFrame();
        }
    }

    std::unique_ptr<rt::Scene> scene;
    rt::Camera* camera = nullptr;
    std::unique_ptr<engine> controller;
};

}  // namespace stest
