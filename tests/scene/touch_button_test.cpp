/*
 * Checks the touch button through its whole range: press and release, glide, flat move, scale
 * tween, pulse, fade, end actions and sounds. Tests request an animation, advance frames and read
 * back the button's fields and the object's transform or colour. Two clocks matter: flat moves
 * follow the controller's play time, which playFrame() advances, while scale tweens and fades
 * follow engine time, which frame() alone moves on. End actions such as destroyThis wait until no
 * animation is running, so several tests overlap animations on purpose.
 */
#include <cmath>

#include "fixture.h"
#include "runtime/audio/Audio.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"

namespace {

// Keeps the object and button made last; a second make() in the same test replaces both pointers
// and leaves the earlier object in the scene.
class TouchButtonTest : public stest::SceneFixture {
protected:
    // An object with a touch button, at world (0, 0) (the screen centre), started.
    TouchButton* make(const char* name = "thing", bool clickable = false) {
        obj = scene->createObject(name);
        obj->setLayer(5);
        auto* box = obj->addComponent<rt::BoxCollider2D>();
        box->size = {0.4f, 0.4f};
        tb = obj->addComponent<TouchButton>();
        tb->buttonEnabled = clickable;
        // This frame starts the component, which gives it its audio source. It also means that the
        // frame counts in the tests begin with a button already started.
        frame();
        return tb;
    }
    // Advances the controller's play clock with the frame, as an unpaused game does.
    void playFrame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the frame, so that frame already sees the new time:
            // playFrame(9) ends with 9/60 = 0.15 s played.
            controller->playTime += 1.0 / 60;
            frame();
        }
    }
    static constexpr rt::Vec2 centre{270, 480};
    rt::Object* obj = nullptr;
    TouchButton* tb = nullptr;
};

// ---- press and release -------------------------------------------------------------------

TEST_F(TouchButtonTest, APressGrowsTheButtonAndItsReleaseReachesTheDispatcher) {
    make("NoSuchButton", true);
    rt::Input::pressAt(centre);
    frame();
    EXPECT_TRUE(tb->isPressed);
    EXPECT_FLOAT_EQ(tb->pressScale, 1 + 0.08f / 9);  // a ninth of the gap in the first frame
    // Closing a ninth of the gap per frame takes 0.08 below 0.005 after 24 frames (0.08 * (8/9)^24
    // is about 0.0047), so the scale rests near 1.0753 long before these 80 are over.
    frame(80);
    EXPECT_GE(tb->pressScale, 1.08f - 0.005f);
    EXPECT_LT(tb->pressScale, 1.08f);
    float held = tb->pressScale;
    frame();
    EXPECT_EQ(tb->pressScale, held);  // stops once within 0.005

    // Released far off the object: the click still goes out, by the object's name.
    rt::Input::moveTo({5, 5});
    rt::Input::releaseAt({5, 5});
    frame();
    EXPECT_FALSE(tb->isPressed);
    // The route "none" shows that a click was dispatched under a name nothing answers to. An empty
    // route, as in the tests below, means that no click was sent.
    EXPECT_EQ(controller->lastClickRoute, "none");
    float afterOne = tb->pressScale;
    // The shrink also closes a ninth of its gap, now measured to 1: from about 1.0753 to about
    // 1.0669.
    EXPECT_NEAR(afterOne, held - (held - 1) / 9, 1e-6);
}

TEST_F(TouchButtonTest, ClicksSwitchedOffDuringAPressStillLetTheButtonShrinkBack) {
    make("NoSuchButton", true);
    rt::Input::pressAt(centre);
    frame(30);
    ASSERT_GT(tb->pressScale, 1.05f);
    // Switched off while the press is held. The release must still clear isPressed, or the button
    // would stay grown.
    tb->buttonEnabled = false;
    rt::Input::releaseAt(centre);
    frame();
    EXPECT_FALSE(tb->isPressed);
    EXPECT_EQ(controller->lastClickRoute, "");  // no click
    frame(80);
    EXPECT_EQ(tb->pressScale, 1.f);
}

TEST_F(TouchButtonTest, TheShrinkSettlesOnOneAndStopsWritingTheScale) {
    make("b", true);
    tb->pressScale = 1.08f;
    // Set together with pressScale, as a real press would have left the two.
    obj->transform().setLocalScale({1.08f, 1.08f, 1.08f});
    frame(60);
    // Easing by ninths alone would still leave about 0.00007 after 60 frames, so the exact 1
    // depends on the final snap.
    EXPECT_EQ(tb->pressScale, 1.f);
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(1, 1, 1));
    // Settled: the step no longer rewrites the scale.
    obj->transform().setLocalScale({2, 2, 2});
    frame();
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(2, 2, 2));
}

