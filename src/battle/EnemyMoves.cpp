// Enemy special movements: hook, pulls, teleport hop, knock-back slide, jump, burrow dash,
// the box that falls off and the car that is thrown.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/unit_bullet_enemy.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "data/ResourceManager.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Enemies.h"

namespace {

// An existing TouchButton is reused, so releaseHook stops the drag on the same component through
// which tickHook started it.
TouchButton* touchButtonOf(rt::Object* o) {
    auto* tb = o->getComponent<TouchButton>();
    return tb ? tb : o->addComponent<TouchButton>();
}

// The y component of the rotation that looks along `forward` with the world's up: the chain
// is turned by that many degrees, so it keeps (within a degree) the template's direction.
float lookRotationY(rt::Vec3 forward) {
    float len = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    // Written as a negated test so that a NaN length returns 0 as well as a zero one; either would
    // spoil the division below.
    if (!(len > 0)) return 0;
    float yaw = std::atan2(forward.x, forward.z);
    // Rounding can put the ratio a hair outside -1..1, where asin gives NaN, hence the clamp.
    float pitch = -std::asin(std::clamp(forward.y / len, -1.0f, 1.0f));
    // This is a quaternion component, so it stays within -1..1: looking along +x gives a yaw of 90
    // degrees and sin(45 degrees), a turn of about 0.71 degrees.
    return std::sin(yaw / 2) * std::cos(pitch / 2);
}

void setScaleX(rt::Object* o, float x) {
    if (o) o->transform().setLocalScale({x, 1, 1});
}

}  // namespace

// ---- hook ---------------------------------------------------------------------------------

void unit_enemy::throwHook() {
    engine* e = engine::getInstance();
    isHooking = true;
    hookState = 1;
    // The cast comes after the division, so an integer range loses its remainder: 250 / 105 gives
    // 2.
    hookLength = static_cast<float>(range / 105);
    rt::Object* world = e ? e->canvas_world.get() : nullptr;
    rt::Object* chain = rt::scene().instantiate(strings::enemies::hookChainTemplate, world);
    hookChain = chain;
    // The hooking state is already set here, so without a chain tickHook still runs its phases and
    // drags the hero; setScaleX accepts the null.
    if (!chain) return;
    auto& t = chain->transform();
    t.setLocalRotation(0);
    t.setLocalPosition(transform().localPosition());
    t.setLocalScale({0, 1, 1});
    if (unit_hero* target = targetHero.get()) {
        // Read after the chain has been put at the enemy's place, since the direction is measured
        // from the chain itself.
        rt::Vec3 f = target->transform().position() - t.position();
        t.setLocalRotation(lookRotationY(f));
    }
}

// State 1 stretches the chain, state 2 draws it back, and 99 matches neither branch, so the hook
// rests there while isHooking stays true for releaseHook.
void unit_enemy::tickHook() {
    if (!isHooking) return;
    rt::Object* chain = hookChain.get();
    if (hookState == 1) {
        // hookDuration is in seconds at 60 steps each: a length of 2 and a duration of 1 add about
        // 0.033 per call.
        hookExtent += hookLength / (hookDuration * 60);
        if (hookExtent >= hookLength) {
            hookState = 2;
            setScaleX(chain, 1);
            if (unit_hero* target = targetHero.get()) {
                rt::Vec3 here = transform().localPosition();
                // The hero is drawn to a point 0.2 left of the hooker, not onto it, over the same
                // duration as the throw.
                touchButtonOf(target->object())->moveFlatTo(here.x - 0.2f, here.y, hookDuration, 0);
            }
        } else {
            setScaleX(chain, hookExtent);
        }
    } else if (hookState == 2) {
        hookExtent += -1 / (hookDuration * 60);
        if (hookExtent <= 0.1f) {
            // The chain keeps the length of the frame before until the hooker dies.
            hookState = 99;
            // The king hooks once and then becomes a melee fighter: its special exemptions end,
            // the range drops to 35 (0.35 local units), and the hooked hero is forgotten so that a
            // target can be chosen under the new rules.
            if (kingHook) {
                rt::Log::debug(strings::enemies::logKingHookMelee);
                kingHook = false;
                ignoresKnockback = false;
                ignoresSummons = false;
                ignoresWallTarget = false;
                targetHero = nullptr;
                range = 35;
                speed = 3.5f;
                attackCooldown = 60;
            }
        } else {
            setScaleX(chain, hookExtent);
        }
    }
}

// The isHooking guard makes a second call harmless.
void unit_enemy::releaseHook() {
    if (!isHooking) return;
    isHooking = false;
    if (rt::Object* chain = hookChain.get()) rt::scene().destroy(chain);
    hookChain = nullptr;
    // A drag still under way stops where the hero is.
    if (unit_hero* target = targetHero.get()) touchButtonOf(target->object())->moveFlatGoing = false;
}

