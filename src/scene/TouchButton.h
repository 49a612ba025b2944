#pragma once
// The behaviour on every clickable or animated object of the game: press and release of a
// button (every click goes to the controller's dispatcher by the object's name), its sound
// effects, and the animations it runs on its own object: press scaling, glide, flat move,
// scale tween, pulse and alpha fade, with their end actions (destroy or deactivate).
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Math.h"
#include "runtime/core/Object.h"

namespace rt {
class AudioSource;
}

class TouchButton : public rt::Component {
public:
    // ---- fields, in their documented order -----------------------------------------
    bool buttonEnabled = false;
    bool isPressed = false;
    float pressedScale = 1.08f;
    float pressScale = 1;
    bool enableScalingButton = true;

    bool glideActive = false;
    int glideDelayFrames = 0;
    float glideSmoothTime = 1;
    rt::Vec2 glideTarget{0, 0};
    rt::Vec3 glideVelocity{0, 0, 0};

    bool moveFlatGoing = false;
    int flatMoveDelayFrames = 0;
    rt::Vec3 flatMoveStart{0, 0, 0};
    rt::Vec3 flatMoveTarget{0, 0, 0};
    float flatMoveSpeed = 0;
    double flatMoveStartTime = 0;  // controller play time (double, like the play time itself)
    float flatMoveDistance = 0;

    bool scaleActive = false;
    int scaleDelayFrames = 0;
    float scaleDuration = 1;
    rt::Vec2 scaleTarget{0, 0};
    float scaleStartTime = 0;
    rt::Vec2 scaleStart{0, 0};
    bool pulseActive = false;
    float pulseScale = 0;

    bool fadeActive = false;
    int fadeDelayFrames = 0;
    float fadeDuration = 1;
    float fadeStartTime = 1;
    float fadeStartAlpha = 0;
    float fadeTargetAlpha = 0;

    bool destroyThis = false;
    bool disableThis = false;
    bool ignoreOtherProcess = false;
    std::string particleUponDestroy;
    rt::AudioSource* audioSource = nullptr;

    // ---- engine callbacks ----------------------------------------------------------------
    void onStart() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onUpdate() override;

    // ---- operations --------------------------------------------------------------------
    void playSound(std::string_view clipPath);
    void enableClicks();
    void destroyWithParticle();

    void glideTo(float x, float y, float smoothTime, int delayFrames);
    void moveFlatTo(float x, float y, float duration, int delayFrames);
    void scaleTo(float s, float duration, int delayFrames);
    void scaleToXY(float sx, float sy, float duration, int delayFrames);
    void pulse(float s, float legDuration);
    void fadeTo(float targetAlpha, float duration, int delayFrames);

    // True while any of the timed animations (scale tween, fade, glide, flat move) runs.
    bool anyAnimationRunning() const { return scaleActive || fadeActive || glideActive || moveFlatGoing; }

    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "TouchButton"; }
    bool recyclable() const override;
    void resetTo(const rt::Component& prototype) override;

    // One step of a critically damped spring toward `target` (smooth time in seconds, the
    // velocity state carried between frames). A smooth time of 0 or less jumps to the target.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    void stepPress();
    void stepGlide();
    void stepFlatMove();
    void stepScale();
    void stepFade();
    void endAction();
    // Alpha of the fade target; false when the object has none.
    bool readAlpha(float& alpha) const;
    void writeAlpha(float alpha);
};