TEST_F(TouchButtonTest, APressScaleBelowOneSnapsToOne) {
    make();
    tb->pressScale = 0.5f;
    // One frame is enough: from below, the scale is set to 1 at once and not eased up.
    frame();
    EXPECT_EQ(tb->pressScale, 1.f);
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(1, 1, 1));
}

TEST_F(TouchButtonTest, PressesOfADisabledOrVanishedButtonSendNoClick) {
    make("NoSuchButton", false);
    rt::Input::pressAt(centre);
    frame();
    EXPECT_FALSE(tb->isPressed);
    rt::Input::releaseAt(centre);
    frame();
    EXPECT_EQ(controller->lastClickRoute, "");

    tb->buttonEnabled = true;
    rt::Input::pressAt(centre);
    frame();
    // Deactivated between press and release, so the release finds a button that was pressed but is
    // no longer active.
    obj->setActive(false);
    rt::Input::releaseAt(centre);
    frame();
    EXPECT_EQ(controller->lastClickRoute, "");
}

TEST_F(TouchButtonTest, EnableClicksAddsACollider) {
    // Built without make(), which would already have added a collider.
    obj = scene->createObject("plain");
    tb = obj->addComponent<TouchButton>();
    tb->enableClicks();
    EXPECT_TRUE(tb->buttonEnabled);
    auto* box = obj->getComponent<rt::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    tb->enableClicks();  // an existing collider is kept
    EXPECT_EQ(obj->getComponent<rt::BoxCollider2D>(), box);
}

// ---- glide -------------------------------------------------------------------------------------

TEST_F(TouchButtonTest, AGlideWaitsItsDelayThenSettlesExactlyOnTheTarget) {
    make();
    obj->transform().setPosition({0, 0, 3});
    // Target x and y, a smooth time of 0.1 s, then a delay counted in frames. The z of 3 is not
    // part of the request and must survive the glide.
    tb->glideTo(1, -0.5f, 0.1f, 20);
    frame(20);
    EXPECT_EQ(obj->transform().position(), rt::Vec3(0, 0, 3));
    frame();
    EXPECT_GT(obj->transform().position().x, 0);  // moves on the 21st frame
    // Raised while the glide is under way; the object is switched off when the glide arrives, not
    // before.
    tb->disableThis = true;
    frame(200);
    EXPECT_FALSE(tb->glideActive);
    EXPECT_EQ(obj->transform().position(), rt::Vec3(1, -0.5f, 3));
    EXPECT_FALSE(obj->activeSelf());  // end action: deactivated once, flag cleared
    EXPECT_FALSE(tb->disableThis);
}

TEST_F(TouchButtonTest, AGlideWithSmoothTimeZeroJumpsToItsTarget) {
    make();
    tb->glideTo(0.7f, 0.2f, 0, 0);
    frame();
    EXPECT_FALSE(tb->glideActive);
    rt::Vec3 p = obj->transform().position();
    EXPECT_EQ(p.x, 0.7f);
    EXPECT_EQ(p.y, 0.2f);
}

// ---- flat move -------------------------------------------------------------------------------

TEST_F(TouchButtonTest, AFlatMoveRunsOnPlayTimeAndStandsStillWhilePaused) {
    make();
    tb->moveFlatTo(0.9f, 0, 0.3f, 0);
    playFrame(9);  // 0.15 s: half way
    EXPECT_NEAR(obj->transform().localPosition().x, 0.45f, 1e-3);
    frame(30);  // paused: the play clock stands
    EXPECT_NEAR(obj->transform().localPosition().x, 0.45f, 1e-3);
    playFrame(9);
    EXPECT_FALSE(tb->moveFlatGoing);
    // Compared exactly: the last step writes the target itself and not a sum of small steps.
    EXPECT_EQ(obj->transform().localPosition(), rt::Vec3(0.9f, 0, 0));
}

TEST_F(TouchButtonTest, AFlatMoveMeasuresItsTimeFromTheRequestNotTheDelay) {
    make();
    tb->moveFlatTo(0.9f, 0, 0.3f, 20);
    playFrame(20);
    EXPECT_EQ(obj->transform().localPosition().x, 0);
    // The delay holds back the movement but not the clock, so the first step after it finds the
    // time used up and lands on the target. Scale tweens and fades differ: their clock starts when
    // the delay ends.
    playFrame();  // 21 frames of play since the request: past the 0.3 s
    EXPECT_FALSE(tb->moveFlatGoing);
    EXPECT_EQ(obj->transform().localPosition().x, 0.9f);
}

