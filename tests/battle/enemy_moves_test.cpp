// The enemies' special movements on a small field: hooks, pulls, the teleport hop, the
// knock-back slide, jumps, the mole's dash, the falling box and the thrown car.
#include <cmath>

#include "battle/enemy_fixture.h"
#include "data/ResourceManager.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"

namespace {

using E = unit_enemy;

// Gives each test the same footing: two heroes with so many hit points and no defence that damage
// can be read off as an exact number, and enemies that can be frozen by stun while the test writes
// their state fields by hand.
class EnemyMoves : public gtest_enemy::EnemyField {
protected:
    void standard() {
        field();
        for (unit_hero* h : {wall(), ted()}) {
            h->maxHP = h->currentHP = big_int_tamsu(1e9);
            h->defense = big_int_tamsu(0);
        }
        put(wall(), -1, 1);
        put(ted(), -1.2f, 1.8f);
    }
    // Holds only after standard() has set the 1e9, and until a test writes the hero's hit points
    // itself.
    double lost(unit_hero* h) const { return 1e9 - h->currentHP.storedInt; }
    // An enemy that stays where it is put until a test moves it.
    unit_enemy* still(int kind, float x, float y) {
        unit_enemy* en = spawn(kind, x, y);
        // Long enough to outlast the frames any test here runs; a test that wants the enemy to act
        // again sets it back to 0.
        en->stunCountdown = 100000;
        return en;
    }
};

TEST_F(EnemyMoves, AHookReachesOutDragsTheHeroInFrontAndComesBack) {
    standard();
    unit_enemy* hooker = spawn(E::enemy_hooker, -0.1f, 1.8f);
    // until() runs a frame before it checks, so success is at least 1 and a timeout is -1; greater
    // than 0 therefore means the hook really started within 60 frames.
    ASSERT_GT(until([&] { return hooker->isHooking; }, 60), 0);
    EXPECT_FLOAT_EQ(hooker->hookLength, 1);  // range 120 / 105 in whole numbers
    rt::Object* chain = hooker->hookChain.get();
    ASSERT_NE(chain, nullptr);
    EXPECT_LT(std::fabs(chain->transform().localRotation()), 1.0f);
    // Turned by the y component of the rotation that looks from the hooker at the hero
    // (yaw about y, then pitch about x), taken as degrees.
    rt::Vec3 f = world(ted()) - chain->transform().position();
    float len = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    // For a hero straight to the left, f = (-1, 0, 0): yaw is -pi/2, pitch is 0, and turn is
    // sin(-pi/4), about -0.707. Read as degrees, that stays below the one degree checked above.
    float yaw = std::atan2(f.x, f.z), pitch = -std::asin(f.y / len);
    float turn = std::sin(yaw / 2) * std::cos(pitch / 2);
    // With a turn near zero, a chain that was never rotated would pass the next check too.
    ASSERT_GT(std::fabs(turn), 1e-4f);
    EXPECT_NEAR(chain->transform().localRotation(), turn, 1e-5f);
    int out = until([&] { return hooker->hookState == 2; }, 100);
    EXPECT_EQ(out, 49);
    // 1.0208 is 49/48, which fits 49 equal steps from zero: the extent runs one step past the hook
    // length of 1, while the chain's scale reads exactly 1.
    EXPECT_NEAR(hooker->hookExtent, 1.0208f, 1e-4);
    EXPECT_FLOAT_EQ(chain->transform().localScale().x, 1);
    int back = until([&] { return hooker->hookState == 99; }, 100);
    EXPECT_EQ(back, 45);
    // 0.8 s after the chain arrived the hero stands 0.2 in front of the hooker, at its height.
    frame(5);
    EXPECT_NEAR(local(ted()).x, local(hooker).x - 0.2f, 0.011f);
    EXPECT_NEAR(local(ted()).y, local(hooker).y, 0.011f);
    // The plain hooker never acts again.
    frame(120);
    // Being hooked and dragged costs the hero no hit points.
    EXPECT_EQ(lost(ted()), 0);
}

TEST_F(EnemyMoves, KillingTheHookerStopsTheDragWhereTheHeroIs) {
    standard();
    unit_enemy* hooker = spawn(E::enemy_hooker, -0.1f, 1.8f);
    ASSERT_GT(until([&] { return hooker->hookState == 2; }, 120), 0);
    // Only part of the way through the drag, so that there is movement left to stop.
    frame(10);
    hooker->isDead = true;
    frame();
    EXPECT_FALSE(hooker->isHooking);
    rt::Vec3 stopped = local(ted());
    frame(60);
    EXPECT_FLOAT_EQ(local(ted()).x, stopped.x);
    // Proves that the hero was stopped short. Had the drag already ended, an unchanged position
    // would say nothing.
    EXPECT_GT(std::fabs(stopped.x - (local(hooker).x - 0.2f)), 0.05f);
}

TEST_F(EnemyMoves, AHookersChainLeavesWithItWhenTheFieldIsEmptied) {
    standard();
    unit_enemy* hooker = spawn(E::enemy_hooker, -0.1f, 1.8f);
    ASSERT_GT(until([&] { return hooker->isHooking; }, 60), 0);
    // The Ref reads as empty once the object is destroyed, where a plain pointer would dangle.
    rt::Ref<rt::Object> chain(hooker->hookChain.get());
    e->clearEnemies();
    frame(20);
    EXPECT_FALSE(chain);
}

TEST_F(EnemyMoves, TheHookKingTurnsToMeleeAfterItsHook) {
    standard();
    unit_enemy* king = spawn(E::enemy_kingHook, 0.0f, 1.8f);
    ASSERT_GT(until([&] { return king->hookState == 99; }, 200), 0);
    EXPECT_FALSE(king->kingHook);
    EXPECT_FALSE(king->ignoresKnockback);
    // The king enters with range 140 and an attack interval of 999; finishing the hook swaps both
    // for melee values.
    EXPECT_EQ(king->range, 35);
    EXPECT_FLOAT_EQ(king->speed, 3.5f);
    // An exact value can be expected because until() stops on the very frame the state becomes 99,
    // before the cooldown has had a later frame to run down.
    EXPECT_EQ(king->attackCooldown, 60);
}

TEST_F(EnemyMoves, AMagnetPullsTheWallUpToItsLimit) {
    standard();
    // Starts just 0.05 short of the limit at 0.35. At 0.004 a frame that is 12.5 steps, so the 45
    // frames run below go well past it; without the limit the wall would end at 0.48.
    put(wall(), 0.30f, 1);
    put(ted(), -0.5f, 1.8f);  // within Ted's reach, so the magnet stops at its own range
    unit_enemy* magnet = spawn(E::enemy_magneto, 1.0f, 1);
    ASSERT_GT(until([&] { return magnet->pullFramesLeft > 0; }, 30), 0);
    frame(5);
    EXPECT_NEAR(local(wall()).x, 0.30f + 0.004f * 5, 1e-4);
    frame(40);
    EXPECT_FLOAT_EQ(local(wall()).x, 0.35f);
    EXPECT_EQ(lost(wall()), 0);
}

TEST_F(EnemyMoves, AWallPullerLetsGoOfADeadWall) {
    standard();
    unit_enemy* tank = spawn(E::enemy_supertank, 1.2f, 1);
    frame(3);
    EXPECT_GT(local(wall()).x, -1.0f);
    EXPECT_LT(tank->pullFramesLeft, 999);
    wall()->currentHP = big_int_tamsu(0);
    wall()->isDead = true;
    // Makes the tank choose again; with the wall dead, Ted is the one it must find.
    tank->targetHero = nullptr;
    frame(2);
    EXPECT_FALSE(tank->wallPuller);
    EXPECT_EQ(tank->pullFramesLeft, 0);
    EXPECT_EQ(tank->targetHero.get(), ted());
}

TEST_F(EnemyMoves, ATeleportHopPushesTheEnemyBackAndRestoresItsSize) {
    for (int mamamoo : {0, 5}) {
        SCOPED_TRACE(mamamoo);
        // Goes into the store before standard() starts the game, as field() does with its own
        // values.
        if (mamamoo) own(Qwerty::guardian_Mamamoo, mamamoo);
        standard();
        unit_enemy* en = spawn(E::enemy_worker, 0.8f, 1.4f);
        frame();
        rt::Vec3 before = world(en);
        en->_teleportState = 1;
        frame(5);
        // The hop is 0.5 in world units, and the guardian at level 5 stretches it by 1.3 to 0.65.
        EXPECT_NEAR(world(en).x - before.x, mamamoo ? 0.65f : 0.5f, 1e-4);
        frame(5);
        EXPECT_EQ(en->_teleportState, 0);
        EXPECT_FLOAT_EQ(en->transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(en->transform().localScale().y, 1);
        // Each round needs a game that has not started yet, so the scene is rebuilt by hand. The
        // SetUp() after the last round leaves a scene for the framework's own TearDown() to take
        // down.
        TearDown();
        SetUp();
    }
}

TEST_F(EnemyMoves, AKnockBackSlidesNineFramesFastestFirst) {
    standard();
    unit_enemy* en = still(E::enemy_worker, 0.8f, 1.4f);
    en->stunCountdown = 0;
    frame();
    en->_knockbackState = 1;
    for (int i = 1; i <= 9; ++i) {
        float x = world(en).x;
        frame();
        // The steps fall from 0.036 to 0.004 and add up to 0.18. No walking step is mixed in, or
        // the difference would not match.
        EXPECT_NEAR(world(en).x - x, (10 - i) * 0.004f, 1e-5) << i;
    }
    frame();
    EXPECT_EQ(en->_knockbackState, 0);
    // A kind that ignores knock-back never slides.
    unit_enemy* jumper = spawn(E::enemy_jumper, 0.8f, 1.0f);
    // A jump would also change x and hide what is being checked.
    jumper->jumps = false;
    jumper->_knockbackState = 1;
    frame();
    float x = world(jumper).x;
    frame(3);
    // A slide would raise x; walking may still lower it, hence no exact value.
    EXPECT_LE(world(jumper).x, x);
}

TEST_F(EnemyMoves, AJumpMovesTowardsThePointThenLandsOnIt) {
    standard();
    unit_enemy* jumper = spawn(E::enemy_jumper, 1.5f, 1.2f);
    // Cuts short the wait of 120 to 299 frames that a new jumper draws.
    jumper->jumpTimer = 1;
    rt::Vec3 start = world(jumper);
    frame(3);
    ASSERT_EQ(jumper->jumpState, 1);
    float tx = jumper->jumpTargetX, ty = jumper->jumpTargetY;
    // Three take-off frames of 0.05 each. The jumper picks its own target, so the direction is
    // left open here.
    EXPECT_NEAR(std::fabs(world(jumper).x - start.x), 0.15f, 1e-4);
    EXPECT_NEAR(std::fabs(world(jumper).y - start.y), 0.15f, 1e-4);
    frame();
    EXPECT_FLOAT_EQ(local(jumper).x, tx);
    EXPECT_FLOAT_EQ(local(jumper).y, ty);
    frame(4);
    EXPECT_EQ(jumper->jumpState, 0);
    EXPECT_FLOAT_EQ(jumper->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(jumper->transform().localScale().y, 1);
    EXPECT_GE(jumper->jumpTimer, 50);
}

// A chain thrown at a hero on the hooker's very spot has no direction to look along: it keeps
// the template's own orientation.
TEST_F(EnemyMoves, AChainThrownAtAHeroOnTheHookersSpotIsNotTurned) {
    standard();
    unit_enemy* hooker = still(E::enemy_hooker, 0.4f, 1.4f);
    // Copies the whole position, z included; put() would keep Ted's own z and leave a direction to
    // look along.
    ted()->transform().setLocalPosition(local(hooker));
    hooker->targetHero = ted();
    hooker->throwHook();
    ASSERT_NE(hooker->hookChain.get(), nullptr);
    ASSERT_EQ(hooker->hookChain->transform().position(), world(ted()));
    EXPECT_EQ(hooker->hookChain->transform().localRotation(), 0.f);
}

// The take-off moves towards the point: right when the point's x is greater, up when its y is
// greater; a point level with the enemy (or straight above it in x) counts as neither.
TEST_F(EnemyMoves, ATakeOffStepGoesTowardsThePointInEachAxis) {
    standard();
    struct Case {
        float dx, dy;      // the jump point from the enemy, local
        float wantX, wantY;  // world step of the first take-off frame
    };
    // A coordinate that is not strictly greater gives the negative step, which is why the point
    // {0, 0} expects left and down.
    const Case cases[] = {
        {0.5f, 0.3f, 0.05f, 0.05f},  {-0.5f, -0.3f, -0.05f, -0.05f}, {0.5f, -0.3f, 0.05f, -0.05f},
        {-0.5f, 0.3f, -0.05f, 0.05f}, {0, 0, -0.05f, -0.05f},
    };
    for (const Case& c : cases) {
        unit_enemy* en = still(E::enemy_jumper, 1.0f, 1.2f);
        en->jumpState = 1;
        en->jumpFrame = 0;
        en->jumpTargetX = local(en).x + c.dx;
        en->jumpTargetY = local(en).y + c.dy;
        rt::Vec3 before = world(en);
        // Called directly instead of through frame(), so the measured step is the jump's alone.
        en->tickJump();
        EXPECT_NEAR(world(en).x - before.x, c.wantX, 1e-5f) << c.dx << ", " << c.dy;
        EXPECT_NEAR(world(en).y - before.y, c.wantY, 1e-5f) << c.dx << ", " << c.dy;
        en->isRemoved = true;
        en->object()->setActive(false);
    }
}

TEST_F(EnemyMoves, AMolesDashStaysOnTheField) {
    standard();
    // Both heroes are far out of reach, so the mole has nobody to stop and fight.
    put(wall(), -30, 1);
    put(ted(), -30, 1.8f);
    unit_enemy* mole = spawn(E::enemy_zombieMole, 1.9f, 1.8f);
    float lo = 10, hi = -10;
    int dashes = 0;
    for (int i = 0; i < 1200; ++i) {
        frame();
        // Adds up frames spent dashing, not separate dashes. A total of zero would make the bounds
        // below meaningless.
        dashes += mole->isDodging;
        lo = std::min(lo, local(mole).y);
        hi = std::max(hi, local(mole).y);
    }
    EXPECT_GT(dashes, 0);
    EXPECT_GE(lo, 0.635f);
    EXPECT_LE(hi, 1.845f);
}

TEST_F(EnemyMoves, ABoxFallsOffAtHalfHealth) {
    standard();
    unit_enemy* carrier = still(E::enemy_zombieBox, 1.5f, 1.2f);
    rt::Object* box = carrier->overlaySprite->object();
    float speed = carrier->moveSpeed;
    // 500 of 1000: exactly half is already enough to drop the box.
    carrier->currentHP = big_int_tamsu(carrier->maxHP.storedInt / 2);
    frame();
    EXPECT_FALSE(carrier->carriesBox);
    EXPECT_FLOAT_EQ(carrier->moveSpeed, speed * 2.4f);
    // The box zombie's defence of 100 goes with the box.
    EXPECT_TRUE(carrier->defense.isZeroOrLess());
    EXPECT_EQ(box->parent(), e->canvas_world.get());
    auto* tb = box->getComponent<TouchButton>();
    ASSERT_NE(tb, nullptr);
    EXPECT_TRUE(tb->destroyThis);
    EXPECT_TRUE(tb->fadeActive);
    // Taken while the box still exists; after the next 60 frames the plain pointer must not be
    // used.
    rt::Ref<rt::Object> gone(box);
    frame(60);
    EXPECT_FALSE(gone);
}

TEST_F(EnemyMoves, ACarAnimatesAndIsThrownAtTheTargetWhenItsRiderDies) {
    standard();
    unit_enemy* rider = spawn(E::enemy_zombieCar, -0.7f, 1);
    ResourceManager* rm = e->resourceManager;
    rt::SpriteRenderer* car = rider->overlaySprite;
    auto first = rm->findEnemySprite(strings::enemyCarSprite1), second = rm->findEnemySprite(strings::enemyCarSprite2);
    rider->stunCountdown = 100000;
    // The rider is stunned, yet its car keeps animating: the first picture still shows at frame
    // 29, the second at 31, and the first again at 46.
    frame(29);
    EXPECT_EQ(car->sprite, first);
    frame(2);
    EXPECT_EQ(car->sprite, second);
    frame(15);
    EXPECT_EQ(car->sprite, first);
    // Killed in melee range, the rider throws its car with half its shot damage.
    rider->stunCountdown = 0;
    rider->targetHero = wall();
    rider->isDead = true;
    frame();
    // The car's own object becomes the bullet, so the component is looked up on it rather than on
    // a new object.
    auto* thrown = car->object()->getComponent<unit_bullet_enemy>();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->attack.storedInt, 50);
    EXPECT_EQ(car->object()->parent(), e->canvas_world.get());
    ASSERT_GT(until([&] { return lost(wall()) > 0; }, 120), 0);
    // The wall's defence is 0, so all 50 get through.
    EXPECT_EQ(lost(wall()), 50);
}

TEST_F(EnemyMoves, ACarThrownWithNoTargetLeftFadesWithoutHarm) {
    standard();
    for (unit_hero* h : {wall(), ted()}) {
        // With both heroes dead there is nobody to aim the car at.
        h->currentHP = big_int_tamsu(0);
        h->isDead = true;
    }
    unit_enemy* rider = still(E::enemy_zombieSneakerCar, 0.5f, 1);
    rt::SpriteRenderer* car = rider->overlaySprite;
    rider->isDead = true;
    frame();
    auto* thrown = car->object()->getComponent<unit_bullet_enemy>();
    ASSERT_NE(thrown, nullptr);
    EXPECT_TRUE(thrown->isFading);
    rt::Vec3 at = car->object()->transform().position();
    // Stops on the first frame the bullet is done, and the car's position is read right then.
    ASSERT_GT(until([&] { return thrown->isDone; }, 40), 0);
    EXPECT_FLOAT_EQ(car->object()->transform().position().x, at.x);
    for (unit_hero* h : {wall(), ted()}) EXPECT_TRUE(h->currentHP.isZeroOrLess());
}

}  // namespace
