/*
 * Starts the main scene and checks what its controller has set up: canvases, buttons, labels,
 * tabs, the single-instance rule and the music. A test that needs a particular save writes it
 * through save() and then calls started(), because the controller takes its stage, gold, tabs and
 * music option from the save while it starts. Values set after started() would not be seen by
 * these checks. Tests that need several starts in one body rebuild the fixture with TearDown and
 * SetUp between them. The music draw is also tested without a scene, through
 * engine::drawMusicIndex.
 */
#include "fixture.h"
#include "runtime/app/App.h"
#include "runtime/audio/AudioSource.h"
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

// Compares component by component with a tolerance of 1e-5, because world positions pass through
// the scaling of the parent canvas and pick up rounding that an exact comparison would reject.
void expectNear(rt::Vec3 a, rt::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST_F(MainScene, ANewGameStandsWithTheUnitTabOpenAndGoWaiting) {
    engine& c = started();
    EXPECT_EQ(engine::getInstance(), &c);
    EXPECT_FALSE(c.isPaused);
    EXPECT_FALSE(c.isGameStarted);

    // The layout has separate factors for width and height. The three canvases take both, while z
    // must stay 1 so that depths are not scaled.
    rt::Vec2 k = SceneTools::layoutFactors();
    for (auto* canvas : {c.canvas_menu.get(), c.canvas_popup.get(), c.canvas_world.get()}) {
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->transform().localScale(), rt::Vec3(k.x, k.y, 1));
    }
    ASSERT_TRUE(c.engine_camera);
    EXPECT_EQ(c.engine_camera->name(), ui::cameraObject);

    ASSERT_TRUE(c.buttonPause);
    ASSERT_TRUE(c.buttonGo);
    EXPECT_EQ(c.buttonPause->name(), ui::buttonPause);
    EXPECT_EQ(c.buttonGo->parent(), c.canvas_menu.get());
    expectNear(c.buttonPause->transform().position(), SceneTools::layoutToWorld(298, 80, 10));
    expectNear(c.buttonGo->transform().position(), SceneTools::layoutToWorld(257, 153, 10));
    EXPECT_EQ(c.buttonGo->getComponent<rt::SpriteRenderer>()->sortingLayer, ui::uiLayer);
    EXPECT_TRUE(c.buttonGo->getComponent<TouchButton>()->buttonEnabled);

    ASSERT_TRUE(c.bossHPBar);
    EXPECT_EQ(c.bossHPBar->parent(), c.canvas_menu.get());
    EXPECT_EQ(c.bossHPBar->transform().localPosition(), rt::Vec3(0, 3.121f, 40));
    EXPECT_NE(c.bossHPBar->getComponent<TouchButton>(), nullptr);
    EXPECT_GT(c.bossHPBar->transform().position().y, 1.4225f);  // parked above the screen

    ASSERT_TRUE(c.txtStage);
    EXPECT_EQ(c.txtStage->text, "STAGE 0");
    EXPECT_EQ(c.txtEnemiesLeft->text, ui::enemiesLeft(0));
    EXPECT_EQ(c.txtGold->text, save().userGold.toDisplayText());
    EXPECT_EQ(c.txtDiamond->text, save().userDiamond.toDisplayText());
    // The stored base values are world x positions, not local ones, and must equal where the two
    // objects stand at the start.
    EXPECT_FLOAT_EQ(c.blackRemainBaseX, c.blackRemain->transform().position().x);
    EXPECT_FLOAT_EQ(c.txtEnemiesLeftBaseX, c.txtEnemiesLeft->object()->transform().position().x);

    // Card and guardian features are closed in a new game.
    EXPECT_TRUE(c.toggleUnit->activeSelf());
    EXPECT_FALSE(c.toggleCard->activeSelf());
    EXPECT_FALSE(c.toggleGuardian->activeSelf());
    EXPECT_TRUE(c.toggleQuest->activeSelf());
    EXPECT_TRUE(c.toggleStore->activeSelf());
    EXPECT_TRUE(c.heroInfoPanel->activeSelf());
    EXPECT_TRUE(c.buttonLevelUp->activeSelf());
    EXPECT_TRUE(c.scrollViewWeapon->activeSelf());
    EXPECT_FALSE(c.scrollViewCard->activeSelf());
    EXPECT_FALSE(c.scrollViewStore->activeSelf());
    EXPECT_EQ(save().last_activeToggle, ui::tabUnit);
}

