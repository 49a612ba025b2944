// Finding objects: by name or path among active objects in scene order, and children by
// name or path including inactive ones.
#include <gtest/gtest.h>

#include "runtime/core/Scene.h"

namespace {

using rt::Object;

TEST(Find, NamesAndPathsInSceneOrder) {
    rt::Scene scene;
    Object* a1 = scene.createObject("A");
    Object* a2 = scene.createObject("A");
    Object* b2 = scene.createObject("B", a2);
    Object* deep = scene.createObject("C", b2);
    Object* off = scene.createObject("Off", a1);
    off->setActive(false);
    Object* hiddenB = scene.createObject("B", off);
    Object* nested = scene.createObject("A", a1);
    Object* nestedB = scene.createObject("B", nested);

    struct Case {
        const char* query;
        Object* expected;
    };
    const Case cases[] = {
        {"A", a1},              // first in depth-first scene order
        {"B", nestedB},         // a1's subtree comes first; the inactive "Off/B" is skipped
        {"A/B", nestedB},       // a path may start at any object
        {"/A/B", b2},           // a leading slash anchors at a root (a1 has no active child B)
        {"A/B/C", deep},        // the first "A/B" has no C: the search goes on
        {"Off", nullptr},
        {"Off/B", nullptr},
        {"Missing", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(scene.find(c.query), c.expected) << c.query;

    EXPECT_EQ(a1->findChild("Off"), off);  // children: inactive ones too
    EXPECT_EQ(a1->findChild("Off/B"), hiddenB);
    EXPECT_EQ(a1->findChild("B"), nullptr);  // direct children only
    EXPECT_EQ(a1->findDescendant("B"), hiddenB);
    EXPECT_EQ(b2->path(), "A/B");
    EXPECT_EQ(deep->path(), "A/B/C");
}

TEST(Find, SiblingOrderDecidesWhichComesFirst) {
    rt::Scene scene;
    Object* p = scene.createObject("P");
    Object* x = scene.createObject("X", p);
    Object* y = scene.createObject("X", p);
    EXPECT_EQ(scene.find("P/X"), x);
    y->setSiblingIndex(0);
    EXPECT_EQ(scene.find("P/X"), y);
    EXPECT_EQ(x->siblingIndex(), 1);
}

}  // namespace
