// Stage progression: the hit-point step, Go and its wiggle, themes and the band-start run-in.
#include <cmath>
#include <limits>

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;

TEST(StageStep, StepsOfTheCycleAndItsBands) {
    struct Case {
        int stage;
        float step;
    };
    // Base 10: the ordinary step, the first stage of a band (x4, x6, x9) and of a cycle (x50).
    for (Case c : {Case{2, 13}, {3, 14}, {10, 25}, {11, 106}, {61, 609}, {200, 310}, {201, 15575}, {211, 2938}})
        EXPECT_EQ(engine::hitPointStep(c.stage, 10), c.step) << "stage " << c.stage;
}

TEST(StageStep, AHugeStepIsClampedBeforeItIsConverted) {
    int big = std::numeric_limits<int>::max();
    EXPECT_EQ(engine::hitPointStep(201, big), 2147483648.0f);
    EXPECT_EQ(engine::hitPointStep(2'000'000'001, big), 2147483648.0f);
    EXPECT_EQ(engine::hitPointStep(201, -big), -2147483648.0f);
}

TEST_F(MainScene, AdvanceAndRetreatMoveTheEnemyHitPoints) {
    Qwerty& q = save();
    q.userStage = 10;
    q.userEnemyHP = big_int_tamsu(5000);
    engine::stepStage(true);
    EXPECT_EQ(q.userStage, 11);
    EXPECT_EQ(q.userEnemyHP.storedInt, 5106);
    engine::stepStage(false);  // the step of the stage left: back exactly
    EXPECT_EQ(q.userStage, 10);
    EXPECT_EQ(q.userEnemyHP.storedInt, 5000);

    q.userStage = 200;
    engine::stepStage(true);
    EXPECT_EQ(q.userEnemyHP.storedInt, 5000 + 15575);
}

TEST_F(MainScene, NoStepBelowStageTwoAndARetreatThereStillSaves) {
    Qwerty& q = save();
    q.userStage = 0;
    q.userEnemyHP = big_int_tamsu(10);
    engine::stepStage(true);
    EXPECT_EQ(q.userStage, 1);
    EXPECT_EQ(q.userEnemyHP.storedInt, 10);
    engine::stepStage(true);
    EXPECT_EQ(q.userEnemyHP.storedInt, 23);
    engine::stepStage(false);
    engine::stepStage(false);
    EXPECT_EQ(q.userStage, 1);
    EXPECT_EQ(q.userEnemyHP.storedInt, 10);
    rt::Prefs::instance().commitFrame();
    Qwerty::discardCurrentForTests();
    EXPECT_EQ(Qwerty::getCurrent()->userStage, 1);
    EXPECT_EQ(Qwerty::getCurrent()->userEnemyHP.storedInt, 10);
}

TEST_F(MainScene, ThemeOfEachStage) {
    engine& c = started();
    Qwerty& q = save();
    struct Case {
        int stage, theme;
    };
    for (Case k : {Case{0, 0}, {1, 0}, {10, 0}, {11, 1}, {199, 19}, {200, 19}, {201, 0}, {411, 1}}) {
        q.userStage = k.stage;
        EXPECT_EQ(c.stageThemeIndex(), k.theme) << "stage " << k.stage;
        EXPECT_EQ(c.getStageBgPath(), strings::backgroundPaths[static_cast<size_t>(k.theme)]);
        EXPECT_EQ(c.getStageFloorPath(), strings::floorPaths[static_cast<size_t>(k.theme)]);
    }
    q.userStage = 401;
    c.splitStage();
    EXPECT_EQ(c.stageInCycle, 1);
    EXPECT_EQ(c.stageCycle, 2);
}

TEST_F(MainScene, GoWigglesAndShowingItPutsItBack) {
    engine& c = started();
    c.showGoButton();
    rt::Vec3 home = SceneTools::layoutToWorld(257, 153, 10);
    EXPECT_NEAR(c.buttonGo->transform().position().x, home.x, 1e-6);
    frame(150);
    EXPECT_NEAR(c.buttonGo->transform().position().x, home.x - 1.0f / 1800, 2e-5);
    c.showGoButton();
    EXPECT_NEAR(c.buttonGo->transform().position().x, home.x, 1e-6);
    EXPECT_EQ(c.goWiggleFrames, 0);
}

TEST_F(MainScene, GoStartsTheNextStageAndHidesItself) {
    save().userStage = 3;
    engine& c = started();
    c.onButton(std::string(ui::buttonGo));
    EXPECT_EQ(save().userStage, 4);
    EXPECT_FALSE(c.buttonGo->activeSelf());
    EXPECT_TRUE(c.isGameStarted);
    EXPECT_EQ(c.txtStage->text, std::string(ui::stagePrefix) + "4");
}

TEST_F(MainScene, GoDuringAChallengeRaisesOnlyItsStage) {
    save().userStage = 30;
    engine& c = started();
    double hp = save().userEnemyHP.storedInt;
    c._gameChallengeActive = std::string(ui::challengeKey1);
    c._gameChallengeStage = 2;
    c.startNextStage();
    EXPECT_EQ(c._gameChallengeStage, 3);
    EXPECT_EQ(save().userStage, 30);
    EXPECT_EQ(save().userEnemyHP.storedInt, hp);
}

// The scenery slides: the old one out to the left and away, the new one in from the right.
TEST_F(MainScene, BandStartsSlideTheirThemeIn) {
    struct Case {
        int stageBefore, theme;
    };
    for (Case k : {Case{10, 1}, {20, 2}, {200, 0}}) {
        save().userStage = k.stageBefore;
        engine& c = started();
        rt::Object* oldBg = c.stage_bg.get();
        c.startNextStage();
        ASSERT_NE(c.stage_bg.get(), oldBg);
        EXPECT_EQ(c.spawnCountdown, 300);
        auto* r = c.stage_bg->getComponent<rt::SpriteRenderer>();
        ASSERT_TRUE(r && r->sprite);
        EXPECT_EQ(r->sortingLayer, "Background");
        EXPECT_NE(c.stage_bg->transform().localPosition().x, 0);
        frame(125);
        EXPECT_NEAR(c.stage_bg->transform().localPosition().x, 0, 1e-4);
        EXPECT_NEAR(c.stage_floor->transform().localPosition().x, 0, 1e-4);
        EXPECT_EQ(find(ui::stageBackground), c.stage_bg.get());  // the old one is gone
        EXPECT_EQ(c.getStageBgPath(), strings::backgroundPaths[static_cast<size_t>(k.theme)]);
        // the first enemy waits for the scenery
        EXPECT_EQ(c.countEnemies, 0);
        frame(180);
        EXPECT_EQ(c.countEnemies, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(MainScene, ASaveOpensOnTheSceneryOfItsStage) {
    save().userStage = 25;
    engine& c = started();
    auto* bg = c.stage_bg->getComponent<rt::SpriteRenderer>();
    auto* floor = c.stage_floor->getComponent<rt::SpriteRenderer>();
    ASSERT_TRUE(bg && bg->sprite && floor && floor->sprite);
    EXPECT_EQ(bg->sprite->name, SceneTools::loadSprite(strings::backgroundPaths[2])->name);
    EXPECT_EQ(floor->sprite->name, SceneTools::loadSprite(strings::floorPaths[2])->name);
    EXPECT_NE(bg->sprite->name, SceneTools::loadSprite(strings::backgroundPaths[0])->name);
}

TEST_F(MainScene, NoThemeChangeInsideABand) {
    save().userStage = 11;
    engine& c = started();
    rt::Object* bg = c.stage_bg.get();
    c.startNextStage();
    EXPECT_EQ(c.stage_bg.get(), bg);
    EXPECT_EQ(c.spawnCountdown, 0);
}

// A pause in the middle of the run-in freezes the flat move (play time) but not the
// engine clock: the heroes must still come home.
TEST_F(MainScene, APauseDuringTheRunInLeavesNoHeroOffScreen) {
    save().userStage = 20;
    engine& c = started();
    struct Home {
        unit_hero* hero;
        rt::Vec3 at;
    };
    std::vector<Home> homes;
    for (const auto& ref : save().userHeroes)
        if (unit_hero* h = ref.get(); h && h->isUnlocked) homes.push_back({h, h->object()->transform().position()});
    ASSERT_FALSE(homes.empty());
    c.startNextStage();
    frame(60);
    c.isPaused = true;
    frame(200);
    c.isPaused = false;
    frame(320);
    for (const Home& h : homes) {
        rt::Vec3 p = h.hero->object()->transform().position();
        EXPECT_NEAR(p.x, h.at.x, 0.011) << h.hero->nama;
        EXPECT_NEAR(p.y, h.at.y, 0.011) << h.hero->nama;
    }
    EXPECT_TRUE(c.runInReturns.empty());
}

TEST_F(MainScene, BossBarFollowsTheBossesHitPoints) {
    save().userStage = 9;
    engine& c = started();
    c.startNextStage();
    ASSERT_TRUE(c.isBossStage);
    rt::Ref<rt::Object> banner(c.canvas_popup->findChild("BossBanner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->findChild("Text")->getComponent<rt::TextLabel>()->text, "BOSS INCOMING");
    rt::Object* fill = c.bossHPBar->findChild(ui::bossBarFill);
    c.refreshBossHpBar();
    EXPECT_EQ(fill->transform().localScale().x, 0);  // no boss on the field yet: not a number
    unit_enemy* a = c.spawnEnemy(unit_enemy::enemy_ZombieTank);
    unit_enemy* b = c.spawnEnemy(unit_enemy::enemy_ZombieTank);
    for (unit_enemy* boss : {a, b}) {
        boss->isBoss = true;
        boss->maxHP = big_int_tamsu(1000);
    }
    a->currentHP = big_int_tamsu(1000);
    b->currentHP = big_int_tamsu(500);
    // A plain enemy on the field counts for nothing.
    unit_enemy* plain = c.spawnEnemy(unit_enemy::enemy_ZombieNormal);
    plain->maxHP = big_int_tamsu(100000);
    plain->currentHP = big_int_tamsu(100);
    c.refreshBossHpBar();
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.75f);
    EXPECT_EQ(fill->transform().localScale().z, 2);
    EXPECT_EQ(c.bossHPBar->findChild(ui::bossBarText)->getComponent<rt::TextLabel>()->text,
              big_int_tamsu(1500).toDisplayText());
    EXPECT_EQ(c.bossHPBar->findChild(ui::bossBarTextShadow)->getComponent<rt::TextLabel>()->text,
              big_int_tamsu(1500).toDisplayText());
    // Off a boss stage the bar is left as it stands.
    c.isBossStage = false;
    a->currentHP = big_int_tamsu(100);
    c.refreshBossHpBar();
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.75f);
    c.isBossStage = true;
    a->currentHP = big_int_tamsu(1000);
    // slides in from above
    frame(200);
    EXPECT_NEAR(c.bossHPBar->transform().position().y, 1.079698f, 0.011);
    EXPECT_NEAR(c.blackRemain->transform().position().x, c.blackRemainBaseX - 1.35f, 0.015);
    EXPECT_NEAR(c.txtEnemiesLeft->object()->transform().position().x, c.txtEnemiesLeftBaseX - 1.35f, 0.015);
    // The whole banner is off the screen (its right edge left of the screen's left edge).
    if (auto* r = c.blackRemain->getComponent<rt::SpriteRenderer>()) {
        rt::Rect b;
        ASSERT_TRUE(r->worldBounds(b));
        EXPECT_LT(b.x + b.w, -1.4225f * 540 / 960);
    }
    // The banner has shrunk to its size, holds 4 s, fades in 1 s (its text with it) and goes.
    ASSERT_TRUE(banner);
    EXPECT_FLOAT_EQ(banner->transform().localScale().x, 1);
    frame(60);
    ASSERT_TRUE(banner);
    float alpha = banner->getComponent<rt::SpriteRenderer>()->color.a;
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.95f);
    EXPECT_NEAR(banner->findChild("Text")->getComponent<rt::TextLabel>()->color.a, alpha, 0.05f);
    frame(45);
    EXPECT_FALSE(banner);
}

}  // namespace

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;

unit_hero* hero(std::string_view name) { return Qwerty::getCurrent()->findHero(name); }

// Claire joins when stage 5 is cleared, and runs in again each time stage 5 is cleared.
TEST_F(MainScene, ClearingStageFiveBringsClaireInEveryTime) {
    save().userStage = 4;
    engine& c = started();
    c.startNextStage();
    unit_hero* claire = hero(strings::heroNameClaire);
    ASSERT_TRUE(claire);
    EXPECT_FALSE(claire->isUnlocked);
    c.onStageCleared();
    EXPECT_TRUE(claire->isUnlocked);
    EXPECT_TRUE(claire->isRunning);
    rt::Vec3 home = claire->object()->transform().localPosition();
    frame();
    EXPECT_LT(claire->object()->transform().localPosition().x, home.x - 3);  // from the left edge
    frame(130);
    EXPECT_NEAR(claire->object()->transform().localPosition().x, home.x, 0.011);  // and in

    // Sent back by a defeat and cleared again: she runs in again (her activation does nothing).
    engine::stepStage(false);
    c.startNextStage();
    ASSERT_EQ(save().userStage, 5);
    frame(5);
    c.onStageCleared();
    EXPECT_TRUE(claire->isRunning);
    frame();
    EXPECT_LT(claire->object()->transform().localPosition().x, home.x - 3);
}

TEST_F(MainScene, ClearingStageFiveInAChallengeBringsNobody) {
    save().userStage = 5;
    engine& c = started();
    c._gameChallengeActive = std::string(ui::challengeKey1);
    c._gameChallengeStage = 0;
    c._gameChallengeMaxStage = 10;
    c.startNextStage();
    c.onStageCleared();
    EXPECT_FALSE(hero(strings::heroNameClaire)->isUnlocked);
}

TEST_F(MainScene, StageElevenBringsLeonInFromTheRightAndAgainAfterADefeat) {
    save().userStage = 10;
    engine& c = started();
    unit_hero* leon = hero(strings::heroNameLeon);
    ASSERT_TRUE(leon);
    c.startNextStage();
    EXPECT_TRUE(leon->isUnlocked);
    rt::Vec3 start = leon->object()->transform().localPosition();
    frame(125);
    rt::Vec3 home = leon->object()->transform().localPosition();
    EXPECT_NEAR(home.x, start.x - 3.2f, 0.011);
    EXPECT_FALSE(leon->isRunning);  // he slides in; the others run

    // Lost: stage 10 again, then Go: the script runs again and he slides in again.
    engine::stepStage(false);
    c.clearEnemies();
    c.startNextStage();
    ASSERT_EQ(save().userStage, 11);
    EXPECT_NEAR(leon->object()->transform().localPosition().x, home.x + 3.2f, 0.011);
}

}  // namespace
