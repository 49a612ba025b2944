/*
 * Drives a button's press and release and the animations on its object. Starter methods record a
 * target, a start value and a frame delay, and set an active flag; onUpdate then advances each
 * active animation once per frame. A step that arrives clears its own flag before it calls
 * endAction, because destruction is put off while a flag is still set. Flat moves are timed by the
 * controller's play time, scale and fade by rt::Clock, and the glide by the frame's delta time.
 * Sounds and destroy effects also depend on options in the current save state.
 */
#include "scene/TouchButton.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <typeinfo>

#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"
#include "scene/Props.h"
#include "strings/Art.h"

namespace {

// The end tests compare in double precision.
bool within(float a, float b, double tolerance) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= tolerance;
}

// Fraction of a timed animation: elapsed over duration, in [0, 1]. A duration of zero (or
// less, or not a number) is complete at once instead of dividing zero by zero.
float progress(double elapsed, double duration) {
    if (!(duration > 0)) return 1;
    double t = elapsed / duration;
    // A negative or not-a-number elapsed time holds the animation at its start value.
    if (!(t > 0)) return 0;
    return t >= 1 ? 1.f : static_cast<float>(t);
}

// The sound and particle options of the save state.
bool soundOn();
bool particlesOn();

// Flat moves read this clock both when they are requested and at each step, so their progress
// follows playTime and not rt::Clock.
double playClock() {
    if (auto* e = engine::getInstance()) return e->playTime;
    return 0;
}

// The options are read at each call, so a changed setting applies from the next sound or effect. A
// current save state must exist by then.
bool soundOn() { return Qwerty::getCurrent()->opt_sfx; }
bool particlesOn() { return Qwerty::getCurrent()->opt_particle; }

}  // namespace

float TouchButton::smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(smoothTime > 0)) {
        velocity = 0;
        return target;
    }
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // The polynomial approximates e^x, so decay is close to e^-x and stays between 0 and 1 even
    // for a long frame. Example: from 0 toward 10 at rest, with smoothTime 1 and dt 0.1, omega is
    // 2, x is 0.2 and decay about 0.819; the result is about 0.17 and the velocity about 3.28.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        // The velocity becomes 0 along with the clamp, so the next step starts at rest on the
        // target.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// ---- callbacks ------------------------------------------------------------------------

// Its sounds play through a source of its own: the one its template gave the object, else
// one added now.
void TouchButton::onStart() {
    audioSource = object()->getComponent<rt::AudioSource>();
    if (!audioSource) audioSource = object()->addComponent<rt::AudioSource>();
}

// Exact type only: resetTo copies the fields of this class, and a derived class could hold state
// that it would leave behind.
bool TouchButton::recyclable() const { return typeid(*this) == typeid(TouchButton); }
// Copies every field declared in this class from the prototype, which must itself be a
// TouchButton. A field added to the class needs a line here, or a reused button keeps the value
// from its previous use.
void TouchButton::resetTo(const rt::Component& prototype) {
    const auto& p = static_cast<const TouchButton&>(prototype);
    buttonEnabled = p.buttonEnabled;
    isPressed = p.isPressed;
    pressedScale = p.pressedScale;
    pressScale = p.pressScale;
    enableScalingButton = p.enableScalingButton;
    glideActive = p.glideActive;
    glideDelayFrames = p.glideDelayFrames;
    glideSmoothTime = p.glideSmoothTime;
    glideTarget = p.glideTarget;
    glideVelocity = p.glideVelocity;
    moveFlatGoing = p.moveFlatGoing;
    flatMoveDelayFrames = p.flatMoveDelayFrames;
    flatMoveStart = p.flatMoveStart;
    flatMoveTarget = p.flatMoveTarget;
    flatMoveSpeed = p.flatMoveSpeed;
    flatMoveStartTime = p.flatMoveStartTime;
    flatMoveDistance = p.flatMoveDistance;
    scaleActive = p.scaleActive;
    scaleDelayFrames = p.scaleDelayFrames;
    scaleDuration = p.scaleDuration;
    scaleTarget = p.scaleTarget;
    scaleStartTime = p.scaleStartTime;
    scaleStart = p.scaleStart;
    pulseActive = p.pulseActive;
    pulseScale = p.pulseScale;
    fadeActive = p.fadeActive;
    fadeDelayFrames = p.fadeDelayFrames;
    fadeDuration = p.fadeDuration;
    fadeStartTime = p.fadeStartTime;
    fadeStartAlpha = p.fadeStartAlpha;
    fadeTargetAlpha = p.fadeTargetAlpha;
    destroyThis = p.destroyThis;
    disableThis = p.disableThis;
    ignoreOtherProcess = p.ignoreOtherProcess;
    particleUponDestroy = p.particleUponDestroy;
    // The source belongs to an object and not to the prototype's settings, so it isn't copied.
    // Until onStart runs again, playSound returns without a sound.
    audioSource = nullptr;  // found again when it starts
}

