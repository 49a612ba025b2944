// Whole stages played by the real game in this process, with nothing but a tap on Go: the
// first stage to its clear, auto-advance through stage 5 until Claire joins, and a stage far
// beyond the heroes lost, faded and stepped back.
#include "battle/DropItem.h"
#include "battle/unit_bullet.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "game/fixture.h"
#include "strings/Data.h"

namespace {

class PlayedStage : public gtest_game::MainScene {
protected:
    void tapGo() {
        rt::Vec3 w = e->buttonGo->transform().position();
        float ppu = 960 / (2 * 1.4225f);
        rt::Vec2 px{w.x * ppu + 270, 480 - w.y * ppu};
        rt::Input::pressAt(px);
        frame();
        rt::Input::releaseAt(px);
        frame();
    }
    int storedStage() { return rt::Prefs::instance().getInt(strings::keyStage, -1); }
    double storedGold() {
        big_int_tamsu g;
        g.setFromText(rt::Prefs::instance().getString(strings::keyGold));
        return g.storedInt;
    }
    // What a frame shows: a hero bullet in flight, a dead enemy, a drop flying home.
    struct Seen {
        bool shot = false, enemyDied = false, dropFlewHome = false;
        int dropsCredited = 0;
    } seen;
    void watch() {
        for (auto& b : e->array_unit_bullet)
            if (b && b->object()->activeSelf()) seen.shot = true;
        for (unit_enemy* en : e->arrayActiveEnemy)
            if (en && en->isDead) seen.enemyDied = true;
        for (auto& d : e->array_drop_item)
            if (d && d->state == 3) seen.dropFlewHome = true;
    }
};

TEST_F(PlayedStage, ANewSavePlaysStageOneToItsClear) {
    started();
    frame(5);
    tapGo();
    ASSERT_EQ(save().userStage, 1);
    ASSERT_GT(e->enemiesLeft, 0);
    int f = 0;
    for (; f < 3000 && storedStage() != 1; ++f) {
        frame();
        watch();
    }
    ASSERT_EQ(storedStage(), 1) << "not cleared in " << f << " frames";
    EXPECT_TRUE(seen.shot);
    EXPECT_TRUE(seen.enemyDied);
    EXPECT_EQ(e->defeatState, 0);
    EXPECT_TRUE(e->buttonGo->activeSelf());
    // The drops fly to their counters by themselves and the gold arrives in the store.
    for (int i = 0; i < 400; ++i) {
        frame();
        watch();
    }
    EXPECT_TRUE(seen.dropFlewHome);
    for (auto& d : e->array_drop_item) EXPECT_FALSE(d->isActive) << "a drop never came home";
    // Ten enemies of 10 hit points, each leaving floor(10 x 0.09) + 1 = 1 gold; a rich zombie
    // among them leaves 100 instead.
    const double gold = save().userGold.storedInt;
    EXPECT_TRUE(gold == 10 || gold == 109) << gold;
    EXPECT_DOUBLE_EQ(storedGold(), gold);
}

// A level-1 Ted alone cannot hold stage 2 (23 hit points a zombie against 11 a shot, and
// the zombies turn on him after striking the Wall), so the store also holds a trained Ted.
TEST_F(PlayedStage, AutoAdvancePlaysOnThroughStageFiveAndClaireJoins) {
    save().opt_autoAdvance = true;
    save().findHero(strings::heroNameTed)->level = 10;
    unit_hero* claire = save().findHero(strings::heroNameClaire);
    ASSERT_FALSE(claire->isUnlocked);
    started();
    frame(5);
    tapGo();
    for (int f = 0; f < 9000 && storedStage() < 5; ++f) frame();
    EXPECT_GE(storedStage(), 5);
    EXPECT_GE(save().userStage, 6);  // and the next stage is under way
    EXPECT_TRUE(claire->isUnlocked);
    EXPECT_TRUE(claire->object()->activeInHierarchy());
    EXPECT_EQ(e->defeatState, 0);
}

// Stage 301 with level-1 heroes: the heroes fall, the screen fades out and back in, and the
// store steps back to stage 300 (a multiple of ten, so one retreat).
TEST_F(PlayedStage, AStageFarBeyondTheHeroesIsLostAndSteppedBack) {
    save().userStage = 300;
    save().userEnemyHP = big_int_tamsu(5e6);
    save().saveStage();
    save().saveEnemyHp();
    started();
    frame(5);
    tapGo();
    ASSERT_EQ(save().userStage, 301);
    bool faded = false;
    int f = 0;
    for (; f < 6000 && !(faded && e->defeatState == 0); ++f) {
        frame();
        if (e->defeatState == 4) faded = true;
    }
    EXPECT_TRUE(faded) << "no defeat in " << f << " frames";
    EXPECT_EQ(e->defeatState, 0);
    EXPECT_EQ(save().userStage, 300);
    EXPECT_EQ(storedStage(), 300);
    EXPECT_EQ(e->enemiesLeft, 0);
    EXPECT_TRUE(e->buttonGo->activeSelf());
    EXPECT_FALSE(save().findHero(strings::heroNameTed)->isDead);
}

}  // namespace
