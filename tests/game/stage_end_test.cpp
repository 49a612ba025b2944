// The end of a stage on the real main scene: the defeat and rebirth sequences frame by frame,
// the retreat after a loss, the stage clear with its saves, badges and auto-advance, the end
// of a won challenge, and the guards between clear, defeat and rebirth.
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "strings/Data.h"
#include "strings/Loot.h"
#include "strings/Ui.h"

namespace {

class StageEnd : public gtest_game::MainScene {
protected:
    unit_hero* hero(std::string_view name) { return save().findHero(name); }
    void kill(unit* u) {
        u->_immuneCountdown = 0;
        big_int_tamsu hit(1e12);
        u->takeDamage(hit, nullptr);
    }
    // The stage `stage` under way (the store set one stage before, then Go).
    engine& playing(int stage) {
        save().userStage = stage - 1;
        started();
        e->startNextStage();
        EXPECT_EQ(save().userStage, stage);
        return *e;
    }
    float fadeAlpha(const rt::Ref<rt::Object>& fade) {
        return fade ? fade->getComponent<rt::SpriteRenderer>()->color.a : -1;
    }
    rt::Object* craftingBadge() {
        return e->buttonCrafting ? e->buttonCrafting->findChild(strings::ui::badgeObject) : nullptr;
    }
    int storedStage() { return rt::Prefs::instance().getInt(strings::keyStage, -1); }
};

// The Wall alone: 30 frames of wait, the fade made, 201 frames to opaque (the loss happens
// then), 20 frames opaque, 101 frames back; the fade is gone a second later.
TEST_F(StageEnd, DefeatRunsFrameByFrame) {
    engine& c = playing(23);
    frame(60);  // enemies are walking in
    kill(hero(strings::heroNameTed));
    ASSERT_EQ(c.defeatState, 1);
    frame(29);
    EXPECT_EQ(c.defeatState, 1);
    frame();
    EXPECT_EQ(c.defeatState, 2);
    EXPECT_FALSE(c.defeatFade);
    frame();
    ASSERT_EQ(c.defeatState, 3);
    ASSERT_TRUE(c.defeatFade);
    EXPECT_EQ(c.defeatFade->name(), strings::loot::fadeObjectName);
    EXPECT_EQ(c.defeatFade->parent(), c.canvas_popup.get());
    EXPECT_EQ(c.defeatFade->getComponent<rt::SpriteRenderer>()->sortingLayer, strings::loot::fadeSortingLayer);
    EXPECT_EQ(c.defeatFade->getComponent<rt::SpriteRenderer>()->color, (rt::Color{1, 1, 1, 0}));
    frame(200);
    EXPECT_EQ(c.defeatState, 3);
    EXPECT_LT(fadeAlpha(c.defeatFade), 1);
    EXPECT_EQ(save().userStage, 23);  // enemies still fight, nothing lost yet
    frame();  // 30 + 1 + 201 frames after the fall
    EXPECT_EQ(c.defeatState, 4);
    EXPECT_GE(fadeAlpha(c.defeatFade), 1);
    EXPECT_EQ(save().userStage, 21);
    EXPECT_EQ(storedStage(), 21);
    EXPECT_EQ(c.enemiesLeft, 0);
    EXPECT_TRUE(c.buttonGo->activeSelf());
    EXPECT_FALSE(hero(strings::heroNameTed)->isDead);
    EXPECT_GE(hero(strings::heroNameTed)->_immuneCountdown, unit::reviveImmunityFrames - 1);
    for (unit_enemy* enemy : c.arrayActiveEnemy) EXPECT_EQ(enemy, nullptr);
    frame(20);
    EXPECT_EQ(c.defeatState, 5);
    frame(100);
    EXPECT_EQ(c.defeatState, 5);
    frame();  // 20 + 101 frames after the loss
    EXPECT_EQ(c.defeatState, 0);
    EXPECT_LE(fadeAlpha(c.defeatFade), 0);
    rt::Ref<rt::Object> fade = c.defeatFade;
    frame(61);
    EXPECT_FALSE(fade);
}

// The retreat after a loss: one stage, and one more unless that lands on a multiple of ten.
TEST_F(StageEnd, LossRetreatsOneOrTwoStages) {
    started();
    struct Row {
        int lost, left;
    };
    for (Row r : {Row{23, 21}, Row{21, 20}, Row{30, 28}, Row{22, 20}, Row{2, 1}, Row{1, 1}, Row{11, 10}}) {
        save().userStage = r.lost;
        e->loseStage();
        EXPECT_EQ(save().userStage, r.left) << "lost " << r.lost;
        EXPECT_EQ(storedStage(), r.left) << "lost " << r.lost;
    }
    // A lost challenge stage ends the challenge where it is, without a retreat.
    save().userStage = 57;
    e->_gameChallengeActive = std::string(strings::ui::challengeKey2);
    e->loseStage();
    EXPECT_TRUE(e->_gameChallengeActive.empty());
    EXPECT_EQ(save().userStage, 57);
}

// A shooter standing holds the defeat off; the Wall standing alone does not.
TEST_F(StageEnd, TheWallAloneIsADefeat) {
    unit_hero* claire = nullptr;
    save();
    claire = hero(strings::heroNameClaire);
    claire->isUnlocked = true;
    engine& c = playing(5);
    kill(hero(strings::heroNameTed));
    EXPECT_EQ(c.defeatState, 0);
    kill(claire);
    EXPECT_EQ(c.defeatState, 1);
    // A shooter revived now does not stop the defeat under way.
    hero(strings::heroNameTed)->revive();
    frame(40);
    EXPECT_EQ(c.defeatState, 3);
}

// A defeat while the options have paused the game still runs, and unpauses at its end.
TEST_F(StageEnd, ADefeatWhilePausedRunsAndUnpauses) {
    engine& c = playing(3);
    kill(hero(strings::heroNameTed));
    c.isPaused = true;
    frame(30 + 1 + 201 + 20 + 101);
    EXPECT_EQ(c.defeatState, 0);
    EXPECT_FALSE(c.isPaused);
    EXPECT_EQ(save().userStage, 1);
}

// A stage cannot be cleared and lost at once: no clear while a defeat runs; after a clear
// no defeat until the next stage is under way.
TEST_F(StageEnd, ClearAndDefeatExcludeEachOther) {
    engine& c = playing(7);
    const int stored = storedStage();
    kill(hero(strings::heroNameTed));
    ASSERT_EQ(c.defeatState, 1);
    c.enemiesLeft = 0;
    c.onStageCleared();
    EXPECT_FALSE(c.stageClearDone);
    EXPECT_EQ(storedStage(), stored);  // the clear saved nothing
    frame(400);
    EXPECT_EQ(save().userStage, 5);

    c.startNextStage();
    frame();
    c.enemiesLeft = 0;
    c.onStageCleared();
    EXPECT_TRUE(c.stageClearDone);
    kill(hero(strings::heroNameTed));  // an enemy bullet still in the air
    EXPECT_EQ(c.defeatState, 0);
    hero(strings::heroNameTed)->revive();
    c.startNextStage();
    ASSERT_GT(c.enemiesLeft, 0);
    kill(hero(strings::heroNameTed));
    EXPECT_EQ(c.defeatState, 1);
}

// The clear: heroes up and healed at their places, curses lifted, the stage saved, then the
// next stage at once with auto-advance, else the Go button.
TEST_F(StageEnd, ClearRestoresTheHeroesSavesAndGoesOn) {
    engine& c = playing(4);
    frame(30);
    unit_hero* ted = hero(strings::heroNameTed);
    unit_hero* wall = hero(strings::heroNameWall);
    big_int_tamsu hit(3);
    ted->_immuneCountdown = 0;
    wall->takeDamage(hit, nullptr);
    ted->setCursed(true);
    std::vector<rt::Ref<unit_enemy>> left;
    for (unit_enemy* enemy : c.arrayActiveEnemy)
        if (enemy) left.emplace_back(enemy);
    ASSERT_FALSE(left.empty());
    c.enemiesLeft = 0;
    c.onStageCleared();
    EXPECT_DOUBLE_EQ(wall->currentHP.storedInt, 100);  // the wooden wall's 100 at level 1
    EXPECT_FALSE(ted->isCursed);
    EXPECT_EQ(storedStage(), 4);
    EXPECT_TRUE(c.buttonGo->activeSelf());
    EXPECT_EQ(save().userStage, 4);
    // What was still listed goes a second after the clear.
    for (unit_enemy* enemy : c.arrayActiveEnemy) EXPECT_EQ(enemy, nullptr);
    frame(55);
    for (auto& enemy : left) EXPECT_TRUE(enemy);
    frame(10);
    for (auto& enemy : left) EXPECT_FALSE(enemy);

    save().opt_autoAdvance = true;
    c.startNextStage();
    kill(ted);
    c.defeatState = 0;  // the test's own kill: only the revive at clear matters here
    c.enemiesLeft = 0;
    c.onStageCleared();
    EXPECT_FALSE(ted->isDead);
    EXPECT_EQ(storedStage(), 5);
    EXPECT_EQ(save().userStage, 6);  // the next stage began at once
    EXPECT_GT(c.enemiesLeft, 0);
    EXPECT_FALSE(c.buttonGo->activeSelf());
}

// The crafting badge comes with the second to fourth weapon stages, not with later tiers.
TEST_F(StageEnd, TheWeaponTierStagesBadgeTheCraftingButton) {
    started();
    for (int stage : {save().limit_stage_fifth_weapon, save().limit_stage_sixth_weapon}) {
        save().userStage = stage;
        e->enemiesLeft = 0;
        e->onStageCleared();
        EXPECT_EQ(craftingBadge(), nullptr) << stage;
    }
    save().userStage = save().limit_stage_second_weapon;
    e->onStageCleared();
    EXPECT_NE(craftingBadge(), nullptr);
}

// Clearing the last stage of a challenge wins it: scenery and mode end, Go shows, a finished
// challenge is counted, and no further stage begins even with auto-advance.
TEST_F(StageEnd, TheLastChallengeStageWinsTheChallenge) {
    started();
    save().opt_autoAdvance = true;
    e->_gameChallengeActive = std::string(strings::ui::challengeKey1);
    e->_gameChallengeStage = 10;
    e->_gameChallengeMaxStage = 10;
    rt::Object* bg = rt::scene().createObject("challenge bg", e->canvas_world.get());
    bg->addComponent<rt::SpriteRenderer>();
    e->_gameChallenge_bg = bg;
    const int finished = save().getEvent(Qwerty::event_achievement_challenge_finished_count);
    const int stage = save().userStage;
    e->buttonGo->setActive(false);
    e->onStageCleared();
    EXPECT_TRUE(e->_gameChallengeActive.empty());
    EXPECT_TRUE(e->buttonGo->activeSelf());
    EXPECT_EQ(save().getEvent(Qwerty::event_achievement_challenge_finished_count), finished + 1);
    EXPECT_EQ(save().userStage, stage);
    EXPECT_EQ(e->enemiesLeft, 0);
    rt::Ref<rt::Object> ref(bg);
    frame(5 + 80);  // the scenery fades over 1.5 s after 5 frames, then goes
    EXPECT_TRUE(ref);
    frame(30);
    EXPECT_FALSE(ref);
}

// Emptying the field: every enemy off at once and gone 0.2 s later, the queue emptied.
TEST_F(StageEnd, ClearingTheFieldTakesEveryEnemyOffAtOnce) {
    engine& c = playing(8);
    frame(200);
    std::vector<rt::Ref<unit_enemy>> enemies;
    for (unit_enemy* enemy : c.arrayActiveEnemy)
        if (enemy) enemies.emplace_back(enemy);
    ASSERT_FALSE(enemies.empty());
    c.clearEnemies();
    EXPECT_EQ(c.enemiesLeft, 0);
    for (auto& enemy : enemies) {
        EXPECT_TRUE(enemy->isRemoved);
        EXPECT_FALSE(enemy->object()->activeSelf());
    }
    for (int k : c.spawnQueue) EXPECT_EQ(k, 0);
    EXPECT_EQ(c.txtEnemiesLeft->text, strings::ui::enemiesLeft(0));
    frame(13);
    for (auto& enemy : enemies) EXPECT_FALSE(enemy);
    frame(300);
    EXPECT_EQ(c.enemiesLeft, 0);  // the spawner stays quiet
}

// The rebirth's gold fade: 30 frames, the fade, 201 frames to full gold (the rebirth happens
// then), 40 frames, 101 back. A second confirmation during it is ignored; a defeat under way
// when the rebirth happens is called off, so nothing retreats from the new run.
TEST_F(StageEnd, RebirthSequenceRunsOnceAndCallsOffADefeat) {
    engine& c = playing(150);
    ASSERT_TRUE(c.startRebirthSequence());
    frame(10);
    EXPECT_FALSE(c.startRebirthSequence());
    EXPECT_EQ(c.rebirthState, 1);
    frame(20);
    EXPECT_EQ(c.rebirthState, 2);
    frame();
    ASSERT_TRUE(c.rebirthFade);
    EXPECT_EQ(c.rebirthFade->getComponent<rt::SpriteRenderer>()->color, rt::Color(1, 0.85f, 0, 0));
    frame(100);
    kill(hero(strings::heroNameTed));  // the last shooter falls during the gold fade
    ASSERT_EQ(c.defeatState, 1);
    frame(100);
    EXPECT_EQ(c.rebirthState, 3);
    frame();
    EXPECT_EQ(c.rebirthState, 4);
    EXPECT_EQ(c.rebirthFade->getComponent<rt::SpriteRenderer>()->color.a, c.rebirthFadeAlpha);
    EXPECT_GE(c.rebirthFadeAlpha, 1);
    EXPECT_EQ(c.defeatState, 0);
    EXPECT_FALSE(c.defeatFade);
    EXPECT_FALSE(hero(strings::heroNameTed)->isDead);
    EXPECT_EQ(c.enemiesLeft, 0);
    EXPECT_TRUE(c.buttonGo->activeSelf());
    const int stageAfter = save().userStage;
    frame(40 + 101);
    EXPECT_EQ(c.rebirthState, 0);
    frame(300);
    EXPECT_EQ(c.defeatState, 0);
    EXPECT_EQ(save().userStage, stageAfter);
    EXPECT_TRUE(c.startRebirthSequence());
}

}  // namespace