void TouchButton::onPointerDown() {
    if (buttonEnabled) isPressed = true;
}

void TouchButton::onPointerUp() {
    // The release ends the press even when clicks were switched off meanwhile, so the
    // button shrinks back.
    isPressed = false;
    if (!buttonEnabled) return;
    // The object's name is all the controller receives, so renaming a button object changes what
    // its click means.
    if (auto* e = engine::getInstance()) e->onButton(object()->name());
}

// Press scaling runs before the scale tween. When both write the local scale in one frame, the
// tween's value stays.
void TouchButton::onUpdate() {
    stepPress();
    stepGlide();
    stepFlatMove();
    stepScale();
    stepFade();
}

// ---- per-frame steps ------------------------------------------------------------------

void TouchButton::stepPress() {
    if (!enableScalingButton) return;
    auto& t = transform();
    if (isPressed) {
        // Each frame covers a ninth of the remaining distance, whatever the frame time. With
        // pressedScale 1.08 the first step goes from 1 to about 1.0089, and growth stops after 24
        // frames, once the scale is within 0.005 of the goal.
        if (pressScale < pressedScale - 0.005f) {
            pressScale += (pressedScale - pressScale) / 9.f;
            t.setLocalScale({pressScale, pressScale, pressScale});
        }
        return;
    }
    // At rest the local scale isn't touched, which leaves it to the scale tween or to whatever set
    // it.
    if (pressScale == 1.f) return;
    if (pressScale < 1.f) {
        pressScale = 1;
        t.setLocalScale({1, 1, 1});
        return;
    }
    // Settle on 1 once close, as the grow step stops once close: the geometric shrink alone
    // never reaches 1 in single precision and would rewrite the scale every frame for ever.
    if (pressScale - 1.f <= 0.005f)
        pressScale = 1;
    else
        pressScale -= (pressScale - 1.f) / 9.f;
    t.setLocalScale({pressScale, pressScale, pressScale});
}

void TouchButton::stepGlide() {
    if (!glideActive) return;
    // The delay counts frames, not seconds: a delay of 3 skips three updates and the glide first
    // moves in the fourth.
    if (glideDelayFrames > 0) {
        --glideDelayFrames;
        return;
    }
    auto& t = transform();
    rt::Vec3 p = t.position();
    float dt = rt::Clock::deltaTime();
    float x = smoothDamp(p.x, glideTarget.x, glideVelocity.x, glideSmoothTime, dt);
    float y = smoothDamp(p.y, glideTarget.y, glideVelocity.y, glideSmoothTime, dt);
    // The glide works on the world position and keeps the current z; the flat move below works on
    // the local position.
    t.setPosition({x, y, p.z});
    if (within(glideTarget.x, x, 0.01) && within(glideTarget.y, y, 0.01)) {
        // The flag must be cleared before endAction, or this finished glide would itself count as
        // running and block the destruction.
        glideActive = false;
        t.setPosition({glideTarget.x, glideTarget.y, p.z});
        endAction();
    }
}

void TouchButton::stepFlatMove() {
    if (!moveFlatGoing) return;
    if (flatMoveDelayFrames > 0) {
        --flatMoveDelayFrames;
        return;
    }
    // Elapsed play time over the duration (distance / speed), counted from the request.
    double duration = (flatMoveDistance > 0 && flatMoveSpeed > 0 && std::isfinite(flatMoveSpeed))
                          ? static_cast<double>(flatMoveDistance) / flatMoveSpeed
                          : 0.0;
    // The delay frames don't restart this clock. If they use up 0.5 s of a 2 s move, the first
    // step lands a quarter of the way along. A duration of 0 finishes in the first step after the
    // delay.
    float k = progress(playClock() - flatMoveStartTime, duration);
    auto& t = transform();
    rt::Vec3 p = flatMoveStart + (flatMoveTarget - flatMoveStart) * k;
    t.setLocalPosition(p);
    if (within(flatMoveTarget.x, p.x, 0.01) && within(flatMoveTarget.y, p.y, 0.01)) {
        moveFlatGoing = false;
        t.setLocalPosition(flatMoveTarget);
        endAction();
    }
}

