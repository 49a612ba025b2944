#include "fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/FadingNotice.h"
#include "scene/SmallComponents.h"

namespace {

using SceneBits = stest::SceneFixture;

class Notice : public stest::SceneFixture {
protected:
    rt::Object* build(bool background, bool icon) {
        note = scene->createObject("Notice");
        label = note->addComponent<rt::TextLabel>();
        label->color = {0.9f, 0.8f, 0.7f, 1};
        if (background) {
            auto* b = scene->createObject("Background", note);
            b->transform().setLocalScale({1, 1, 4});
            back = b->addComponent<rt::SpriteRenderer>();
            back->color = {0.1f, 0.2f, 0.3f, 1};
        }
        if (icon) {
            auto* i = scene->createObject("Icon", note);
            iconR = i->addComponent<rt::SpriteRenderer>();
        }
        fn = note->addComponent<FadingNotice>();
        return note;
    }
    rt::Object* note = nullptr;
    rt::TextLabel* label = nullptr;
    rt::SpriteRenderer* back = nullptr;
    rt::SpriteRenderer* iconR = nullptr;
    FadingNotice* fn = nullptr;
};

TEST_F(Notice, LivesOneHundredSeventyOneSteps) {
    build(true, false);
    rt::Ref<rt::Object> ref(note);
    fn->show("hello");
    EXPECT_EQ(label->text, "hello");
    EXPECT_EQ(back->sortingLayer, "UI");
    EXPECT_EQ(label->color.a, 0);
    int opaqueAt = 0, fadeFrom = 0, goneAt = 0;
    for (int step = 1; step <= 200 && ref; ++step) {
        int before = fn->phase;
        frame();
        if (!opaqueAt && label->color.a >= 1) opaqueAt = step;
        if (before == 1 && fn->phase == 2) fadeFrom = step + 1;
        if (!ref) goneAt = step;
    }
    EXPECT_EQ(opaqueAt, 25);
    EXPECT_EQ(fadeFrom, 147);
    EXPECT_EQ(goneAt, 171);
    // Red, green and blue are kept throughout.
}

TEST_F(Notice, DrawnColoursNeverLeaveTheUnitRange) {
    build(true, true);
    rt::Ref<rt::Object> ref(note);
    fn->show("x");
    EXPECT_EQ(note->findChild("Icon")->transform().localScale(), rt::Vec3(223, 223, 4));
    EXPECT_EQ(iconR->sortingLayer, "UIFront");
    while (ref) {
        for (float a : {label->color.a, back->color.a, iconR->color.a}) {
            ASSERT_GE(a, 0);
            ASSERT_LE(a, 1);
        }
        EXPECT_FLOAT_EQ(label->color.r, 0.9f);
        frame();
    }
}

TEST_F(Notice, WithoutAnIconTheFrameColourStaysWhite) {
    build(true, false);
    fn->show("x");
    frame(30);
    EXPECT_EQ(fn->frameColor, rt::Color(1, 1, 1, 1));
    EXPECT_FALSE(fn->frameObject);
}

TEST_F(Notice, WithoutABackgroundTheTextShowsAlone) {
    build(false, false);
    rt::Ref<rt::Object> ref(note);
    fn->show("alone");
    EXPECT_TRUE(rt::Log::contains("showing the text alone"));
    frame(30);
    EXPECT_EQ(label->color.a, 1);
    frame(200);
    EXPECT_FALSE(ref);
}

TEST_F(Notice, NeverShownLogsEveryFrame) {
    build(true, false);
    rt::Log::clear();
    frame(3);
    EXPECT_EQ(rt::Log::errorCount(), 3u);
}

TEST_F(Notice, TheGameTemplateHasItsBackground) {
    auto* o = scene->instantiate(std::string_view("templates/notice"));
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->getComponent<FadingNotice>(), nullptr);
    ASSERT_NE(o->findChild("Background"), nullptr);
    EXPECT_NE(o->findChild("Background")->getComponent<rt::SpriteRenderer>(), nullptr);
}

TEST_F(SceneBits, TheInputGuardMakesOneEventObject) {
    scene->createObject("a")->addComponent<EventSystemGuard>();
    scene->createObject("b")->addComponent<EventSystemGuard>();
    int count = 0;
    scene->walkAll([&](rt::Object& o) {
        if (o.getComponent<InputEventSystem>()) ++count;
        return true;
    });
    EXPECT_EQ(count, 1);
}

TEST_F(SceneBits, AScrollPanelHidesItsScrollView) {
    auto* view = scene->createObject("ScrollView");
    scene->createObject("Panel");
    scene->createObject("Content", view);
    auto* sp = scene->createObject("holder")->addComponent<ScrollPanel>();
    frame();
    EXPECT_EQ(view->transform().localScale(), rt::Vec3(0.001f, 0.001f, 0.001f));
    EXPECT_EQ(sp->caScrollView.get(), view);
}

}  // namespace
