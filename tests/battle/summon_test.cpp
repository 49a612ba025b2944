// Summoned units on the running main scene: a stun on a summon ends with its colours back.
#include <gtest/gtest.h>

#include "battle/unit_hero.h"
#include "battle/unit_summon.h"
#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "strings/Cards.h"
#include "strings/Data.h"

namespace {

using gtest_game::MainScene;

constexpr rt::Color icy{0.11f, 0.69f, 0.88f, 1}, white{1, 1, 1, 1};

TEST_F(MainScene, ASummonsStunEndsWithItsColoursRestored) {
    engine& g = started();
    g.isGameStarted = true;  // summons act once a stage has started
    unit_hero* ted = save().findHero(strings::heroNameTed);
    ASSERT_NE(ted, nullptr);
    for (std::string_view name : {strings::cards::summonSkeleton, strings::cards::summonShield}) {
        SCOPED_TRACE(name);
        unit_summon* s = g.spawnSummon(std::string(name), ted, 0, 0);
        ASSERT_NE(s, nullptr);
        frame(12);  // past the spawn animation
        s->setStunned(true);
        frame(119);
        EXPECT_EQ(s->stunCountdown, 1);
        EXPECT_EQ(s->heroSprite->color, icy);
        frame(1);  // the 120th frame ends the stun
        EXPECT_EQ(s->stunCountdown, 0);
        EXPECT_EQ(s->heroSprite->color, white);
        EXPECT_FALSE(s->isDead);
    }
}

// A summon whose time runs out while stunned fades away all the same: the end of the stun
// does not make it whole again.
TEST_F(MainScene, AStunnedSummonThatDiesStillFades) {
    engine& g = started();
    g.isGameStarted = true;
    unit_hero* ted = save().findHero(strings::heroNameTed);
    unit_summon* s = g.spawnSummon(std::string(strings::cards::summonShield), ted, 0, 0);
    ASSERT_NE(s, nullptr);
    frame(12);
    s->summonLifetime = 3;
    s->setStunned(true);
    s->stunCountdown = 6;  // runs out during the fade
    frame(8);
    EXPECT_LT(s->heroSprite->color.a, 0.7f);
}

}  // namespace
