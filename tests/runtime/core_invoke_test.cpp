// Delayed calls by name: when they run, cancelling by name, and cancelling with the component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"

namespace {

// Queues named calls on two bare components, moves the clock and compares what ran. The callbacks
// mostly append to the fixture's one vector; frameAt() jumps to an absolute time, then steps the
// scene and runs its end-of-frame work. The last test stands apart and checks the seeded random
// source.
struct Caller : rt::Component {};

class Invoke : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Clock::reset();
        rt::Log::setEcho(false);
        scene.makeCurrent();
        a = scene.createObject("A")->addComponent<Caller>();
        b = scene.createObject("B")->addComponent<Caller>();
    }
    void frameAt(double t) {
        rt::Clock::advance(t - rt::Clock::timeAsDouble());
        scene.step();
        scene.runEndOfFrame();
    }
    rt::Scene scene;
    Caller* a = nullptr;
    Caller* b = nullptr;
    std::vector<std::string> ran;
};

TEST_F(Invoke, RunsWhenDueInOrderOfDueTime) {
    a->invoke("late", 1.0f, [&] { ran.push_back("late"); });
    a->invoke("early", 0.5f, [&] { ran.push_back("early"); });
    b->invoke("early", 0.5f, [&] { ran.push_back("b-early"); });
    EXPECT_TRUE(a->isInvoking("late"));
    frameAt(0.25);
    EXPECT_TRUE(ran.empty());
    frameAt(1.0);
    // Sorted by due time, not by request: "late" was queued first but runs last, though one frame
    // passed both times. The two calls due at 0.5 keep the order they were requested in.
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "b-early", "late"}));
    EXPECT_FALSE(a->isInvoking("late"));
}

TEST_F(Invoke, FrameStepsOfASixtiethCountExactly) {
    int frame = 0, ranAt = 0, goneAt = 0;
    // 0.2f is slightly more than 0.2, so twelve steps of 1/60 fall just short of it; a plain
    // comparison would run the call at frame 13, not 12.
    a->invoke("x", 0.2f, [&] { ranAt = frame; });
    rt::Ref<rt::Object> rb(b->object());
    scene.destroy(b->object(), 0.5f);
    while (frame < 40) {
        ++frame;
        rt::Clock::advance(1.0 / 60);
        scene.step();
        scene.runEndOfFrame();
        if (!rb && !goneAt) goneAt = frame;
    }
    EXPECT_EQ(ranAt, 12);
    EXPECT_EQ(goneAt, 30);
}

TEST_F(Invoke, CancelByNameLeavesOtherNamesAndOtherComponents) {
    a->invoke("x", 0.5f, [&] { ran.push_back("a.x"); });
    a->invoke("x", 0.7f, [&] { ran.push_back("a.x2"); });  // a second pending call
    a->invoke("y", 0.5f, [&] { ran.push_back("a.y"); });
    b->invoke("x", 0.5f, [&] { ran.push_back("b.x"); });
    // Both of a's pending "x" calls go; the frame at 1.0 is past 0.7, so a survivor would show.
    a->cancelInvoke("x");
    EXPECT_FALSE(a->isInvoking("x"));
    frameAt(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a.y", "b.x"}));
}

TEST_F(Invoke, ACallCanCancelAnotherDueAtTheSameFrame) {
    // Both calls are already due when this one runs, so the cancel must still count in the middle
    // of the same step.
    a->invoke("first", 0.5f, [&] {
        ran.push_back("first");
        b->cancelAllInvokes();
    });
    b->invoke("second", 0.5f, [&] { ran.push_back("second"); });
    frameAt(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(Invoke, DestroyingTheComponentOrItsObjectCancels) {
    a->invoke("x", 0.5f, [&] { ran.push_back("a"); });
    b->invoke("x", 0.5f, [&] { ran.push_back("b"); });
    // Only marked here: the component goes after the step at 1.0, in which "x" falls due, so the
    // mark alone must hold the call back.
    scene.destroy(a);
    scene.destroy(b->object(), 0.3f);  // its destroy comes due first
    frameAt(1.0);
    EXPECT_TRUE(ran.empty());
    frameAt(2.0);
    EXPECT_TRUE(ran.empty());
}

TEST(RandomSource, SeededInclusiveAndBounded) {
    rt::Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(rt::Random::range(0, 99));
    rt::Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rt::Random::range(0, 99), first[i]);
    bool lo = false, hi = false;
    for (int i = 0; i < 400; ++i) {
        int v = rt::Random::range(-1, 1);
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 1);
        lo |= v == -1;
        hi |= v == 1;
        float f = rt::Random::range(0.5f, 1.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(lo && hi);  // both bounds are reachable
    // Reversed bounds give the first argument back.
    EXPECT_EQ(rt::Random::range(5, 3), 5);
    EXPECT_EQ(rt::Random::range(INT32_MIN, INT32_MIN), INT32_MIN);
    int wide = rt::Random::range(INT32_MIN, INT32_MAX);  // no overflow across the whole range
    (void)wide;
}

}  // namespace
