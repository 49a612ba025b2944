// Destruction: at the end of the frame, now, after engine seconds; weak handles; children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"

namespace {

using rt::Object;
using rt::Ref;

// Drives a real scene by hand and checks when objects and components die and in which order their
// hooks run. Objects from make() carry a Hooks component that appends to the fixture's one event
// vector, so an expectation compares a whole trace. frameAt() advances the clock, then runs the
// updates, then the end-of-frame destroys.
struct Hooks : rt::Component {
    std::vector<std::string>* out = nullptr;
    std::function<void()> onUpdateDo;
    void onUpdate() override {
        // The callback runs before the line is logged, so whatever it destroys at once shows up
        // ahead of this object's own update.
        if (onUpdateDo) onUpdateDo();
        if (out) out->push_back("update:" + name());
    }
    void onDisable() override {
        if (out) out->push_back("disable:" + name());
    }
    void onDestroy() override {
        if (out) out->push_back("destroy:" + name());
    }
};

class Destroy : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Clock::reset();
        rt::Log::setEcho(false);
        scene.makeCurrent();
    }
    Object* make(const std::string& name, Object* parent = nullptr) {
        Object* o = scene.createObject(name, parent);
        o->addComponent<Hooks>()->out = &events;
        return o;
    }
    void frameAt(double t) {  // one frame step with the clock at t
        rt::Clock::advance(t - rt::Clock::timeAsDouble());
        scene.step();
        scene.runEndOfFrame();
    }
    // Declared before the scene and so destroyed after it: a hook run during the scene's teardown
    // still has a live vector to write to.
    std::vector<std::string> events;
    rt::Scene scene;
};

TEST_F(Destroy, EndOfFrameDetachesAtOnceAndDiesAtTheEnd) {
    Object* root = make("Root");
    Object* a = make("A", root);
    Object* child = make("Child", a);
    Ref<Object> ra(a), rc(child);
    scene.destroy(a);
    EXPECT_EQ(scene.find("A"), nullptr);
    EXPECT_EQ(root->findChild("A"), nullptr);
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(ra);  // still there until the end of the frame
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_TRUE(events.empty());
    scene.step();
    EXPECT_EQ(events, (std::vector<std::string>{"update:Root"}));  // no frame steps for it
    scene.runEndOfFrame();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);  // children go with it
    // The disable hook waits for the end of the frame too, although activeInHierarchy() was false
    // as soon as destroy() returned.
    EXPECT_EQ(events, (std::vector<std::string>{"update:Root", "disable:A", "destroy:A", "disable:Child", "destroy:Child"}));
    EXPECT_EQ(scene.objectCount(), 1u);
}

// A dying tree's hooks run in scene order: each object, then its children's subtrees in
// turn, so a grandchild goes before its parent's later sibling.
TEST_F(Destroy, HooksOfADyingTreeRunInSceneOrder) {
    Object* a = make("A");
    Object* b = make("B", a);
    make("D", b);
    make("C", a);
    scene.destroyImmediate(a);
    EXPECT_EQ(events, (std::vector<std::string>{"disable:A", "destroy:A", "disable:B", "destroy:B", "disable:D",
                                                "destroy:D", "disable:C", "destroy:C"}));
}

TEST_F(Destroy, ImmediateEmptiesHandlesAtOnceAndTwiceIsHarmless) {
    Object* a = make("A");
    Ref<Object> ra(a);
    Ref<Hooks> rh(a->getComponent<Hooks>());
    scene.destroy(a);
    // Two requests now exist for one object; the pending one must come to nothing, or the end of
    // the frame would run the hooks a second time.
    scene.destroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rh);
    scene.destroy(ra.get());  // null: harmless
    scene.runEndOfFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"disable:A", "destroy:A"}));
}

struct DelayCase {
    const char* label;
    std::vector<float> delays;  // requests in order, at time 0
    double goneBy;              // the object is gone after the frame at this time
};

TEST_F(Destroy, DelayedTheEarlierRequestWins) {
    const DelayCase cases[] = {
        {"one delay", {1.0f}, 1.0},
        {"shorter second", {2.0f, 0.5f}, 0.5},
        {"longer second", {0.5f, 2.0f}, 0.5},
        {"end of frame then delay", {0.0f, 5.0f}, 0.0},
        {"delay then end of frame", {5.0f, 0.0f}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The case before left the clock at its goneBy + 10, and the delays count from time 0.
        rt::Clock::reset();
        Object* o = make("D");
        Ref<Object> r(o);
        for (float d : c.delays) scene.destroy(o, d);
        if (c.goneBy > 0) {
            // For delays 2.0 and 0.5 this checks at 0.25, before the earlier request is due; the
            // frame at 0.5 then removes the object. Cases with goneBy 0 have no earlier moment to
            // check.
            frameAt(c.goneBy - 0.25);
            EXPECT_TRUE(r);
            EXPECT_EQ(scene.find("D"), o);  // a delayed destroy leaves it in place until due
        }
        frameAt(c.goneBy);
        EXPECT_FALSE(r);
        frameAt(c.goneBy + 10);  // nothing left over fires later
    }
}

TEST_F(Destroy, ComponentDestroyHidesItAtOnceAndRunsHooksAtTheEnd) {
    Object* a = make("A");
    auto* h = a->getComponent<Hooks>();
    Ref<Hooks> rh(h);
    scene.destroy(h);
    EXPECT_EQ(a->getComponent<Hooks>(), nullptr);
    EXPECT_TRUE(rh);
    scene.step();
    EXPECT_TRUE(events.empty());
    scene.runEndOfFrame();
    EXPECT_FALSE(rh);
    EXPECT_TRUE(a->components().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"disable:A", "destroy:A"}));
}

TEST_F(Destroy, IterationSurvivesImmediateDestroysAndCreatesDuringUpdates) {
    Object* a = make("A");
    Object* b = make("B");
    Object* c = make("C");
    scene.step();  // all started
    events.clear();
    // A comes first in scene order, so its update changes the scene while B and C still wait their
    // turn. It may run only once, as b is gone afterwards.
    a->getComponent<Hooks>()->onUpdateDo = [&] {
        scene.destroyImmediate(b);
        scene.createObject("New")->addComponent<Hooks>()->out = &events;
        scene.destroy(c);
    };
    scene.step();
    scene.runEndOfFrame();
    // B dies inside A's callback, before A logs. C is only marked: it misses its update, but its
    // hooks wait for the end of the frame. New gets no update in the step that made it.
    EXPECT_EQ(events, (std::vector<std::string>{"disable:B", "destroy:B", "update:A", "disable:C", "destroy:C"}));
    EXPECT_NE(scene.find("New"), nullptr);
}

TEST_F(Destroy, ClearKeepsObjectsMarkedToSurvive) {
    Object* keep = make("Keep");
    keep->dontDestroyOnLoad = true;
    Ref<Object> gone(make("Gone"));
    scene.clear();
    // Checked through a Ref, since a raw pointer would dangle after clear().
    EXPECT_FALSE(gone);
    EXPECT_EQ(scene.find("Keep"), keep);
}

}  // namespace
