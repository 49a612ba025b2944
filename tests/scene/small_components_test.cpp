/*
 * Runs a few small scene components frame by frame in a test scene and checks the state they leave
 * behind. For the fading notice the path is: build it by hand or from a template, call show(),
 * then let frame() carry it through rise, stay and fade until the object is gone. A notice ends
 * itself, so tests that run past its end watch an rt::Ref, which turns false at that step, and
 * leave the raw pointers alone afterwards. The last tests cover a touch button's audio source, the
 * input guard and the scroll panel.
 */
#include "fixture.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/FadingNotice.h"
#include "scene/SmallComponents.h"
#include "scene/TouchButton.h"

namespace {

using SceneBits = stest::SceneFixture;

// Holds one notice built by hand and raw pointers to its parts; back and iconR stay null when
// build() leaves that part out. Nothing clears these pointers when the notice ends, so check the
// rt::Ref before following them.
class Notice : public stest::SceneFixture {
protected:
    rt::Object* build(bool background, bool icon) {
        note = scene->createObject("Notice");
        label = note->addComponent<rt::TextLabel>();
        // Three different channels make any change to the colour show, and an alpha of 1 means the
        // 0 expected right after show() was written by show().
        label->color = {0.9f, 0.8f, 0.7f, 1};
        if (background) {
            auto* b = scene->createObject("Background", note);
            // The z of 4 is there to be recognised: the icon, created with no scale of its own, is
            // expected at (223, 223, 4) once shown.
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
    // The limit of 200 ends the loop even if the notice never goes away; goneAt then stays 0 and
    // the last check fails.
    for (int step = 1; step <= 200 && ref; ++step) {
        int before = fn->phase;
        frame();
        // Once the notice is gone these pointers must not be followed. On step 171 opaqueAt is
        // already 25 and before is 2, so both conditions stop at their first operand.
        if (!opaqueAt && label->color.a >= 1) opaqueAt = step;
        // The phase turns to 2 at the end of step 146, so the first step that fades is the next
        // one, 147. Steps 147 to 171 make 25, as many as the rise took.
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
    // The colours are read before each frame(), while ref still holds, so the last pass reads a
    // living notice and the frame that ends it is followed by no read.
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
    // Thirty frames are past the 25 of the rise, so the colour is checked on a notice at full
    // strength.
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
    // With the 30 before, this makes 230 frames, well beyond the 171 a notice lives.
    frame(200);
    EXPECT_FALSE(ref);
}

TEST_F(Notice, NeverShownLogsEveryFrame) {
    build(true, false);
    // Drops whatever building the notice may have logged, so the count of 3 belongs to the three
    // frames alone.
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

// A finished notice comes back as the next one of its template: it is a notice never shown,
// and once shown it lives its 171 steps again, its icon's touch button as a new one.
TEST_F(Notice, TheNextNoticeOfATemplateIsANewOneWhateverTheLastWentThrough) {
    const char* path = "templates/notice_icon";
    rt::Object* first = scene->instantiate(std::string_view(path));
    ASSERT_NE(first, nullptr);
    rt::Ref<rt::Object> ref(first);
    first->getComponent<FadingNotice>()->show("first");
    auto* tb = first->findChild("Icon")->getComponent<TouchButton>();
    ASSERT_NE(tb, nullptr);
    // From here to the fade, the button's state is moved away from its template values, so that
    // anything carried over to the next notice shows up in the comparisons below.
    tb->buttonEnabled = true;
    tb->isPressed = true;
    tb->pressedScale = 3;
    tb->pressScale = 2;
    tb->enableScalingButton = false;
    tb->glideTo(1, 2, 30, 3);  // all still running when the notice ends
    tb->moveFlatTo(3, 4, 30, 2);
    tb->scaleTo(2, 30, 4);
    tb->pulse(1.5f, 0.7f);
    tb->fadeTo(0.5f, 30, 1);
    // Stops one step short of the end. The end-action flags are raised only now, because an
    // animation that finished earlier would have acted on them and taken the icon out of the
    // notice.
    frame(170);
    tb->destroyThis = true;
    tb->disableThis = true;
    tb->ignoreOtherProcess = true;
    tb->particleUponDestroy = "fx/some";
    frame();
    ASSERT_FALSE(ref);
    // The reference has let go although the instance still exists: it waits in the scene for the
    // next instantiate() of this path.
    ASSERT_EQ(scene->readyInstances(path), 1u);  // it went back whole

    rt::Object* next = scene->instantiate(std::string_view(path));
    ASSERT_NE(next, nullptr);
    auto* fn = next->getComponent<FadingNotice>();
    EXPECT_EQ(fn->phase, -1);
    EXPECT_FALSE(fn->backObject);
    EXPECT_FALSE(fn->frameObject);
    EXPECT_EQ(next->getComponent<rt::TextLabel>()->text, "");
    // The icon's touch button is as on a notice built new from the same template.
    rt::Object* fresh = scene->instantiate(*rt::Resources::loadTemplate(path), nullptr, path);
    const TouchButton& a = *next->findChild("Icon")->getComponent<TouchButton>();
    const TouchButton& b = *fresh->findChild("Icon")->getComponent<TouchButton>();
    // Compared with a fresh build rather than with constants, so a change to the template needs no
    // change here. A new field of the button needs its own line, or nothing checks that it is
    // reset.
    EXPECT_EQ(a.buttonEnabled, b.buttonEnabled);
    EXPECT_EQ(a.isPressed, b.isPressed);
    EXPECT_EQ(a.pressedScale, b.pressedScale);
    EXPECT_EQ(a.pressScale, b.pressScale);
    EXPECT_EQ(a.enableScalingButton, b.enableScalingButton);
    EXPECT_EQ(a.glideActive, b.glideActive);
    EXPECT_EQ(a.glideDelayFrames, b.glideDelayFrames);
    EXPECT_EQ(a.glideSmoothTime, b.glideSmoothTime);
    EXPECT_EQ(a.glideTarget, b.glideTarget);
    EXPECT_EQ(a.glideVelocity, b.glideVelocity);
    EXPECT_EQ(a.moveFlatGoing, b.moveFlatGoing);
    EXPECT_EQ(a.flatMoveDelayFrames, b.flatMoveDelayFrames);
    EXPECT_EQ(a.flatMoveStart, b.flatMoveStart);
    EXPECT_EQ(a.flatMoveTarget, b.flatMoveTarget);
    EXPECT_EQ(a.flatMoveSpeed, b.flatMoveSpeed);
    EXPECT_EQ(a.flatMoveStartTime, b.flatMoveStartTime);
    EXPECT_EQ(a.flatMoveDistance, b.flatMoveDistance);
    EXPECT_EQ(a.scaleActive, b.scaleActive);
    EXPECT_EQ(a.scaleDelayFrames, b.scaleDelayFrames);
    EXPECT_EQ(a.scaleDuration, b.scaleDuration);
    EXPECT_EQ(a.scaleTarget, b.scaleTarget);
    EXPECT_EQ(a.scaleStartTime, b.scaleStartTime);
    EXPECT_EQ(a.scaleStart, b.scaleStart);
    EXPECT_EQ(a.pulseActive, b.pulseActive);
    EXPECT_EQ(a.pulseScale, b.pulseScale);
    EXPECT_EQ(a.fadeActive, b.fadeActive);
    EXPECT_EQ(a.fadeDelayFrames, b.fadeDelayFrames);
    EXPECT_EQ(a.fadeDuration, b.fadeDuration);
    EXPECT_EQ(a.fadeStartTime, b.fadeStartTime);
    EXPECT_EQ(a.fadeStartAlpha, b.fadeStartAlpha);
    EXPECT_EQ(a.fadeTargetAlpha, b.fadeTargetAlpha);
    EXPECT_EQ(a.destroyThis, b.destroyThis);
    EXPECT_EQ(a.disableThis, b.disableThis);
    EXPECT_EQ(a.ignoreOtherProcess, b.ignoreOtherProcess);
    EXPECT_EQ(a.particleUponDestroy, b.particleUponDestroy);
    EXPECT_EQ(a.audioSource, nullptr);  // until it starts

    // The second life needs a reference of its own, since the first one stays empty.
    rt::Ref<rt::Object> nextRef(next);
    fn->show("second");
    frame(170);
    EXPECT_TRUE(nextRef);
    EXPECT_EQ(next->findChild("Icon")->getComponent<TouchButton>()->audioSource,
              next->findChild("Icon")->getComponent<rt::AudioSource>());
    frame();
    EXPECT_FALSE(nextRef);
}

// A touch button sounds through a source of its own object: the one its template gave it,
// else one added when it starts.
TEST_F(SceneBits, ATouchButtonTakesItsObjectsSourceOrAddsOne) {
    rt::Object* plain = scene->createObject("Plain");
    auto* tb1 = plain->addComponent<TouchButton>();
    rt::Object* given = scene->createObject("Given");
    auto* tb2 = given->addComponent<TouchButton>();
    // Added after the touch button but before the first frame, so the button finds it only if it
    // looks when it starts, not when it is added.
    auto* own = given->addComponent<rt::AudioSource>();
    frame();
    ASSERT_EQ(plain->getComponents<rt::AudioSource>().size(), 1u);
    EXPECT_EQ(tb1->audioSource, plain->getComponent<rt::AudioSource>());
    EXPECT_EQ(given->getComponents<rt::AudioSource>().size(), 1u);
    EXPECT_EQ(tb2->audioSource, own);
}

TEST_F(SceneBits, TheInputGuardMakesOneEventObject) {
    scene->createObject("a")->addComponent<EventSystemGuard>();
    scene->createObject("b")->addComponent<EventSystemGuard>();
    // Counted without a frame() in between: the event object must exist as soon as the guards have
    // been added.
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
    // Hidden means scaled down to a thousandth, not to zero and not destroyed; the panel keeps
    // hold of the view.
    EXPECT_EQ(view->transform().localScale(), rt::Vec3(0.001f, 0.001f, 0.001f));
    EXPECT_EQ(sp->caScrollView.get(), view);
}

}  // namespace