void TouchButton::stepScale() {
    if (!scaleActive) return;
    if (scaleDelayFrames > 0) {
        // The start time moves to the end of the delay, so the tween gets its full duration. The
        // start scale remains the one read at the request.
        if (--scaleDelayFrames == 0) scaleStartTime = rt::Clock::time();
        return;
    }
    auto& t = transform();
    float k = progress(rt::Clock::time() - scaleStartTime, scaleDuration);
    float sx = scaleStart.x + (scaleTarget.x - scaleStart.x) * k;
    float sy = scaleStart.y + (scaleTarget.y - scaleStart.y) * k;
    t.setLocalScale({sx, sy, 0});
    if (!(within(scaleTarget.x, sx, 0.005) && within(scaleTarget.y, sy, 0.005))) return;
    scaleActive = false;
    // Landing exactly on the target also gives a following pulse leg a clean start value, so the
    // 0.005 tolerance doesn't add up from leg to leg.
    t.setLocalScale({scaleTarget.x, scaleTarget.y, 0});
    if (pulseActive) {
        // Legs alternate between pulseScale and 1: pulse(1.2, 0.5) goes to 1.2, back to 1, then to
        // 1.2 again, each in 0.5 s. While pulseActive stays set, scaleActive stays set too and
        // endAction isn't reached from here.
        rt::Vec2 next = scaleTarget.x != 1.f ? rt::Vec2{1, 1} : rt::Vec2{pulseScale, pulseScale};
        rt::Log::debugf("pulse leg of {} ended", object()->name());
        scaleTarget = next;
        scaleActive = true;
        scaleStart = {t.localScale().x, t.localScale().y};
        scaleStartTime = rt::Clock::time();
        rt::Log::debugf("pulse of {} now toward {}", object()->name(), next.x);
        return;
    }
    endAction();
}

void TouchButton::stepFade() {
    if (!fadeActive) return;
    if (fadeDelayFrames > 0) {
        // As with the scale tween, the fade's time starts when the delay runs out.
        if (--fadeDelayFrames == 0) fadeStartTime = rt::Clock::time();
        return;
    }
    float k = progress(rt::Clock::time() - fadeStartTime, fadeDuration);
    float alpha = fadeStartAlpha + (fadeTargetAlpha - fadeStartAlpha) * k;
    writeAlpha(alpha);
    if (within(fadeTargetAlpha, alpha, 0.005)) {
        fadeActive = false;
        writeAlpha(fadeTargetAlpha);
        endAction();
    }
}

void TouchButton::endAction() {
    // Destruction takes precedence over deactivation. If a fade ends while a glide still runs, the
    // destroy request is refused and destroyThis stays set, so the end of the glide tries again.
    if (destroyThis) {
        destroyWithParticle();
    } else if (disableThis) {
        // Cleared before deactivating, so an object that is activated again later isn't switched
        // off by its next animation.
        disableThis = false;
        object()->setActive(false);
    }
}

// ---- fade target ------------------------------------------------------------------------

bool TouchButton::readAlpha(float& alpha) const {
    // The first component found decides the alpha. writeAlpha tests the same types in the same
    // order; if the two differed, a fade would start from one component's alpha and change
    // another's.
    auto* o = object();
    if (auto* t = o->getComponent<rt::UiText>()) return alpha = t->color.a, true;
    if (auto* s = o->getComponent<rt::SpriteRenderer>()) return alpha = s->color.a, true;
    if (auto* i = o->getComponent<rt::UiImage>()) return alpha = i->color.a, true;
    if (auto* p = o->getComponent<rt::ParticleSystem>()) return alpha = p->startColor.a, true;
    // World text (a banner's or a damage number's text child) fades too.
    if (auto* l = o->getComponent<rt::TextLabel>()) return alpha = l->color.a, true;
    return false;
}

void TouchButton::writeAlpha(float alpha) {
    auto* o = object();
    if (auto* t = o->getComponent<rt::UiText>()) t->color.a = alpha;
    else if (auto* s = o->getComponent<rt::SpriteRenderer>()) s->color.a = alpha;
    else if (auto* i = o->getComponent<rt::UiImage>()) i->color.a = alpha;
    else if (auto* p = o->getComponent<rt::ParticleSystem>()) p->startColor.a = alpha;
    else if (auto* l = o->getComponent<rt::TextLabel>()) l->color.a = alpha;
}

// ---- starters ---------------------------------------------------------------------------

void TouchButton::glideTo(float x, float y, float smoothTime, int delayFrames) {
    // glideVelocity is left alone, so a glide redirected on its way carries on with its present
    // speed.
    glideDelayFrames = delayFrames;
    glideTarget = {x, y};
    glideSmoothTime = smoothTime;
    glideActive = true;
}

void TouchButton::moveFlatTo(float x, float y, float duration, int delayFrames) {
    flatMoveDelayFrames = delayFrames;
    moveFlatGoing = true;
    rt::Vec3 start = transform().localPosition();
    // The target takes the start's local z, so the move stays in its plane and the distance is
    // measured in x and y alone.
    flatMoveTarget = {x, y, start.z};
    flatMoveStart = start;
    flatMoveStartTime = playClock();
    flatMoveDistance = (flatMoveTarget - flatMoveStart).length();
    // Only the speed is stored; the step derives the duration again. A distance of 100 in 2 s
    // gives speed 50, and 100 / 50 gives back 2 s.
    flatMoveSpeed = duration > 0 ? flatMoveDistance / duration : 0;
}