// A flat move with no distance to cover, no time to cover it in, or neither; the test starts it
// from (0.3, 0.1).
struct DegenerateMove {
    float tx, ty, duration;
};
class DegenerateMoves : public TouchButtonTest, public ::testing::WithParamInterface<DegenerateMove> {};

TEST_P(DegenerateMoves, EndAtTheTargetOnTheFirstFrameAndRunTheEndAction) {
    make();
    obj->transform().setLocalPosition({0.3f, 0.1f, 2});
    tb->moveFlatTo(GetParam().tx, GetParam().ty, GetParam().duration, 0);
    tb->disableThis = true;
    frame();
    EXPECT_FALSE(tb->moveFlatGoing);
    rt::Vec3 p = obj->transform().localPosition();
    EXPECT_EQ(p, rt::Vec3(GetParam().tx, GetParam().ty, 2));
    // A distance of 0 over a duration of 0 would be 0/0, which is NaN in floating point, and a NaN
    // position would never count as arrived.
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_FALSE(obj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, DegenerateMoves,
                         ::testing::Values(DegenerateMove{0.3f, 0.1f, 0.5f},   // start equals target
                                           DegenerateMove{0.3f, 0.1f, 0},      // both
                                           DegenerateMove{-0.6f, 0.4f, 0}));   // duration 0

// ---- scale tween and pulse ---------------------------------------------------------------------

TEST_F(TouchButtonTest, AScaleTweenTakesItsDurationOfEngineTime) {
    make();
    tb->scaleTo(2, 0.5f, 0);
    frame(15);
    // Fifteen frames are 0.25 s, half of the duration, so the scale is half way from 1 to 2. One
    // frame is worth about 0.033, so the tolerance is narrower than a frame.
    EXPECT_NEAR(obj->transform().localScale().x, 1.5f, 0.02f);
    EXPECT_EQ(obj->transform().localScale().z, 0);  // z is written as 0
    frame(14);
    EXPECT_TRUE(tb->scaleActive);
    // The tween must still run after 29 frames and be over after 31; frame 30 falls right on the
    // duration, where rounding may decide, and is left open.
    frame(2);
    EXPECT_FALSE(tb->scaleActive);
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(2, 2, 0));
}

TEST_F(TouchButtonTest, AScaleTweenWithADelayStartsItsClockWhenTheDelayEnds) {
    make();
    tb->scaleToXY(3, 2, 0.25f, 5);
    frame(5);
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(1, 1, 1));
    // The start time is set in the frame that ends the delay, so the full 0.25 s, 15 frames, still
    // lies ahead.
    EXPECT_FLOAT_EQ(tb->scaleStartTime, rt::Clock::time());
    frame(15);
    EXPECT_FALSE(tb->scaleActive);
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(3, 2, 0));
}

TEST_F(TouchButtonTest, AZeroDurationTweenOrFadeEndsAtOnce) {
    make();
    obj->addComponent<rt::SpriteRenderer>();
    tb->scaleTo(0.5f, 0, 0);
    tb->fadeTo(0.25f, 0, 0);
    frame();
    EXPECT_FALSE(tb->scaleActive);
    EXPECT_FALSE(tb->fadeActive);
    EXPECT_EQ(obj->transform().localScale(), rt::Vec3(0.5f, 0.5f, 0));
    EXPECT_EQ(obj->getComponent<rt::SpriteRenderer>()->color.a, 0.25f);
}

TEST_F(TouchButtonTest, APulseGoesBackAndForthForEver) {
    make();
    tb->pulse(1.5f, 0.7f);
    std::vector<float> turns;
    float lastTarget = tb->scaleTarget.x;
    for (int i = 0; i < 60 * 5; ++i) {
        frame();
        if (tb->scaleTarget.x != lastTarget) {
            // Recorded in the frame where the target flips, so each entry is the scale at the turn
            // itself: 1.5, 1, 1.5 and so on, hit exactly.
            turns.push_back(obj->transform().localScale().x);
            lastTarget = tb->scaleTarget.x;
        }
        ASSERT_TRUE(tb->scaleActive);
    }
    // Even at 0.7 s for each leg, five seconds hold seven turns, so six leaves some room.
    ASSERT_GE(turns.size(), 6u);
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], i % 2 == 0 ? 1.5f : 1.f) << i;
    EXPECT_EQ(obj->transform().localScale().y, obj->transform().localScale().x);  // both axes alike
    EXPECT_EQ(obj->transform().localScale().z, 0);
}

// ---- fade and end actions ---------------------------------------------------------------------

