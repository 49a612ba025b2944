/*
 * Drives the running main scene through the engine's entry points and reads the outcome from its
 * public fields, the save, the stored preferences and the audio counters. State that start-up must
 * see goes into save() before started(); flags, timers and gold that a click or frame acts on are
 * set afterwards. Clicks go mostly through onButton with an object name, and time passes through
 * frame(). The table-driven suites run one body over rows of input and expected result.
 */
#include "fixture.h"
#include "runtime/app/App.h"
#include "runtime/audio/Audio.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "battle/unit_hero.h"
#include "data/ResourceManager.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;

// ---- tabs -------------------------------------------------------------------------------------

struct TabCase {
    std::string_view name;
    std::vector<std::string_view> open;  // panel objects that end up active
};

class Tabs : public MainScene, public ::testing::WithParamInterface<TabCase> {};

// A row lists just the panels that must be open; the loop demands that the rest of the eight are
// closed, so an empty list means all eight closed.
TEST_P(Tabs, SwitchingShowsOnlyThatTabsPanelsAndStoresTheName) {
    // The value 1 goes with a usable tab here: the card and guardian rows expect their panels to
    // open.
    save().userEvent[Qwerty::event_cardLocked] = 1;
    save().userEvent[Qwerty::event_guardianLocked] = 1;
    engine& c = started();
    c.switchTab(std::string(GetParam().name));
    const std::vector<std::string_view> all = {ui::heroInfoPanel, ui::buttonLevelUp, ui::scrollViewWeapon,
                                               ui::scrollViewCard, ui::scrollViewGuardian, ui::tokenDisplay,
                                               ui::summonCostDisplay, ui::scrollViewStore};
    for (auto name : all) {
        bool expected = std::find(GetParam().open.begin(), GetParam().open.end(), name) != GetParam().open.end();
        EXPECT_EQ(findAny(name)->activeSelf(), expected) << name;
    }
    // The name is kept twice, in the save object and in the preferences, and both must follow the
    // switch, even for a name that opens nothing.
    EXPECT_EQ(save().last_activeToggle, GetParam().name);
    EXPECT_EQ(rt::Prefs::instance().getString(strings::keyLastTab), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Tabs,
    ::testing::Values(TabCase{ui::tabUnit, {ui::heroInfoPanel, ui::buttonLevelUp, ui::scrollViewWeapon}},
                      TabCase{ui::tabCard, {ui::scrollViewCard}},
                      TabCase{ui::tabGuardian, {ui::scrollViewGuardian, ui::tokenDisplay, ui::summonCostDisplay}},
                      TabCase{ui::tabQuest, {}}, TabCase{ui::tabStore, {ui::scrollViewStore}},
                      TabCase{ui::tabNone, {}}, TabCase{"somethingElse", {}}));

TEST_F(MainScene, AnUnknownSavedTabLeavesEveryPanelClosed) {
    // Written before started(), so it is start-up that meets the unknown name. It must neither
    // open a panel nor be replaced by a default.
    save().last_activeToggle = "retiredTab";
    engine& c = started();
    for (auto* p : {c.heroInfoPanel.get(), c.scrollViewWeapon.get(), c.scrollViewCard.get(), c.scrollViewStore.get(),
                    c.scrollViewGuardian.get()})
        EXPECT_FALSE(p->activeSelf()) << p->name();
    EXPECT_EQ(save().last_activeToggle, "retiredTab");
}

TEST_F(MainScene, TheOpenTabWearsTheOnSprite) {
    engine& c = started();
    c.resourceManager->spriteList_Menu.clear();  // nothing to find: every tab ends with no sprite
    auto on = rt::Sprite::create(nullptr, {}, {0.5f, 0.5f}, 100, "tab_quest_on");
    auto off = rt::Sprite::create(nullptr, {}, {0.5f, 0.5f}, 100, "tab_unit_off");
    // Just the quest tab's on picture and the unit tab's off picture exist, so a tab that asks for
    // the opposite state cannot end up with the expected one.
    c.resourceManager->spriteList_Menu = {on, off};
    c.switchTab(std::string(ui::tabQuest));
    EXPECT_EQ(c.toggleQuest->getComponent<rt::SpriteRenderer>()->sprite, on);
    EXPECT_EQ(c.toggleUnit->getComponent<rt::SpriteRenderer>()->sprite, off);
}

// ---- click dispatch -----------------------------------------------------------------------

struct RouteCase {
    // Pointers to members let a row name flags before any engine exists; the test applies them to
    // the one it started.
    std::vector<bool engine::*> open;
    std::string route;
};
class Routes : public MainScene, public ::testing::WithParamInterface<RouteCase> {};

// The flags are set before the click, so their order within a row has no effect. Clicking the
// store tab is the probe: if no window takes the click the store panel opens, otherwise it stays
// closed.
TEST_P(Routes, TheFirstOpenWindowInTableOrderTakesTheClick) {
    engine& c = started();
    for (auto flag : GetParam().open) c.*flag = true;
    c.onButton(std::string(ui::tabStore));
    EXPECT_EQ(c.lastClickRoute, GetParam().route);
    // A window that takes the click keeps the tab as it was.
    EXPECT_EQ(c.scrollViewStore->activeSelf(), GetParam().route == "main");
}

// Rows with two flags pin down which window wins. Together they give rebirth before reward, reward
// before achievement, achievement before the guardian pick, and costume and challenge each before
// rebirth. Crafting and options are compared with the guardian pick alone.
INSTANTIATE_TEST_SUITE_P(
    Flags, Routes,
    ::testing::Values(RouteCase{{}, "main"},
                      RouteCase{{&engine::isGuardianPickOpen, &engine::isCraftingPanelOpen}, "crafting"},
                      RouteCase{{&engine::isGuardianPickOpen, &engine::isOptionsOpen}, "options"},
                      RouteCase{{&engine::isRebirthPanelOpen, &engine::isCostumePanelOpen}, "costume"},
                      RouteCase{{&engine::isRebirthPanelOpen, &engine::isChallengePanelOpen}, "challenge"},
                      RouteCase{{&engine::isRewardPopupOpen, &engine::isRebirthPanelOpen}, "rebirth"},
                      RouteCase{{&engine::isAchievementPanelOpen, &engine::isRewardPopupOpen}, "reward"},
                      RouteCase{{&engine::isGuardianPickOpen, &engine::isAchievementPanelOpen}, "achievement"},
                      RouteCase{{&engine::isGuardianPickOpen}, "guardianPick"}));

TEST_F(MainScene, NamesOfNoButtonDoNothing) {
    engine& c = started();
    c.onButton("Decoration");
    EXPECT_EQ(c.lastClickRoute, "none");
    EXPECT_FALSE(c.isPaused);
}

TEST_F(MainScene, PauseButtonPauses) {
    engine& c = started();
    c.onButton(std::string(ui::buttonPause));
    EXPECT_TRUE(c.isPaused);
}

TEST_F(MainScene, ATapOnATabButtonSwitchesTabs) {
    engine& c = started();
    frame();  // the tabs' touch buttons have started
    rt::Vec3 w = c.toggleStore->transform().position();
    // world to pixel on the 540 x 960 screen (camera at the origin, half height 1.4225)
    float ppu = 960 / (2 * 1.4225f);
    // Pixel y grows downward, hence the subtraction. With ppu at about 337.4, world (0.5, -1)
    // lands near pixel (439, 817).
    rt::Vec2 px{w.x * ppu + 270, 480 - w.y * ppu};
    // Press and release fall in separate frames at the same point, so the button gets to see the
    // finger down before it goes up.
    rt::Input::pressAt(px);
    frame();
    rt::Input::releaseAt(px);
    frame();
    EXPECT_EQ(save().last_activeToggle, ui::tabStore);
    EXPECT_TRUE(c.scrollViewStore->activeSelf());
}

// ---- hero level-up ------------------------------------------------------------------------

TEST_F(MainScene, LevelUpNeedsGoldAndExactlyTheCostIsEnough) {
    engine& c = started();
    unit_hero* ted = save().findHero(strings::heroNameTed);
    ASSERT_NE(ted, nullptr);
    c.selectedHero = ted;
    big_int_tamsu cost = ted->getLevelUpCost();
    int level = ted->level;

    // One short of the price: the level stays and the refusal message opens with its full 120
    // frames, as no frame has run since the click.
    save().userGold = big_int_tamsu(cost.storedInt - 1);
    c.onButton(std::string(ui::buttonLevelUp));
    EXPECT_EQ(ted->level, level);
    EXPECT_TRUE(c.messagePopup);
    EXPECT_EQ(c.messageTimer, 120);

    // The refusal message is still up and must not block this purchase. For a cost of 10, gold 9
    // was refused and gold 10 must leave exactly 0.
    save().userGold = cost;
    c.onButton(std::string(ui::buttonLevelUp));
    EXPECT_EQ(ted->level, level + 1);
    EXPECT_EQ(save().userGold.storedInt, 0);
}

// ---- frame step and pause --------------------------------------------------------------------

TEST_F(MainScene, WhilePausedOnlyThePausedStepsRun) {
    engine& c = started();
    c.messageTimer = 50;
    c.noticeTimer = 5;
    int frames = c.frameCount;
    double play = c.playTime;
    c.isPaused = true;
    // 1 begins a pulse; ten paused frames must carry it into state 2 and enlarge the label beyond
    // its rest scale of 0.0045.
    c.txtGold_animationState = 1;
    frame(10);
    EXPECT_EQ(c.frameCount, frames);
    EXPECT_EQ(c.playTime, play);
    EXPECT_EQ(c.messageTimer, 50);
    EXPECT_EQ(c.noticeTimer, 5);
    EXPECT_EQ(c.txtGold_animationState, 2);  // the gold pulse goes on
    EXPECT_GT(c.txtGold->object()->transform().localScale().x, 0.0045f);

    // The ten paused frames are not made up: just the ten that follow count, so 50 falls to 40,
    // and the notice timer, at 5, reaches 0 halfway and stays there.
    c.isPaused = false;
    frame(10);
    EXPECT_EQ(c.frameCount, frames + 10);
    EXPECT_NEAR(c.playTime, play + 10.0 / 60, 1e-6);
    EXPECT_EQ(c.messageTimer, 40);
    EXPECT_EQ(c.noticeTimer, 0);  // stops at 0
}

TEST_F(MainScene, PlayTimeKeepsAdvancingAfterWeeksOfPlay) {
    engine& c = started();
    // At this size neighbouring float values lie 0.25 apart, so a step of 1/60 added to a float
    // would be rounded away. The check holds only if the sum is kept in double precision.
    c.playTime = 3.0e6;  // about five weeks
    frame(3);
    EXPECT_NEAR(c.playTime, 3.0e6 + 3.0 / 60, 1e-6);
}

TEST_F(MainScene, TheBackKeyQuitsAlsoWhilePausedWithAWindowOpen) {
    engine& c = started();
    c.isPaused = true;
    c.isOptionsOpen = true;
    rt::Input::pressBack();
    // One frame spelled out by hand: the clock moves, the key press is dispatched, then the scene
    // steps. The quit must be requested by the end of this one step, despite the pause and the
    // open options window.
    rt::Clock::advance(1.0 / 60);
    rt::Input::dispatch();
    scene->step();
    EXPECT_TRUE(rt::App::quitRequested());
}

// ---- HUD ------------------------------------------------------------------------------------------

TEST_F(MainScene, TheStageLabelNamesARunningChallenge) {
    engine& c = started();
    struct Case {
        std::string key;
        std::string text;
    };
    // A known key shows its title, an unknown one shows the key itself, both followed by two
    // spaces and the stage. An empty key means no challenge, and then the challenge stage of 3
    // must not appear.
    for (const Case& k : {Case{std::string(ui::challengeKey1), std::string(ui::challengeTitle1) + "  3"},
                          Case{std::string(ui::challengeKey3), std::string(ui::challengeTitle3) + "  3"},
                          Case{"mystery_night", "mystery_night  3"}, Case{"", "STAGE 0"}}) {
        c._gameChallengeActive = k.key;
        c._gameChallengeStage = 3;
        c.refreshHud();
        EXPECT_EQ(c.txtStage->text, k.text);
    }
}

TEST_F(MainScene, TheGoldPulseGrowsAndShrinksOnceAndRestartsOnNewGold) {
    engine& c = started();
    auto& tr = c.txtGold->object()->transform();
    c.txtGold_animationState = 1;
    // Frames are sorted by the state they end in: 3 counts as shrinking, anything else as growing.
    // The closing frame ends in state 0 and so falls to up.
    int up = 0, down = 0;
    // The limit of 100 makes a pulse that never ends fail the check below instead of looping
    // forever.
    for (int i = 0; i < 100 && c.txtGold_animationState != 0; ++i) {
        frame();
        (c.txtGold_animationState == 3 ? down : up) += 1;
    }
    EXPECT_EQ(c.txtGold_animationState, 0);
    EXPECT_NEAR(up, 16, 1);
    EXPECT_NEAR(down, 15, 1);
    EXPECT_FLOAT_EQ(tr.localScale().x, 0.0045f);
    for (int i = 0; i < 20; ++i) {
        // Restarting goes back to the rest scale before growing, so gold credited in 20 frames
        // running leaves the label at rest size instead of adding growth on growth.
        c.txtGold_animationState = 1;  // gold credited every frame
        frame();
        EXPECT_FLOAT_EQ(tr.localScale().x, 0.0045f);
    }
}

}  // namespace