// The chain hangs under canvas_world, not under the enemy, so it would outlive the enemy if it
// were not destroyed here.
void unit_enemy::onDestroy() {
    if (rt::Object* chain = hookChain.get()) rt::scene().destroy(chain);
    hookChain = nullptr;
}

// ---- pulls --------------------------------------------------------------------------------

void unit_enemy::pullTarget() {
    unit_hero* target = targetHero.get();
    if (!target) return;
    rt::Log::debug(strings::enemies::logPull);
    pullFramesLeft -= 1;
    auto& t = target->transform();
    rt::Vec3 p = t.localPosition();
    // magnetFrames calls add up to magnetStep: 0.6 over 30 frames moves the hero 0.02 a call. The
    // cap holds the hero at x 0.35, so 0.34 becomes 0.35 and not 0.36.
    t.setLocalPosition({std::min(p.x + magnetStep / static_cast<float>(magnetFrames), 0.35f), p.y, p.z});
}

// ---- thrown about by heroes ---------------------------------------------------------------

void unit_enemy::tickTeleport() {
    auto& t = transform();
    teleportBaseY = t.position().y;
    teleportFrame += 1;
    rt::Vec3 s = t.localScale();
    if (_teleportState == 1) {
        // Four frames squeeze the enemy by 0.56 in width and stretch it by 0.40 in height; the
        // fifth makes the hop, and state 2 undoes the change in the same rhythm.
        if (teleportFrame < 5) {
            t.setLocalScale({s.x - 0.14f, s.y + 0.10f, s.z});
            rt::Vec3 p = t.position();
            t.setPosition({p.x, p.y + 0.02f, p.z});
        } else {
            _teleportState = 2;
            teleportFrame = 0;
            float push = 0.5f;
            int mamamoo = Qwerty::getCurrent()->getGuardianLevel(Qwerty::guardian_Mamamoo);
            if (mamamoo >= 1) {
                // Each guardian level adds 6 percent of the base push: level 5 gives 0.5 + 0.5 *
                // 0.06 * 5 = 0.65.
                push = 0.5f + 0.5f * 0.06f * static_cast<float>(mamamoo);
                rt::Log::debug(strings::enemies::logMamamooHop(push));
            }
            rt::Vec3 p = t.position();
            t.setPosition({p.x + push, p.y, p.z});
            targetHero = nullptr;
        }
    } else if (_teleportState == 2) {
        if (teleportFrame < 5) {
            t.setLocalScale({s.x + 0.14f, s.y - 0.10f, s.z});
            rt::Vec3 p = t.position();
            t.setPosition({p.x, p.y - 0.02f, p.z});
        } else {
            _teleportState = 0;
            teleportFrame = 0;
            rt::Vec3 p = t.position();
            t.setPosition({p.x, teleportBaseY, p.z});
            float size = isBoss ? 2.0f : 1.0f;
            // The size is set outright, so rounding left by the small scale steps does not build
            // up over many hops.
            t.setLocalScale({size, size, s.z});
        }
    }
}

void unit_enemy::tickKnockback() {
    knockbackFrame += 1;
    if (_knockbackState != 1) return;
    auto& t = transform();
    if (knockbackFrame < 10) {
        rt::Vec3 p = t.position();
        // The slide slows down: 0.036 on frame 1, 0.004 on frame 9, 0.18 in all. The cast must
        // precede the division, or whole-number division would give 0 on each of these frames.
        t.setPosition({p.x + static_cast<float>(10 - knockbackFrame) / 10 * 2 * 0.02f, p.y, p.z});
    } else {
        _knockbackState = 0;
        knockbackFrame = 0;
        targetHero = nullptr;
    }
}

// ---- jump ---------------------------------------------------------------------------------

void unit_enemy::tickJump() {
    auto& t = transform();
    rt::Vec3 local = t.localPosition();
    bool right = jumpTargetX > local.x;
    bool up = jumpTargetY > local.y;
    jumpFrame += 1;
    rt::Vec3 s = t.localScale();
    if (jumpState == 1) {
        // Three frames lean 0.05 a step towards the target on both axes; the fourth lands exactly
        // on it, however far away it is.
        if (jumpFrame < 4) {
            t.setLocalScale({s.x - 0.05f, s.y + 0.15f, s.z});
            rt::Vec3 p = t.position();
            t.setPosition({p.x + (right ? 0.05f : -0.05f), p.y + (up ? 0.05f : -0.05f), p.z});
        } else {
            jumpFrame = 0;
            jumpState = 2;
            // Depth follows height, so z must be set along with y: a target y of 1.2 gives 298.8.
            t.setLocalPosition({jumpTargetX, jumpTargetY, 300 - jumpTargetY});
            targetHero = nullptr;
        }
    } else if (jumpState == 2) {
        if (jumpFrame < 4) {
            t.setLocalScale({s.x + 0.05f, s.y - 0.15f, s.z});
        } else {
            jumpFrame = 0;
            jumpState = 0;
            float size = isBoss ? 2.0f : 1.0f;
            t.setLocalScale({size, size, s.z});
        }
    }
}