TEST_F(TouchButtonTest, AFadeChangesOnlyTheFirstFadeTargetAndOnlyItsAlpha) {
    make();
    auto* text = obj->addComponent<rt::UiText>();
    text->color = {0.2f, 0.4f, 0.6f, 1};
    auto* spr = obj->addComponent<rt::SpriteRenderer>();
    tb->fadeTo(0, 0.5f, 0);
    frame(40);
    EXPECT_FALSE(tb->fadeActive);
    EXPECT_EQ(text->color, rt::Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(spr->color.a, 1);
}

// The fade target is the first present of a UI text, a sprite, a UI image and a particle
// system (its start colour); the others keep their alpha.
TEST_F(TouchButtonTest, TheFadeTargetIsTheFirstOfTextSpriteImageAndParticles) {
    for (int first = 0; first < 4; ++first) {
        // Round first leaves out the kinds that come before it. In round 2 the object has an image
        // and particles: the image must fade to 0.2 and the particles stay at 0.8.
        make(("fading" + std::to_string(first)).c_str());
        rt::UiText* text = first <= 0 ? obj->addComponent<rt::UiText>() : nullptr;
        rt::SpriteRenderer* spr = first <= 1 ? obj->addComponent<rt::SpriteRenderer>() : nullptr;
        rt::UiImage* img = first <= 2 ? obj->addComponent<rt::UiImage>() : nullptr;
        rt::ParticleSystem* ps = obj->addComponent<rt::ParticleSystem>();
        if (text) text->color.a = 0.8f;
        if (spr) spr->color.a = 0.8f;
        if (img) img->color.a = 0.8f;
        ps->startColor.a = 0.8f;
        tb->fadeTo(0.2f, 0.25f, 0);
        // Checked before any frame runs: the starting alpha is taken when the fade is requested,
        // so the colours have to be set before fadeTo().
        EXPECT_FLOAT_EQ(tb->fadeStartAlpha, 0.8f) << first;
        frame(20);
        EXPECT_FALSE(tb->fadeActive) << first;
        // The -1 marks a component this round does not have; the loop below starts at first and so
        // never compares it.
        const float alphas[4] = {text ? text->color.a : -1, spr ? spr->color.a : -1, img ? img->color.a : -1,
                                 ps->startColor.a};
        for (int k = first; k < 4; ++k) EXPECT_FLOAT_EQ(alphas[k], k == first ? 0.2f : 0.8f) << first << " " << k;
        scene->destroyImmediate(obj);
    }
}

TEST_F(TouchButtonTest, AFadeWithADelayStartsItsClockWhenTheDelayEnds) {
    make();
    auto* spr = obj->addComponent<rt::SpriteRenderer>();
    tb->fadeTo(0, 0.5f, 30);
    EXPECT_EQ(tb->fadeStartAlpha, 1);
    frame(30);
    EXPECT_EQ(spr->color.a, 1);  // waiting
    EXPECT_FLOAT_EQ(tb->fadeStartTime, rt::Clock::time());
    frame(15);  // a quarter second of the half second
    // Half way from 1 to 0. A frame of this fade is worth about 0.033, so the tolerance allows for
    // one frame either way.
    EXPECT_NEAR(spr->color.a, 0.5f, 0.04f);
    frame(16);
    EXPECT_FALSE(tb->fadeActive);
    EXPECT_EQ(spr->color.a, 0);
}

TEST_F(TouchButtonTest, DestroyThisWaitsForTheLastRunningAnimation) {
    make();
    obj->addComponent<rt::SpriteRenderer>();
    rt::Ref<rt::Object> ref(obj);
    tb->destroyThis = true;
    tb->fadeTo(0, 0.2f, 30);      // ends after about 42 frames
    // Two seconds are 120 frames of play, so the 60 frames below end after the fade but before the
    // move, and the 80 after them reach past its end.
    tb->moveFlatTo(1, 0, 2, 0);   // two seconds of play time
    playFrame(60);
    EXPECT_FALSE(tb->fadeActive);
    ASSERT_TRUE(ref);  // the flat move still runs
    playFrame(80);
    EXPECT_FALSE(ref);
}

TEST_F(TouchButtonTest, ARefusedDestroyIsCarriedOutWhenTheRunningAnimationEnds) {
    make();
    obj->addComponent<rt::SpriteRenderer>();
    rt::Ref<rt::Object> ref(obj);
    tb->fadeTo(0, 0.3f, 0);
    tb->destroyWithParticle();
    frame();
    ASSERT_TRUE(ref);
    // The refused request is remembered in destroyThis, which the end of the fade then acts on;
    // 0.3 s are 18 frames, well within the 30 that follow.
    EXPECT_TRUE(tb->destroyThis);
    frame(30);
    EXPECT_FALSE(ref);
}

TEST_F(TouchButtonTest, IgnoreOtherProcessDestroysAtOnce) {
    make();
    rt::Ref<rt::Object> ref(obj);
    // Five seconds would be 300 frames, so an object gone after one frame cannot have waited for
    // the fade.
    tb->fadeTo(0, 5, 0);
    tb->ignoreOtherProcess = true;
    tb->destroyWithParticle();
    frame();
    EXPECT_FALSE(ref);
}

TEST_F(TouchButtonTest, AFadeOnAPulsingObjectDoesNotDestroyIt) {
    make();
    obj->addComponent<rt::SpriteRenderer>();
    rt::Ref<rt::Object> ref(obj);
    tb->pulse(1.2f, 0.2f);
    tb->destroyThis = true;
    tb->fadeTo(0, 0.2f, 0);
    frame(60);
    // The fade is over after about 12 frames, but a pulse never finishes, so the wait for the last
    // animation never ends and destroyThis is not carried out.
    EXPECT_TRUE(ref);
}

TEST_F(TouchButtonTest, TheParticleEffectAppearsWhereTheObjectWas) {
    make();
    auto* parent = scene->createObject("parent");
    obj->transform().setParent(&parent->transform(), false);
    obj->transform().setPosition({0.4f, -0.3f, 5});
    tb->particleUponDestroy = "templates/fx_spark";
    tb->destroyWithParticle();
    rt::Object* fx = nullptr;
    // The effect is looked for among the object's siblings, straight after the call and with no
    // frame in between.
    for (auto* c : parent->children())
        if (c != obj) fx = c;
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().position(), rt::Vec3(0.4f, -0.3f, 5));
    EXPECT_EQ(fx->transform().localScale(), rt::Vec3(1, 1, 1));

    // With the particle option off there is none.
    Qwerty::getCurrent()->opt_particle = false;
    make("second");
    obj->transform().setParent(&parent->transform(), false);
    tb->particleUponDestroy = "templates/fx_spark";
    // Taken after the button has joined the parent, so the button itself is counted. With an
    // effect the number would stay the same, one child leaving and one coming; without it the
    // number drops by one.
    size_t before = parent->children().size();
    tb->destroyWithParticle();
    EXPECT_EQ(parent->children().size(), before - 1);  // only the object left
}