TEST_F(MainScene, AHeldBackPickUpIsWrittenByTheFrameStepOnceTheThrottleAllows) {
    started();
    Qwerty& q = save();
    q.addInventoryItem(Qwerty::items_screw);
    q.addInventoryItem(Qwerty::items_screw);
    ASSERT_TRUE(q.inventoryPending);  // held back by the throttle, no further pick-up follows
    // Waits out the whole interval with no further pick-up, so the write has to come from the
    // frame step.
    frame(Qwerty::inventorySaveInterval);
    EXPECT_FALSE(q.inventoryPending);
    auto stored = SceneTools::parseIntList(rt::Prefs::instance().getString(strings::keyInventoryNumber));
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], 2);
}

// ---- sounds of the main-screen buttons ------------------------------------------------------

namespace {

struct SoundCase {
    std::string_view button;       // the clicked name
    // Kept apart from the clicked name because the two can differ: the achievement button sounds
    // through buttonRebirth and the go button through buttonPause.
    rt::Ref<rt::Object> engine::*through;  // whose touch button plays
    std::string_view clip;         // file stem of the clip
    float volume;
    size_t plays = 1;              // clips played in all (a summon shows its first candidate)
};

class ButtonSounds : public gtest_game::MainScene, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ButtonSounds, PlayThroughTheirObject) {
    save().userEvent[Qwerty::event_guardianLocked] = 1;
    // The windows open (no refusal message) and a summon can be paid.
    save().userEvent[Qwerty::event_craftingLocked] = 1;
    save().userEvent[Qwerty::event_costumeLocked] = 1;
    save().userToken = big_int_tamsu(5);
    save().userEvent[Qwerty::event_challengeLocked] = 1;  // a locked window shows its message
    engine& c = started();
    frame();  // every visible touch button has its audio source now
    unit_hero* ted = save().findHero(strings::heroNameTed);
    ASSERT_NE(ted, nullptr);
    c.selectedHero = ted;
    save().userGold = ted->getLevelUpCost();

