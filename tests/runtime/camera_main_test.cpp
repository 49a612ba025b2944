// The main camera lookup, which remembers the camera it found.
#include <gtest/gtest.h>

#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"

namespace {

TEST(CameraMain, FollowsTheMainCameraAsItComesAndGoes) {
    auto scene = std::make_unique<rt::Scene>();
    scene->makeCurrent();
    auto* other = scene->createObject("Overlay Camera")->addComponent<rt::Camera>();
    EXPECT_EQ(rt::Camera::main(), other);  // no main-named one: the first enabled
    rt::Object* mainObject = scene->createObject("Main Camera");
    auto* cam = mainObject->addComponent<rt::Camera>();
    EXPECT_EQ(rt::Camera::main(), cam);
    EXPECT_EQ(rt::Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(rt::Camera::main(), other);
    cam->setEnabled(true);
    mainObject->setActive(false);
    EXPECT_EQ(rt::Camera::main(), other);
    mainObject->setActive(true);
    EXPECT_EQ(rt::Camera::main(), cam);
    mainObject->setName("Side");
    EXPECT_EQ(rt::Camera::main(), other);
    mainObject->setName("Main Camera");
    EXPECT_EQ(rt::Camera::main(), cam);
    scene->destroyImmediate(mainObject);
    EXPECT_EQ(rt::Camera::main(), other);

    // A new scene never gets the old one's camera.
    auto next = std::make_unique<rt::Scene>();
    next->makeCurrent();
    EXPECT_EQ(rt::Camera::main(), nullptr);
}

}  // namespace
