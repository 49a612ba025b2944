// The main screen driven through the real binary: a new save, tab taps with the stored last
// tab, and a gold amount written into the store before start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/big_int_tamsu.h"
#include "runtime/prefs/Prefs.h"
#include "scenario/harness.h"
#include "strings/Data.h"
#include "strings/Ui.h"

using scenario::Result;
using scenario::RunOptions;
namespace ui = strings::ui;

namespace {

// Gives the controller's engine state, or null when the object or its state is absent. The pointer
// leads into the dump, so it is good only while the Result that holds the dump lives.
const nlohmann::json* controllerState(const nlohmann::json& dump) {
    const auto* c = scenario::findObject(dump, ui::controllerObject);
    if (!c || !c->contains("state")) return nullptr;
    return &(*c)["state"]["engine"];
}

// Reads the object's own flag, not activeInHierarchy. An object absent from the dump counts as
// inactive, so false does not tell hidden from absent.
bool activeSelf(const nlohmann::json& dump, std::string_view name) {
    const auto* o = scenario::findObject(dump, name);
    return o && (*o)["activeSelf"].get<bool>();
}

// Reads through a store of its own, opened after the game has run, so the value comes from what
// the run left in the folder and not from the dump.
std::string storedString(const std::string& saveDir, std::string_view key) {
    rt::Prefs store;
    store.open(saveDir);
    std::string v = store.getString(key);
    store.close();
    return v;
}

}  // namespace

TEST(MainScreen, ANewSaveShowsTheMainScreen) {
    RunOptions run;
    run.frames = 120;
    run.screenshot = true;
    Result r = scenario::runGame(run);
    // The asserts end the test here on a failed run, as the checks below read the dump.
    ASSERT_EQ(r.status, 0) << r.stderrText;
    ASSERT_TRUE(r.dump.is_object());
    const auto* stage = scenario::findObject(r.dump, ui::stageLabel);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ((*stage)["text"], "STAGE 0");
    for (auto name : {ui::buttonGo, ui::buttonPause, ui::tabUnit, ui::tabQuest, ui::tabStore, ui::heroInfoPanel})
        EXPECT_TRUE(activeSelf(r.dump, name)) << name;
    EXPECT_FALSE(activeSelf(r.dump, ui::tabCard));
    const auto* state = controllerState(r.dump);
    ASSERT_NE(state, nullptr);
    // Equals run.frames: with no script, nothing ends the run early.
    EXPECT_EQ((*state)["frameCount"], 120);
    EXPECT_EQ((*state)["lastActiveToggle"], ui::tabUnit);
    EXPECT_TRUE(std::filesystem::exists(r.screenshotPath));
}

TEST(MainScreen, TappingTheVisibleTabsSwitchesPanelsAndTheStoreFollows) {
    // One folder serves all the runs, so each step starts from the tab that the step before
    // stored.
    scenario::TempDir save;
    struct Step {
        std::string_view tab, panel;
    };
    // The unit tab comes last because a new save already starts on it; after the store tab,
    // tapping it is a real change.
    const Step steps[] = {{ui::tabQuest, ""}, {ui::tabStore, ui::scrollViewStore}, {ui::tabUnit, ui::heroInfoPanel}};
    for (const auto& s : steps) {
        RunOptions run;
        run.frames = 12;
        run.saveDir = save.path();
        run.script = "5 tap " + std::string(s.tab) + "\n";
        Result r = scenario::runGame(run);
        ASSERT_EQ(r.status, 0) << r.stderrText;
        const auto* state = controllerState(r.dump);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ((*state)["lastActiveToggle"], s.tab);
        EXPECT_EQ((*state)["lastClickRoute"], "main");
        // Both panels are checked at each step: after the store tap, scrollViewStore must be
        // active and heroInfoPanel must not.
        for (auto panel : {ui::scrollViewStore, ui::heroInfoPanel})
            EXPECT_EQ(activeSelf(r.dump, panel), panel == s.panel) << s.tab << " " << panel;
        EXPECT_EQ(storedString(save.path(), strings::keyLastTab), s.tab);
    }
    // The next start opens the tab last tapped.
    RunOptions again;
    // No script here, so the open tab comes from start-up alone.
    again.frames = 3;
    again.saveDir = save.path();
    Result r = scenario::runGame(again);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ((*controllerState(r.dump))["lastActiveToggle"], ui::tabUnit);
    EXPECT_TRUE(activeSelf(r.dump, ui::heroInfoPanel));
}

TEST(MainScreen, GoldWrittenIntoTheStoreShowsInTheGoldCounter) {
    scenario::TempDir save;
    RunOptions first;
    first.frames = 2;
    first.saveDir = save.path();
    // Lets the game set up the save first; the gold is then written between the two runs, and the
    // store is closed before the second one starts.
    ASSERT_EQ(scenario::runGame(first).status, 0);
    {
        rt::Prefs store;
        store.open(save.path());
        store.setString(strings::keyGold, "123456789");
        store.close();
    }
    RunOptions second = first;
    Result r = scenario::runGame(second);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto* gold = scenario::findObject(
        r.dump, std::string(ui::canvasMenu) + "/" + std::string(ui::goldCounter) + "/" + std::string(ui::counterText));
    ASSERT_NE(gold, nullptr);
    // The expected text comes from the number type itself, so the test does not fix the display
    // format.
    EXPECT_EQ((*gold)["text"], big_int_tamsu::fromText("123456789").toDisplayText());
    // Rules out a match in which both sides came out as 0.
    EXPECT_NE((*gold)["text"], "0");
}

TEST(MainScreen, TheBackKeyQuitsAndKeepsTheSave) {
    scenario::TempDir save;
    RunOptions run;
    run.frames = 100;
    run.saveDir = save.path();
    // The key follows the tap by one frame, so the new tab must reach the store even on a quick
    // quit.
    run.script = "3 tap " + std::string(ui::tabStore) + "\n4 key back\n";
    Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_LT(r.dump["frame"].get<int>(), 10);  // quit long before the frame limit
    EXPECT_EQ(storedString(save.path(), strings::keyLastTab), ui::tabStore);
}
