// The progression windows driven through the real binary by taps: on a new save and on a
// save far into the game. Each window opens, works and closes; every step is a screenshot
// (written to $HOLDLINE_SHOTS when that is set, so a person can look at them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "panels/far_save.h"
#include "runtime/prefs/Prefs.h"
#include "scenario/harness.h"
#include "strings/Data.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

using scenario::Result;
using scenario::RunOptions;
namespace ui = strings::ui;
namespace pn = strings::panels;

namespace {

// A script of taps. Screenshots are taken only when $HOLDLINE_SHOTS names a folder (they
// cost time); the windows then get the frames to slide in before each picture.
struct Tour {
    std::string script;
    std::vector<std::string> shots;
    int frame = 10;
    std::string dir;
    bool pictures = false;
    explicit Tour(std::string outDir) : dir(std::move(outDir)), pictures(std::getenv("HOLDLINE_SHOTS") != nullptr) {}
    Tour& tap(std::string_view name, int wait = 3) {
        script += std::to_string(frame) + " tap " + std::string(name) + "\n";
        frame += wait;
        return *this;
    }
    Tour& press(int x, int y) {
        script += std::to_string(frame) + " press " + std::to_string(x) + " " + std::to_string(y) + "\n";
        script += std::to_string(frame + 1) + " release " + std::to_string(x) + " " + std::to_string(y) + "\n";
        frame += 3;
        return *this;
    }
    Tour& shot(const std::string& name) {
        if (!pictures) return *this;
        frame += 24;
        std::string path = dir + "/" + name + ".png";
        script += std::to_string(frame) + " screenshot " + path + "\n";
        shots.push_back(path);
        frame += 2;
        return *this;
    }
};

std::string shotDir(const scenario::TempDir& tmp, std::string_view sub) {
    const char* env = std::getenv("HOLDLINE_SHOTS");
    std::string d = env ? std::string(env) + "/" + std::string(sub) : tmp.path() + "/" + std::string(sub);
    std::filesystem::create_directories(d);
    return d;
}

const nlohmann::json& engineState(const nlohmann::json& dump) {
    static const nlohmann::json none;
    const auto* c = scenario::findObject(dump, ui::controllerObject);
    return c ? (*c)["state"]["engine"] : none;
}

bool active(const nlohmann::json& dump, std::string_view name) {
    const auto* o = scenario::findObject(dump, name);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

std::string textOf(const nlohmann::json& dump, std::string_view path) {
    const auto* o = scenario::findObject(dump, path);
    return o && o->contains("text") ? (*o)["text"].get<std::string>() : std::string();
}

std::string storedText(const std::string& dir, std::string_view key) {
    rt::Prefs store;
    store.open(dir);
    std::string v = store.getString(key);
    store.close();
    return v;
}

}  // namespace

TEST(PanelsTour, ANewSaveShowsEachTabAndWindowWithItsTrueValues) {
    scenario::TempDir tmp;
    Tour t(shotDir(tmp, "new"));
    // The card and guardian tabs are still locked: the unit, quest and store tabs show.
    t.shot("hero_tab").tap(ui::heroIconWall).shot("hero_wall").tap(ui::heroIconTed);
    t.tap(ui::buttonCrafting).shot("crafting_locked").tap(ui::buttonCostume, 125).shot("costume_locked");
    t.tap(ui::buttonPause).shot("options").tap(pn::optSfxOff).tap(pn::optBgmOff).shot("options_off");
    t.tap(pn::optBgmOn).tap(pn::optionsClose).shot("options_closed");
    RunOptions run;
    run.script = t.script;
    Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (const auto& s : t.shots) EXPECT_TRUE(std::filesystem::exists(s)) << s;
    const auto& st = engineState(r.dump);
    EXPECT_EQ(st["isPaused"], false);
    EXPECT_EQ(st["lastClickRoute"], "options");
    EXPECT_FALSE(active(r.dump, "OptionsWindow"));
    // The hero panel shows Ted's true level and cost on a new save.
    EXPECT_EQ(textOf(r.dump, "Canvas_Menu/heroInfoPanel/Name"), "Ted Harrow");
    EXPECT_EQ(textOf(r.dump, "Canvas_Menu/heroInfoPanel/Level"), "1");
    EXPECT_EQ(textOf(r.dump, "Canvas_Menu/buttonLevelUp/Cost"), "10");
    // Sound effects stayed off and music on; both saved.
    rt::Prefs store;
    store.open(r.saveDir);
    EXPECT_EQ(store.getInt(strings::keySound, -1), 0);
    EXPECT_EQ(store.getInt(strings::keyMusic, -1), 1);
    store.close();
}

Result runFar(const Tour& t, const std::string& saveDir) {
    RunOptions run;
    run.script = t.script;
    run.saveDir = saveDir;
    return scenario::runGame(run);
}

TEST(PanelsTour, ASaveFarIntoTheGameFillsTheHeroCardAndGuardianTabs) {
    scenario::TempDir tmp;
    scenario::TempDir save;
    far_save::writeTo(save.path(), 420);
    Tour t(shotDir(tmp, "far"));
    t.shot("hero_tab").tap(ui::heroIconWall).shot("hero_wall").tap(ui::heroIconLeon).shot("hero_leon");
    t.tap(ui::tabCard).shot("card_tab");
    t.tap(ui::tabGuardian).shot("guardian_tab").tap(ui::buttonSummonGuardian).shot("guardian_pick");
    t.tap(pn::guardianCandidate1).shot("guardian_pick_1").tap(pn::guardianConfirm).shot("guardian_after");
    t.tap(ui::tabUnit, 4);
    Result r = runFar(t, save.path());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (const auto& s : t.shots) EXPECT_TRUE(std::filesystem::exists(s)) << s;
    EXPECT_FALSE(active(r.dump, "GuardianPick"));
    EXPECT_EQ(engineState(r.dump)["lastActiveToggle"], ui::tabUnit);
    // Leon is shown; the guardian list gained the summoned one (26 rows), the card list holds 20.
    EXPECT_EQ(textOf(r.dump, "Canvas_Menu/heroInfoPanel/Name"), "Leon Castell");
    for (int slot = 0; slot < 20; ++slot) EXPECT_NE(scenario::findObject(r.dump, "card_" + std::to_string(slot)), nullptr);
    EXPECT_NE(scenario::findObject(r.dump, "guardian_25"), nullptr);
}

TEST(PanelsTour, ASaveFarIntoTheGameCraftsDressesAndPauses) {
    scenario::TempDir tmp;
    scenario::TempDir save;
    far_save::writeTo(save.path(), 420);
    Tour t(shotDir(tmp, "far2"));
    // The second entry of the crafting grid (its names match the hero grid's, so by place).
    t.tap(ui::buttonCrafting).shot("crafting").tap(pn::craftingClose).shot("crafting_closed");
    t.tap(ui::buttonCrafting).press(130, 348).shot("crafting_1");
    t.tap(pn::craftingCraft).shot("crafted");
    t.tap(ui::buttonCostume).shot("costume_ted").tap(pn::costumeTabClaire).shot("costume_claire");
    t.tap("costume_costume_Claire_3").shot("costume_claire_3").tap(pn::costumeClose).shot("costume_closed");
    t.tap(ui::buttonPause).shot("options").tap(pn::optionsResume, 4).shot("resumed");
    Result r = runFar(t, save.path());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (const auto& s : t.shots) EXPECT_TRUE(std::filesystem::exists(s)) << s;
    EXPECT_EQ(engineState(r.dump)["isPaused"], false);
    for (auto w : {"CraftingWindow", "CostumeWindow", "OptionsWindow"}) EXPECT_FALSE(active(r.dump, w)) << w;
    // The terra rifle (the second entry) was crafted into the first free slot, and Claire wears the robe.
    EXPECT_NE(storedText(save.path(), strings::keyWeapons).find(",49,0,0"), std::string::npos);
    EXPECT_EQ(storedText(save.path(), strings::numberedKey(strings::prefixHeroImages, 2)), "Claire_c3");
}
