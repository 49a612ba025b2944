// World placement through parents: non-uniform scales, zero scales, rotation, re-parenting.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"

namespace {

using rt::Object;
using rt::Vec3;

void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Transforms : public ::testing::Test {
protected:
    void SetUp() override { rt::Log::setEcho(false); }
    rt::Scene scene;
};

TEST_F(Transforms, NonUniformParentScaleAndRotation) {
    Object* p = scene.createObject("P");
    p->transform().setLocalPosition({10, 20, 5});
    p->transform().setLocalScale({2, 0.5f, 3});
    Object* c = scene.createObject("C", p);
    c->transform().setLocalPosition({1, 1, 1});
    expectNear(c->transform().position(), {12, 20.5f, 8});
    // A quarter turn of the parent: the child's local x axis points up, scaled by 2.
    p->transform().setLocalRotation(90);
    expectNear(c->transform().position(), {10 - 0.5f, 22, 8});
    EXPECT_FLOAT_EQ(c->transform().rotation(), 90);
    c->transform().setRotation(30);
    EXPECT_FLOAT_EQ(c->transform().localRotation(), -60);
    // Round trip of world <-> local through the non-uniform parent.
    c->transform().setPosition({3, -4, 11});
    expectNear(c->transform().position(), {3, -4, 11});
    expectNear(p->transform().inverseTransformPoint({3, -4, 11}), c->transform().localPosition());
    expectNear(c->transform().lossyScale(), {2, 0.5f, 3});
}

TEST_F(Transforms, ZeroScaleNeverGivesNaN) {
    Object* p = scene.createObject("P");
    p->transform().setLocalPosition({1, 2, 3});
    p->transform().setLocalScale({0, 1, 0});
    Object* c = scene.createObject("C", p);
    c->transform().setLocalPosition({5, 5, 5});
    expectNear(c->transform().position(), {1, 7, 3});  // x and z collapse onto the parent
    c->transform().setPosition({9, 9, 9});
    EXPECT_TRUE(finite(c->transform().localPosition()));
    EXPECT_TRUE(finite(p->transform().inverseTransformPoint({4, 4, 4})));
    expectNear(p->transform().inverseTransformPoint({4, 4, 4}), {0, 0, 0});
    // Keeping the world placement under a zero-scale parent: finite, never NaN.
    Object* other = scene.createObject("O");
    other->transform().setLocalScale({2, 2, 2});
    other->transform().setParent(&p->transform(), true);
    EXPECT_TRUE(finite(other->transform().localScale()));
    EXPECT_TRUE(finite(other->transform().localPosition()));
}

TEST_F(Transforms, SetParentKeepingOrNotKeepingWorldPlacement) {
    Object* p = scene.createObject("P");
    p->transform().setLocalPosition({10, 0, 2});
    p->transform().setLocalScale({2, 4, 1});
    p->transform().setLocalRotation(90);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep world" : "keep local");
        Object* c = scene.createObject("C");
        c->transform().setLocalPosition({1, 2, 3});
        c->transform().setLocalScale({4, 4, 1});
        c->transform().setLocalRotation(45);
        c->transform().setParent(&p->transform(), keep);
        EXPECT_EQ(c->parent(), p);
        if (keep) {
            expectNear(c->transform().position(), {1, 2, 3});
            EXPECT_NEAR(c->transform().rotation(), 45, 1e-4);
            expectNear(c->transform().lossyScale(), {4, 4, 1});
        } else {
            expectNear(c->transform().localPosition(), {1, 2, 3});
            expectNear(c->transform().position(), {10 - 8, 2, 5});
        }
        // Back to the root keeping the world placement.
        Vec3 w = c->transform().position();
        c->transform().setParent(nullptr, true);
        expectNear(c->transform().position(), w, 1e-4f);
        EXPECT_EQ(c->parent(), nullptr);
    }
}

// A grandchild read once, then each way its world placement can change above it: the next
// read shows the change (placements are kept between reads).
TEST_F(Transforms, WorldPlacementFollowsEveryChangeAboveIt) {
    Object* g = scene.createObject("G");
    Object* p = scene.createObject("P", g);
    Object* c = scene.createObject("C", p);
    c->transform().setLocalPosition({1, 0, 1});
    expectNear(c->transform().position(), {1, 0, 1});
    g->transform().setLocalPosition({5, 0, 0});
    expectNear(c->transform().position(), {6, 0, 1});
    g->transform().setLocalScale({2, 3, 4});  // x by 2, z by 4
    expectNear(c->transform().position(), {7, 0, 4});
    p->transform().setLocalRotation(90);  // the child's x axis now points up, 3 units a unit
    expectNear(c->transform().position(), {5, 3, 4});
    p->transform().setPosition({0, 0, 0});  // world: P sits at the origin, G as before
    expectNear(c->transform().position(), {0, 3, 4});
    p->transform().setRotation(0);  // world 0: the grandchild along x again
    expectNear(c->transform().position(), {2, 0, 4});
    EXPECT_NEAR(c->transform().localToWorld().tx, 2, 1e-5f);
    float zs = 0, zo = 0;  // world z = zs * local z + zo: G's z scale 4, the origin at 4
    c->transform().worldZ(zs, zo);
    EXPECT_NEAR(zs, 4, 1e-5f);
    EXPECT_NEAR(zo, 4, 1e-5f);
    // Re-parented under another object without keeping the world placement: P's local
    // placement (-2.5, 0, 0) now under H at (100, 0, 0), unscaled.
    Object* h = scene.createObject("H");
    h->transform().setLocalPosition({100, 0, 0});
    p->transform().setParent(&h->transform(), false);
    expectNear(c->transform().position(), {98.5f, 0, 1});
    // And back to the root the same way.
    p->transform().setParent(nullptr, false);
    expectNear(c->transform().position(), {-1.5f, 0, 1});
}

TEST_F(Transforms, ParentingIntoItsOwnSubtreeIsRefused) {
    Object* a = scene.createObject("A");
    Object* b = scene.createObject("B", a);
    b->transform().setParent(&b->transform());
    a->transform().setParent(&b->transform());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(scene.roots().size(), 1u);
}

}  // namespace
