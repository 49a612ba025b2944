// The guided tutorials and the tip box.
#include <cmath>
#include <functional>

#include "game/fixture.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/TouchButton.h"
#include "strings/Panels.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

// Adds the bubble's text and a screen tap to the main scene fixture. Both work on the running
// controller, so started() has to come first.
class Tutorial : public MainScene {
protected:
    std::string bubbleText() { return e->txtTutorial->text; }
    // Presses and releases at one point before a single frame runs, so that this frame has a
    // complete tap to handle. It turns the page of a bubble that waits for no particular button.
    void tap() {
        rt::Input::pressAt({5, 5});
        rt::Input::releaseAt({5, 5});
        frame();
    }
};

TEST_F(Tutorial, TheFirstGameLeadsToGoAndEndsOnIt) {
    engine& c = started();
    EXPECT_TRUE(c.isTutorialActive);
    EXPECT_EQ(c.tutorialId, 1);
    // In this tutorial the number is one ahead of the page on show: 2 while the first text stands,
    // 3 after the tap brings the second.
    EXPECT_EQ(c.tutorialPage, 2);
    EXPECT_EQ(bubbleText(), prog::tutorialFirstGame1);
    EXPECT_FALSE(c.tutorialPointer->activeSelf());
    // The event is set as soon as the tutorial starts, not when it ends, so a tutorial broken off
    // halfway does not come back.
    EXPECT_EQ(save().userEvent[Qwerty::event_tutorial_firstGame], 1);
    tap();
    EXPECT_EQ(c.tutorialPage, 3);
    EXPECT_EQ(bubbleText(), prog::tutorialFirstGame2);
    EXPECT_TRUE(c.tutorialPointer->activeSelf());
    EXPECT_FLOAT_EQ(c.tutorialPointer->transform().localRotation(), 330);
    c.onButton(std::string(ui::buttonGo));
    EXPECT_FALSE(c.isTutorialActive);
    // isTutorialActive drops at once, but the bubble and pointer need some frames to disappear, so
    // their activeSelf is checked only after 30.
    frame(30);
    EXPECT_FALSE(c.tutorialBubble->activeSelf());
    EXPECT_FALSE(c.tutorialPointer->activeSelf());
}

// A refused start must leave the save alone: the cooldown event stays 0 although its id was passed
// in. The id -1 is no valid array index, so startTutorial has to turn it away and still return
// false.
TEST_F(Tutorial, StartReturnsFalseForADoneTutorialAndForAnEventItHasNoTutorialFor) {
    engine& c = started();
    EXPECT_FALSE(c.startTutorial(Qwerty::event_tutorial_firstGame));
    EXPECT_FALSE(c.startTutorial(Qwerty::event_watch_ads_cooldown));
    EXPECT_EQ(save().userEvent[Qwerty::event_watch_ads_cooldown], 0);
    EXPECT_FALSE(c.startTutorial(-1));
    EXPECT_FALSE(c.startTutorial(5000));
}

