// Lifecycle order of components: create, enable, start before the first frame step, frame
// steps in scene order, and what happens to objects made or destroyed in the middle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"

namespace {

using rt::Object;

// Records lifecycle hooks as lines such as "create:A" and compares their sequence with the
// expected one. Recorder writes to this file-wide list, not through a pointer set on it later, so
// it can log even from onCreate, which runs inside addComponent(). A test acts on the scene, calls
// frame(), and reads and empties the list with take(), so an expectation covers only what happened
// since the last take().
std::vector<std::string> g_events;

struct Recorder : rt::Component {
    // Each runs after its hook has logged, so what it causes follows this component's own line.
    std::function<void(Recorder&)> onCreateDo, onUpdateDo, onStartDo;
    void log(const char* what) { g_events.push_back(std::string(what) + ":" + name()); }
    void onCreate() override {
        log("create");
        if (onCreateDo) onCreateDo(*this);
    }
    void onEnable() override { log("enable"); }
    void onStart() override {
        log("start");
        if (onStartDo) onStartDo(*this);
    }
    void onUpdate() override {
        log("update");
        if (onUpdateDo) onUpdateDo(*this);
    }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives each fixture, so lines from an earlier test must not reach this one.
        g_events.clear();
        rt::Clock::reset();
        rt::Log::setEcho(false);
        scene.makeCurrent();
    }
    void frame() {
        scene.step();
        scene.runEndOfFrame();
        // The clock moves after the frame, so a test's first frame runs at time 0.
        rt::Clock::advance(1.0 / 60);
    }
    std::vector<std::string> take() { return std::exchange(g_events, {}); }
    rt::Scene scene;
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, CreateEnableAtOnceThenStartBeforeFirstUpdate) {
    Object* a = scene.createObject("A");
    a->addComponent<Recorder>();
    EXPECT_EQ(take(), (V{"create:A", "enable:A"}));
    frame();
    EXPECT_EQ(take(), (V{"start:A", "update:A"}));
    frame();
    EXPECT_EQ(take(), (V{"update:A"}));
}

TEST_F(Lifecycle, DestroyedDuringCreateGetsNoStartNorUpdate) {
    Object* a = scene.createObject("A");
    a->addComponent<Recorder>();
    take();
    Object* b = scene.createObject("B");
    // Destroys the object from inside its own component's onCreate; the request is deferred, so
    // both still exist when the hook returns.
    auto fn = [&](Recorder& self) { scene.destroy(self.object()); };
    // The hook is set on a component made by hand so that it is present during onCreate.
    auto made = std::make_unique<Recorder>();
    made->onCreateDo = fn;
    b->attachComponent(std::move(made));
    EXPECT_EQ(scene.find("B"), nullptr);  // detached and hidden at once
    frame();
    // It was never enabled, so it is not disabled either.
    EXPECT_EQ(take(), (V{"create:B", "start:A", "update:A", "destroy:B"}));
}

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
    Object* a = scene.createObject("A");
    auto* r = a->addComponent<Recorder>();
    bool made = false;
    r->onUpdateDo = [&](Recorder&) {
        // Without this guard A would make another N each frame, and the second trace would hold a
        // second "create:N".
        if (made) return;
        made = true;
        scene.createObject("N")->addComponent<Recorder>();
    };
    take();
    frame();
    EXPECT_EQ(take(), (V{"start:A", "update:A", "create:N", "enable:N"}));
    frame();
    // Starts run as a pass before the updates: N starts ahead of A's update although it comes
    // later in the scene.
    EXPECT_EQ(take(), (V{"start:N", "update:A", "update:N"}));
}

TEST_F(Lifecycle, FramesRunInSceneOrderWithTheFirstObjectFirst) {
    Object* a = scene.createObject("A");
    Object* b = scene.createObject("B", a);
    Object* c = scene.createObject("C");
    for (Object* o : {a, b, c}) o->addComponent<Recorder>();
    scene.setFirstObject(c);
    frame();
    take();
    frame();
    EXPECT_EQ(take(), (V{"update:C", "update:A", "update:B"}));
}

TEST_F(Lifecycle, InactiveObjectsDeferCreateUntilFirstActivation) {
    Object* p = scene.createObject("P");
    p->setActive(false);
    Object* c = scene.createObject("C", p);
    Object* off = scene.createObject("Off", p);
    off->setActive(false);
    p->addComponent<Recorder>();
    c->addComponent<Recorder>();
    off->addComponent<Recorder>();
    frame();
    EXPECT_TRUE(take().empty());
    p->setActive(true);
    // P is both created and enabled before its child is touched; Off stays silent because its own
    // flag is still false.
    EXPECT_EQ(take(), (V{"create:P", "enable:P", "create:C", "enable:C"}));
    p->setActive(false);
    EXPECT_EQ(take(), (V{"disable:P", "disable:C"}));
    p->setActive(true);  // created once only
    EXPECT_EQ(take(), (V{"enable:P", "enable:C"}));
    frame();
    EXPECT_EQ(take(), (V{"start:P", "start:C", "update:P", "update:C"}));
}

TEST_F(Lifecycle, DisabledComponentStartsWhenEnabled) {
    Object* a = scene.createObject("A");
    auto* r = a->addComponent<Recorder>();
    // Create and enable have already run by now, but start waits for a frame in which the
    // component is enabled.
    r->setEnabled(false);
    take();
    frame();
    EXPECT_TRUE(take().empty());
    r->setEnabled(true);
    frame();
    EXPECT_EQ(take(), (V{"enable:A", "start:A", "update:A"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    Object* off = scene.createObject("Off");
    off->setActive(false);
    Object* a = scene.createObject("A");
    a->addComponent<Recorder>();
    take();
    a->transform().setParent(&off->transform());
    EXPECT_EQ(take(), (V{"disable:A"}));
    // A was never set inactive itself; its new parent alone makes this false.
    EXPECT_FALSE(a->activeInHierarchy());
}

TEST_F(Lifecycle, StartCanDestroyAnotherComponentsObjectBeforeItsUpdate) {
    Object* a = scene.createObject("A");
    Object* b = scene.createObject("B");
    auto* ra = a->addComponent<Recorder>();
    b->addComponent<Recorder>();
    // B is still waiting for its start when A's runs. It gets neither start nor update, but does
    // get disable and destroy, as it was enabled when added.
    ra->onStartDo = [&](Recorder&) { scene.destroyImmediate(b); };
    take();
    frame();
    EXPECT_EQ(take(), (V{"start:A", "disable:B", "destroy:B", "update:A"}));
}

}  // namespace