// ---- sounds ----------------------------------------------------------------------------------

TEST_F(TouchButtonTest, SoundsSetPitchAndVolumeByClip) {
    make();
    ASSERT_NE(tb->audioSource, nullptr);
    // Repeated because the pitch of this clip is expected within a range, not at one value.
    for (int i = 0; i < 20; ++i) {
        tb->playSound(strings::clipClick);
        EXPECT_GE(tb->audioSource->pitch, 0.5f);
        EXPECT_LE(tb->audioSource->pitch, 1.f);
        EXPECT_EQ(tb->audioSource->volume, 1.f);
    }
    tb->playSound(strings::clipSelect);
    // The click before may have left another pitch behind, so this shows that each sound sets its
    // own. The level-up clip below does the same for the volume, bringing 0.6 back to 1.
    EXPECT_EQ(tb->audioSource->pitch, 1.f);
    EXPECT_EQ(tb->audioSource->volume, 0.6f);
    tb->playSound(strings::clipLevelUp);
    EXPECT_EQ(tb->audioSource->pitch, 1.f);
    EXPECT_EQ(tb->audioSource->volume, 1.f);
}

TEST_F(TouchButtonTest, WithTheSoundOptionOffNothingPlays) {
    make();
    Qwerty::getCurrent()->opt_sfx = false;
    // A volume none of the clips above sets: if it is still there afterwards, the source was not
    // touched at all.
    tb->audioSource->volume = 0.3f;
    int before = rt::Audio::playCount();
    tb->playSound(strings::clipSelect);
    EXPECT_EQ(rt::Audio::playCount(), before);
    EXPECT_EQ(tb->audioSource->volume, 0.3f);
}

TEST_F(TouchButtonTest, SoundsBeforeTheFirstFrameAreSilent) {
    // Built by hand because make() runs a frame, and with it the start that provides the source.
    obj = scene->createObject("fresh");
    tb = obj->addComponent<TouchButton>();
    EXPECT_EQ(tb->audioSource, nullptr);
    tb->playSound(strings::clipClick);  // no source yet: nothing, and no crash
}

}  // namespace