struct FeatureCase {
    // The tutorial's own event, which is passed to startTutorial.
    int event;
    // The event of the feature that the tutorial opens, expected to become 1 by the start alone,
    // without any click.
    int feature;
    std::string_view button;  // the tab activated or the button tinted white
};
class Features : public Tutorial, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(Features, OpenAsTheirTutorialStarts) {
    engine& c = started();
    // Looked up before the tutorial starts, when the guardian and card tabs are still inactive in
    // a new game, so the search has to find inactive objects too.
    rt::Object* b = findAny(GetParam().button);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(c.startTutorial(GetParam().event));
    EXPECT_EQ(save().userEvent[GetParam().feature], 1);
    EXPECT_TRUE(b->activeSelf());
    // The same checks run for both kinds of case: a tab shows its opening by becoming active, a
    // button by its tint, for which the red channel stands in here.
    EXPECT_FLOAT_EQ(b->getComponent<rt::SpriteRenderer>()->color.r, 1.f);
    EXPECT_TRUE(c.tutorialPointer->activeSelf());
    EXPECT_EQ(c.tutorialPage, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorials, Features,
    ::testing::Values(FeatureCase{Qwerty::event_tutorial_guardian, Qwerty::event_guardianLocked, ui::tabGuardian},
                      FeatureCase{Qwerty::event_tutorial_crafting, Qwerty::event_craftingLocked, ui::buttonCrafting},
                      FeatureCase{Qwerty::event_tutorial_cards, Qwerty::event_cardLocked, ui::tabCard},
                      FeatureCase{Qwerty::event_tutorial_challenge, Qwerty::event_challengeLocked, ui::buttonChallenge},
                      FeatureCase{Qwerty::event_tutorial_costume, Qwerty::event_costumeLocked, ui::buttonCostume}));

TEST_F(Tutorial, ThePointerShowsAgainForATutorialAfterGoEndedTheFirst) {
    engine& c = started();
    c.onButton(std::string(ui::buttonGo));  // ends tutorial 1 while its pointer is hidden
    // Five frames are fewer than the 30 that the first-game test allows for closing, so the next
    // tutorial may start while the first is still on its way out. Pointer and bubble must
    // nevertheless end up active and at full scale.
    frame(5);
    EXPECT_TRUE(c.startTutorial(Qwerty::event_tutorial_levelup));
    frame(60);
    ASSERT_TRUE(c.tutorialPointer->activeSelf());
    EXPECT_FLOAT_EQ(c.tutorialPointer->transform().localScale().x, 1.f);
    EXPECT_TRUE(c.tutorialBubble->activeSelf());
    EXPECT_FLOAT_EQ(c.tutorialBubble->transform().localScale().x, 1.f);
    c.onButton(std::string(ui::buttonLevelUp));
    EXPECT_FALSE(c.isTutorialActive);
}

// Calls advanceTutorialOnClick directly instead of onButton, so that only the page logic is tested
// and not what the buttons themselves do.
TEST_F(Tutorial, TheGuardianTutorialWaitsForTokensBeforeTheSummonStep) {
    engine& c = started();
    c.startTutorial(Qwerty::event_tutorial_guardian);
    c.advanceTutorialOnClick(std::string(ui::tabGuardian));
    EXPECT_EQ(c.tutorialPage, 4);
    c.advanceTutorialOnClick(std::string(ui::buttonSummonGuardian));
    // The press without tokens must not turn the page, or the tutorial would point at a pick
    // window that never opened. With 5 tokens the same press moves it from page 4 to 6.
    EXPECT_EQ(c.tutorialPage, 4);
    save().userToken.storedInt = 5;
    c.advanceTutorialOnClick(std::string(ui::buttonSummonGuardian));
    EXPECT_EQ(c.tutorialPage, 6);
    c.advanceTutorialOnClick(std::string(prog::guardianPickConfirm));
    EXPECT_FALSE(c.isTutorialActive);
}

// The pointer of every page lands on the button it asks for, wherever this scene puts the
// button: Go in the first game; the summon button and the pick window's confirm button (a
// window the same press opens) in the guardian tutorial.
TEST_F(Tutorial, PointersLandOnTheirButtons) {
    engine& c = started();
    // Returns the distance in the screen plane and leaves z out, since pointer and button may lie
    // at different depths. It also expects the pointer to be visible, because a hidden one could
    // match by position alone.
    auto near = [&](const rt::Object* target) {
        EXPECT_TRUE(c.tutorialPointer->activeSelf());
        rt::Vec3 p = c.tutorialPointer->transform().position(), t = target->transform().position();
        return std::hypot(p.x - t.x, p.y - t.y);
    };
    tap();
    ASSERT_EQ(c.tutorialPage, 3);
    // The pointer gets 20 frames to settle after each page change before its position is measured.
    frame(20);
    EXPECT_LT(near(c.buttonGo.get()), 0.1f);
    // Plenty of tokens, so that the summon press below passes the token check and opens the pick
    // window.
    save().userToken.storedInt = 1e6;
    ASSERT_TRUE(c.startTutorial(Qwerty::event_tutorial_guardian));
    c.onButton(std::string(ui::tabGuardian));
    ASSERT_EQ(c.tutorialPage, 4);
    frame(20);
    EXPECT_LT(near(c.buttonSummonGuardian.get()), 0.1f);
    c.onButton(std::string(ui::buttonSummonGuardian));
    ASSERT_EQ(c.tutorialPage, 6);
    frame(20);
    rt::Object* confirm = scene->find(prog::guardianPickConfirm);
    ASSERT_NE(confirm, nullptr);
    EXPECT_LT(near(confirm), 0.1f);
}

TEST_F(Tutorial, ALaterTutorialReplacesARunningOneWhoseEventStaysSet) {
    engine& c = started();
    c.startTutorial(Qwerty::event_tutorial_levelup);
    c.startTutorial(Qwerty::event_tutorial_quest_finished);
    // The later start wins, and the level-up tutorial it pushed out counts as done: its event is
    // still 1, so starting it again returns false.
    EXPECT_EQ(c.tutorialId, 10);
    EXPECT_EQ(save().userEvent[Qwerty::event_tutorial_levelup], 1);
    EXPECT_FALSE(c.startTutorial(Qwerty::event_tutorial_levelup));
    c.advanceTutorialOnClick(std::string(ui::tabQuest));
    EXPECT_FALSE(c.isTutorialActive);
}

TEST_F(Tutorial, TipsShowOneAfterAnotherThenTheBoxSlidesOut) {
    engine& c = started();
    c.queueTip("first text", "First", std::string(strings::portraitPrefix) + "Ted");
    c.queueTip("second text", "Second", std::string(strings::portraitPrefix) + "Claire");
    // Queueing only fills the list; the box appears and the first tip is shown after this call and
    // a frame.
    c.showTipBox();
    frame();
    EXPECT_EQ(c.txtTipTitle->text, "First");
    EXPECT_EQ(c.txtTipText->text, "first text");
    frame(25);
    // tipBoxSlide is 0 whenever the box is at rest, both here on the screen and at the end after
    // sliding out, which runs as 2. Only tipBox's activeSelf tells the two resting states apart.
    EXPECT_EQ(c.tipBoxSlide, 0);
    EXPECT_NEAR(c.tipBox->transform().localPosition().y, 0.384f, 0.011f);
    frame(240);
    EXPECT_EQ(c.txtTipTitle->text, "Second");
    // A long tip breaks at its spaces to fit the box.
    EXPECT_EQ(c.txtTipText->text, "second text");
    // Written straight into the third slot while the second tip is on show. The text is broken
    // into lines when its turn comes: the first line has 33 characters and "Claire," would make it
    // 41, the second has 34 and "gun." would make it 39. Each line break takes the place of a
    // space.
    c.tipTexts[2] = "Hold your fire! I'm human. Name's Claire, and I brought a submachine gun.";
    c.tipTitles[2] = "Third";
    frame(240);
    EXPECT_EQ(c.txtTipText->text, "Hold your fire! I'm human. Name's\nClaire, and I brought a submachine\ngun.");
    frame(216);  // the last tip's time runs out: the queue is cleared and the box slides out
    EXPECT_EQ(c.tipBoxSlide, 2);
    EXPECT_EQ(c.tipIndex, -1);
    frame(25);
    EXPECT_EQ(c.tipBoxSlide, 0);
    EXPECT_FALSE(c.tipBox->activeSelf());
}

TEST_F(Tutorial, AFullTipQueueDropsTheNewestAndEndsAfterItsLastEntry) {
    engine& c = started();
    for (int i = 0; i < 999; ++i) c.queueTip("tip " + std::to_string(i), "T", "");
    // Cleared so that a match below can only come from the call that follows.
    rt::Log::clear();
    c.queueTip("one too many", "T", "");
    EXPECT_TRUE(rt::Log::contains("one too many"));
    EXPECT_EQ(c.tipTexts[998], "tip 998");
    c.showTipBox();
    // Jumps to the last entry instead of waiting through 998 tips. A timer of 0 makes the next
    // frame show the entry at tipIndex.
    c.tipIndex = 998;
    c.tipTimer = 0;
    frame();
    EXPECT_EQ(c.txtTipText->text, "tip 998");
    // The second expiry must end the queue with tipIndex -1 rather than go on to index 999, one
    // past the last entry.
    c.tipTimer = 0;
    frame();
    EXPECT_EQ(c.tipIndex, -1);
    EXPECT_EQ(c.tipBoxSlide, 2);
}

// A bubble teaches the screen it points at: a window opened over that screen covers the
// bubble, its pointer and the tip box (the Go bubble under the achievements, the found-a-card
// bubble under the crafting window's CRAFT button), and they are on top again once it
// closes; the page that points into the guardian pick window shows over that window, while
// the tip box, which teaches no window, stays under it.
struct CoverCase {
    // Serves as the label in failure messages and, stripped to letters and digits, as the test's
    // name, so the labels must still differ after stripping.
    const char* what;
    // The clicks of the case, run once the Go page and the tip box are already up.
    std::function<void(engine&)> play;
    std::string_view windowPart;  // a drawn object of the window, shown or closed by now
    bool bubbleOnTop, tipOnTop;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CoverCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }
class Covered : public Tutorial, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Covered, ByTheWindowsOverTheScreenTheyTeach) {
    engine& c = started();
    // Tokens and the crafting event are set for all cases, although only the summon and crafting
    // cases depend on them, so that their buttons really open a window.
    save().userToken.storedInt = 1e6;
    save().userEvent[Qwerty::event_craftingLocked] = 1;
    c.queueTip("a tip", "Tip", "");
    c.showTipBox();
    tap();  // the Go page, with its pointer
    GetParam().play(c);
    frame(30);
    // In one case the window has been closed again, so the part may be inactive and must still be
    // found.
    rt::Object* part = findAny(GetParam().windowPart);
    ASSERT_NE(part, nullptr);
    auto* over = part->getComponent<rt::Renderer>();
    ASSERT_NE(over, nullptr);
    rt::Object* text = c.txtTutorial ? c.txtTutorial->object() : nullptr;
    for (rt::Object* o : {c.tutorialBubble.get(), text, c.tutorialPointer.get(), c.tipBox.get()}) {
        ASSERT_NE(o, nullptr);
        auto* r = o->getComponent<rt::Renderer>();
        ASSERT_NE(r, nullptr) << o->name();
        // The tip box teaches no window: any open window covers it.
        bool onTop = o == c.tipBox.get() ? GetParam().tipOnTop : GetParam().bubbleOnTop;
        // The argument order carries the meaning: true says that the window's part is drawn first,
        // which leaves the bubble, pointer or tip box on top of it.
        EXPECT_EQ(rt::Renderer::drawsBefore(*over, *r), onTop) << GetParam().what << ": " << o->name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Covered,
    ::testing::Values(
        CoverCase{"go under the achievements",
                  [](engine& c) { c.onButton(std::string(ui::buttonAchievement)); }, "Dim", false, false},
        CoverCase{"found-a-card under crafting",
                  [](engine& c) {
                      // The card tutorial replaces the Go page first, so the bubble being covered
                      // is the one that teaches the screen under the crafting window.
                      c.startTutorial(Qwerty::event_tutorial_cards);
                      c.onButton(std::string(ui::buttonCrafting));
                  },
                  strings::panels::craftingCraft, false, false},
        CoverCase{"go under the options",
                  [](engine& c) { c.onButton(std::string(ui::buttonPause)); }, strings::panels::optionsClose, false, false},
        CoverCase{"on top once the achievements close",
                  [](engine& c) {
                      c.onButton(std::string(ui::buttonAchievement));
                      c.onButton(std::string(prog::closeButton));
                  },
                  "Dim", true, true},
        CoverCase{"the pick page over the pick window",
                  [](engine& c) {
                      // The three steps bring the tutorial to the page that points into the pick
                      // window. The bubble then belongs to that window and must stay above it.
                      c.startTutorial(Qwerty::event_tutorial_guardian);
                      c.onButton(std::string(ui::tabGuardian));
                      c.onButton(std::string(ui::buttonSummonGuardian));
                  },
                  prog::guardianPickConfirm, true, false}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or hyphens in test names, so only letters and digits
        // are kept: "found-a-card under crafting" becomes "foundacardundercrafting".
        std::string n;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        return n;
    });

}  // namespace