void TouchButton::scaleTo(float s, float duration, int delayFrames) { scaleToXY(s, s, duration, delayFrames); }

void TouchButton::scaleToXY(float sx, float sy, float duration, int delayFrames) {
    scaleDelayFrames = delayFrames;
    scaleTarget = {sx, sy};
    scaleActive = true;
    scaleDuration = duration;
    rt::Vec3 s = transform().localScale();
    scaleStart = {s.x, s.y};
    scaleStartTime = rt::Clock::time();
}

void TouchButton::pulse(float s, float legDuration) {
    // scaleTo starts the first leg and stores legDuration, which the later legs reuse.
    scaleTo(s, legDuration, 0);
    pulseActive = true;
    pulseScale = s;
}

void TouchButton::fadeTo(float targetAlpha, float duration, int delayFrames) {
    fadeDelayFrames = delayFrames;
    fadeTargetAlpha = targetAlpha;
    fadeActive = true;
    fadeDuration = duration;
    fadeStartTime = rt::Clock::time();
    float a;
    // The start alpha is read at the request, before any delay. On an object with no alpha to
    // read, the earlier fadeStartAlpha stays and the fade still runs through to its end action.
    if (readAlpha(a)) fadeStartAlpha = a;
}

// ---- operations -------------------------------------------------------------------------

void TouchButton::playSound(std::string_view clipPath) {
    if (!audioSource) return;
    if (!soundOn()) return;
    // Pitch and volume are set for each clip because all clips share one source, and a click's
    // random pitch would otherwise carry over to the next sound. The comparison is by path text,
    // so clipHeroSelect, which has the same path as clipSelect, also plays at 0.6.
    audioSource->pitch = clipPath == strings::clipClick ? rt::Random::range(0.5f, 1.f) : 1.f;
    audioSource->volume = clipPath == strings::clipSelect ? 0.6f : 1.f;
    if (auto clip = rt::Resources::loadAudio(clipPath)) audioSource->playOneShot(clip);
}

void TouchButton::enableClicks() {
    // The collider is added only when missing, so repeated calls don't stack colliders.
    if (!object()->getComponent<rt::BoxCollider2D>()) object()->addComponent<rt::BoxCollider2D>();
    buttonEnabled = true;
}

void TouchButton::destroyWithParticle() {
    if (anyAnimationRunning() && !ignoreOtherProcess) {
        // Refused while another animation runs: remember the request so that the
        // animation still running performs it when it ends.
        destroyThis = true;
        return;
    }
    auto* o = object();
    // With ignoreOtherProcess set, two animations ending in one frame can both get here; this
    // stops a second effect and a second destroy.
    if (o->isBeingDestroyed()) return;
    if (!particleUponDestroy.empty() && particlesOn()) {
        auto& sc = o->scene();
        // The effect is made before the object is destroyed, since it takes the object's parent
        // and world position. If no effect can be made, the object is still destroyed.
        if (auto* fx = sc.instantiate(std::string_view(particleUponDestroy), o->parent())) {
            fx->transform().setPosition(o->transform().position());
            fx->transform().setLocalScale({1, 1, 1});
        }
    }
    o->scene().destroy(o);
}

// ---- scene data -------------------------------------------------------------------------

bool TouchButton::setProperty(std::string_view key, const nlohmann::json& v, std::string& error) {
    // Scene data can set these seven settings; any other key goes to the base class, so running
    // animation state can't be set from here.
    if (key == "buttonEnabled") return props::readBool(v, buttonEnabled, error, key);
    if (key == "enableScalingButton") return props::readBool(v, enableScalingButton, error, key);
    if (key == "pressedScale") return props::readFloat(v, pressedScale, error, key);
    if (key == "destroyThis") return props::readBool(v, destroyThis, error, key);
    if (key == "disableThis") return props::readBool(v, disableThis, error, key);
    if (key == "ignoreOtherProcess") return props::readBool(v, ignoreOtherProcess, error, key);
    if (key == "particleUponDestroy") return props::readString(v, particleUponDestroy, error, key);
    return Component::setProperty(key, v, error);
}

// Reports live state rather than the settings above: buttonEnabled is the one key the two share,
// so a dump can't be fed back through setProperty.
void TouchButton::dumpTo(nlohmann::json& out) const {
    out["buttonEnabled"] = buttonEnabled;
    out["isPressed"] = isPressed;
    out["pressScale"] = pressScale;
    out["glideActive"] = glideActive;
    out["moveFlatGoing"] = moveFlatGoing;
    out["scaleActive"] = scaleActive;
    out["pulseActive"] = pulseActive;
    out["fadeActive"] = fadeActive;
}