TEST_F(MainScene, ASavedGameOpensItsFeaturesStageAndLastTab) {
    Qwerty& q = save();
    q.userStage = 12;
    q.userGold.setFromText("12345");
    // The value reads the other way round from the name: 1 opens the guardian tab, as the
    // toggleGuardian check below shows.
    q.userEvent[Qwerty::event_guardianLocked] = 1;
    q.userCardList[0] = Qwerty::cards_inspire;
    q.userCardNumber[0] = 1;
    q.last_activeToggle = std::string(ui::tabStore);
    q.saveAll();
    // The order matters: the values are saved, then committed, and only then is the object in
    // memory dropped, so that started() has to load stage 12 and the gold from the store. q refers
    // to the dropped object and is not used past that call.
    rt::Prefs::instance().commitFrame();
    Qwerty::discardCurrentForTests();  // the next start reads the store

    engine& c = started();
    EXPECT_EQ(c.txtStage->text, "STAGE 12");
    EXPECT_EQ(c.txtGold->text, big_int_tamsu::fromText("12345").toDisplayText());
    EXPECT_TRUE(c.toggleCard->activeSelf());
    EXPECT_TRUE(c.toggleGuardian->activeSelf());
    EXPECT_TRUE(c.scrollViewStore->activeSelf());
    EXPECT_FALSE(c.heroInfoPanel->activeSelf());
}

// One row of a small truth table: the card tab shows when cardLocked is 1 or when the first slot
// holds a card, and stays hidden only when neither is true.
struct CardTabCase {
    int cardLocked;
    Qwerty::Cards firstSlot;
    bool visible;
};
class CardTab : public MainScene, public ::testing::WithParamInterface<CardTabCase> {};

TEST_P(CardTab, ShowsWhenTheFeatureIsOpenOrACardIsHeld) {
    save().userEvent[Qwerty::event_cardLocked] = GetParam().cardLocked;
    save().userCardList[0] = GetParam().firstSlot;
    engine& c = started();
    EXPECT_EQ(c.toggleCard->activeSelf(), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardTab,
                         ::testing::Values(CardTabCase{0, Qwerty::cards_none, false},
                                           CardTabCase{0, Qwerty::cards_inspire, true},
                                           CardTabCase{1, Qwerty::cards_none, true}));

TEST_F(MainScene, ASecondControllerRemovesItself) {
    engine& c = started();
    rt::Ref<rt::Object> second = scene->instantiate(
        nlohmann::json{{"name", "AnotherController"}, {"components", {{{"type", "engine"}}}}});
    // The extra controller needs a frame to find the first one and remove itself. The Ref then
    // tests false, while the first controller and its Go button must be left standing.
    frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(engine::getInstance(), &c);
    EXPECT_FALSE(c.buttonGo->isBeingDestroyed());
}

// Checks both sides of each border: 0 to 33 gives clip 0, 34 to 66 clip 1 and 67 to 99 clip 2, so
// out of 100 values the first clip gets 34 and the others 33 each.
TEST(MusicDraw, TheBordersOfTheThreeClips) {
    struct Case {
        int r, clip;
    };
    for (Case k : {Case{0, 0}, Case{33, 0}, Case{34, 1}, Case{66, 1}, Case{67, 2}, Case{99, 2}})
        EXPECT_EQ(engine::drawMusicIndex(k.r), k.clip) << "r = " << k.r;
}

TEST_F(MainScene, MusicPlaysAlwaysAndTheOptionOnlyMutesIt) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The framework has already called SetUp for this body and will call TearDown after it, so
        // the pair runs in this order to stay balanced. The option is set afterwards, on the fresh
        // save.
        TearDown();
        SetUp();
        save().opt_bgm = on;
        engine& c = started();
        ASSERT_TRUE(c.bgmSource);
        EXPECT_TRUE(c.bgmSource->loop);
        // Switching the music off gives volume 0, not a stopped source: the clip is still chosen
        // and isPlaying stays true.
        EXPECT_FLOAT_EQ(c.bgmSource->volume, on ? 0.2f : 0.f);
        ASSERT_GE(c.musicIndex, 0);
        ASSERT_TRUE(c.bgmSource->clip);
        EXPECT_TRUE(c.bgmSource->isPlaying());
    }
}

TEST_F(MainScene, TheDrawnMusicFollowsTheRandomSource) {
    // The same seed draws the same clip; over many seeds all three clips occur.
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        // Seeded directly before started(), so that nothing drawn during SetUp shifts the result.
        // The seeds are fixed, which makes the twelve draws the same on every run.
        rt::Random::seed(seed);
        seen.insert(started().musicIndex);
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