// ---- the mole's dash ----------------------------------------------------------------------

bool unit_enemy::tickBurrowDodge() {
    // The result is true on each frame that belongs to a dash, including its first and last, and
    // false while the mole is merely waiting.
    if (!burrowDodges) return false;
    dodgeTimer -= 1;
    // The timer also runs during a dash, so the isDodging test is what keeps a new dash from
    // starting inside the old one.
    if (dodgeTimer <= 0 && isDodging == 0) {
        int r = rt::Random::range(0, 99);
        float a = rt::Random::range(0.2f, 0.4f);
        dodgeOffset = r >= 50 ? -a : a;
        dodgeTimer = rt::Random::range(30, 89);
        isDodging = 1;
        dodgeFramesLeft = dodgeDuration * 60;
        // An offset of 0.3 over a duration of 1 makes steps of 0.005. The counter starts at 60 and
        // the frame that reaches 0 does not move, so 59 steps cover 0.295.
        dodgeStep = dodgeOffset / dodgeDuration / 60;
        return true;
    }
    if (isDodging == 0) return false;
    dodgeFramesLeft -= 1;
    if (dodgeFramesLeft <= 0) {
        isDodging = 0;
        targetHero = nullptr;
        return true;
    }
    auto& t = transform();
    rt::Vec3 p = t.localPosition();
    float y = p.y + dodgeStep;
    // Heights are held to 0.635..1.845; a dash that meets a bound runs out its remaining frames
    // there.
    if (y >= 1.845f) y = 1.845f;
    if (y <= 0.635f) y = 0.635f;
    t.setLocalPosition({p.x, y, y * 100});
    return true;
}

// ---- the box ------------------------------------------------------------------------------

void unit_enemy::checkBoxBreak() {
    // Exactly half breaks the box: with 100 maximum hit points it holds at 51 and goes at 50.
    // Clearing carriesBox makes this happen once, so the speed factor below cannot pile up.
    if (!carriesBox || currentHP.ratioTo(maxHP) > 0.5f) return;
    carriesBox = false;
    moveSpeed = moveSpeed * 2.4f;
    defense = big_int_tamsu::fromText(strings::zeroAmount);
    targetHero = nullptr;
    rt::Object* box = overlaySprite ? overlaySprite->object() : nullptr;
    // The box is no longer the enemy's: nothing else may reach it through the enemy.
    overlaySprite = nullptr;
    // The faster walk and the lost defence apply even when there is no sprite to drop.
    if (!box) return;
    auto* tb = touchButtonOf(box);
    engine* e = engine::getInstance();
    if (e && e->canvas_world) box->transform().setParent(&e->canvas_world->transform(), true);
    tb->fadeTo(0, 0.5f, 0);
    // Read after the change of parent, because the drift target is given in the new parent's
    // coordinates.
    rt::Vec3 p = box->transform().localPosition();
    tb->moveFlatTo(p.x, p.y + 0.7f, 0.5f, 0);
    tb->destroyThis = true;
}

// ---- the car ------------------------------------------------------------------------------

void unit_enemy::animateCar() {
    if (!ridesCar) return;
    carFrameTimer += 1;
    // Fourteen calls pass here and the fifteenth swaps the picture, so a full cycle of both takes
    // 30.
    if (carFrameTimer <= 14) return;
    carFrameTimer = 0;
    auto* e = engine::getInstance();
    ResourceManager* rm = e ? e->resourceManager : nullptr;
    std::string_view key;
    if (carFrame == 1) {
        carFrame = 0;
        key = strings::enemyCarSprite2;
    } else {
        carFrame = 1;
        key = strings::enemyCarSprite1;
    }
    // The overlay keeps the battle layer it was made with.
    if (overlaySprite && rm)
        if (auto s = rm->findEnemySprite(key)) overlaySprite->sprite = s;
}

void unit_enemy::launchCar() {
    // The car object itself becomes the bullet. ridesCar and overlaySprite are cleared first, so
    // animateCar no longer touches it and a second call does nothing.
    if (!ridesCar) return;
    ridesCar = false;
    rt::Object* car = overlaySprite ? overlaySprite->object() : nullptr;
    overlaySprite = nullptr;
    if (!car) return;
    auto* bullet = car->addComponent<unit_bullet_enemy>();
    if (!targetHero) findTarget();
    // With no hero left to aim at, the car fades where it is and harms nobody.
    bullet->launchCar(this, targetHero.get());
    // Applied after launchCar, so the factor works on the attack as the launch left it.
    bullet->attack.multiplyFloor(carDamageFactor);
}