    const std::vector<rt::Ref<rt::Object> engine::*> candidates = {
        &engine::toggleUnit,      &engine::toggleQuest,     &engine::toggleGuardian, &engine::buttonCrafting,
        &engine::buttonCostume,   &engine::buttonChallenge, &engine::buttonRebirth,  &engine::buttonLevelUp,
        &engine::buttonPause,     &engine::buttonGo,        &engine::buttonAchievement};
    // Null if the object is missing, has no touch button, or that button has no audio source yet.
    // The loops skip such candidates, while the object the row names must have one.
    auto sourceOf = [&](rt::Ref<rt::Object> engine::*field) -> rt::AudioSource* {
        rt::Object* o = (c.*field).get();
        auto* tb = o ? o->getComponent<TouchButton>() : nullptr;
        return tb ? tb->audioSource : nullptr;
    };
    for (auto f : candidates)
        if (auto* s = sourceOf(f)) s->volume = 0.123f;  // a mark no play leaves behind
    ASSERT_NE(sourceOf(GetParam().through), nullptr);

    // Reset after all set-up, so that just the clips of the one click below are counted.
    rt::Audio::resetCounters();
    c.onButton(std::string(GetParam().button));

    for (auto f : candidates) {
        auto* s = sourceOf(f);
        if (!s) continue;
        if (f == GetParam().through)
            EXPECT_EQ(s->volume, GetParam().volume);
        else
            EXPECT_EQ(s->volume, 0.123f) << "another object played";
    }
    auto plays = rt::Audio::recentPlays();
    // Stops here on a wrong count, as back() needs a non-empty list. With the two clips of a
    // summon, the last one is compared.
    ASSERT_EQ(plays.size(), GetParam().plays);
    EXPECT_EQ(plays.back(), GetParam().clip);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonSounds,
    ::testing::Values(SoundCase{ui::heroIconWall, &engine::toggleUnit, "select", 0.6f},
                      SoundCase{ui::questClaim1, &engine::toggleQuest, "quest_claim", 1},
                      SoundCase{ui::buttonCrafting, &engine::buttonCrafting, "click", 1},
                      SoundCase{ui::buttonCostume, &engine::buttonCostume, "click", 1},
                      SoundCase{ui::buttonChallenge, &engine::buttonChallenge, "click", 1},
                      SoundCase{ui::buttonAchievement, &engine::buttonRebirth, "click", 1},
                      SoundCase{ui::buttonRebirth, &engine::buttonRebirth, "click", 1},
                      SoundCase{ui::buttonLevelUp, &engine::buttonLevelUp, "levelup", 1},
                      SoundCase{ui::buttonSummonGuardian, &engine::toggleGuardian, "click", 1, 2},
                      SoundCase{ui::buttonPause, &engine::buttonPause, "click", 1},
                      SoundCase{ui::buttonGo, &engine::buttonPause, "click", 1},
                      SoundCase{ui::tabQuest, &engine::toggleQuest, "click", 1}));

TEST_F(MainScene, ALevelUpWithoutTheGoldPlaysOnlyTheMessageClip) {
    engine& c = started();
    frame();
    c.selectedHero = save().findHero(strings::heroNameTed);
    save().userGold = big_int_tamsu(0);
    rt::Audio::resetCounters();
    c.onButton(std::string(ui::buttonLevelUp));
    // Comparing the whole list rules out a click or level-up clip besides the message.
    EXPECT_EQ(rt::Audio::recentPlays(), std::vector<std::string>{"message"});
}

}  // namespace
