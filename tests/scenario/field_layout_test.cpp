// The battle field at phone, tablet and window sizes, played headless through the real binary
// and read back from its dumps and screenshots. With four shooters the enemies walk the
// lowest lanes too, and nothing of the battle shows on the dashboard below the field. The
// revive countdowns of fallen heroes stand by their bodies, clear of every fallen body and of
// each other, inside the layout. The selected (or pressed) icon in the row of hero icons keeps
// clear of its neighbours. $HOLDLINE_SHOTS names a folder to also get the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "panels/far_save.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "scenario/harness.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

using scenario::Result;
using scenario::RunOptions;
namespace ui = strings::ui;

namespace {

struct Size {
    int w, h;
};
std::string nameOf(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// A rectangle of the screenshot in pixels (y down), from a dump's [x, y, width, height].
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    float centreX() const { return x + w / 2; }
    float centreY() const { return y + h / 2; }
    bool contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};
Box boxOf(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
std::string show(const Box& b) {
    return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + ", " +
           std::to_string(b.h) + "]";
}
// Overlapping by more than half a pixel each way (the dump rounds to a tenth of a pixel).
bool overlap(const Box& a, const Box& b) {
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > 0.5f;
}
float gapBetween(const Box& a, const Box& b) {
    float dx = std::max({0.f, b.x - a.right(), a.x - b.right()});
    float dy = std::max({0.f, b.y - a.bottom(), a.y - b.bottom()});
    return std::hypot(dx, dy);
}

// The 320 x 569 layout fitted to the screen: one scale across and down, centred.
struct Fit {
    float scale, x0, y0;
    explicit Fit(Size s)
        : scale(std::min(s.w / 320.f, s.h / 569.f)), x0((s.w - 320 * scale) / 2), y0((s.h - 569 * scale) / 2) {}
    float px(float x) const { return x0 + x * scale; }
    float py(float y) const { return y0 + y * scale; }
};

const std::vector<Size> kSizes = {{540, 960}, {540, 1170}, {540, 1200}, {600, 800},
                                  {1080, 1920}, {1440, 3200}, {2000, 1000}};

std::string shotsFolder(Size s) {
    const char* env = std::getenv("HOLDLINE_SHOTS");
    if (!env) return {};
    std::string dir = std::string(env) + "/" + nameOf(s);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the game at the size with the save and script; the script's dumps are read back.
Result play(Size s, const std::string& saveDir, const std::string& script) {
    RunOptions run;
    run.saveDir = saveDir;
    run.script = script;
    run.dump = false;
    run.extraArgs = {"--size", nameOf(s)};
    return scenario::runGame(run);
}

nlohmann::json readDump(const std::string& path) {
    return nlohmann::json::parse(scenario::readFile(path), nullptr, false);
}

bool hasComponent(const nlohmann::json& o, std::string_view type) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.is_string() && c.get<std::string>() == type) return true;
    return false;
}

bool drawn(const nlohmann::json& o) { return o.value("activeInHierarchy", false) && o.contains("screenRect"); }

class FieldSizes : public ::testing::TestWithParam<Size> {};

// ---- the row of hero icons ----------------------------------------------------------------

// The hero icons at layout y 308: Ted 55, Claire 125, Smith 160, Leon 195, the Wall 265.
struct Icon {
    std::string_view name;
    float x;
};
const Icon kIcons[] = {{ui::heroIconTed, 55},
                       {ui::heroIconClaire, 125},
                       {ui::heroIconSmith, 160},
                       {ui::heroIconLeon, 195},
                       {ui::heroIconWall, 265}};

// Each icon in turn is selected by a tap, then held pressed (a pressed button grows toward
// 1.08 of its size): the selected or pressed icon and the frame on it stay clear of every other
// icon, and every icon stays where the hero tab places it.
TEST_P(FieldSizes, TheSelectedOrPressedHeroIconStaysClearOfItsNeighbours) {
    const Size s = GetParam();
    const Fit fit(s);
    scenario::TempDir save, out;
    far_save::writeTo(save.path(), 420);
    const std::string shots = shotsFolder(s);
    std::string script;
    struct Look {
        std::string path;
        std::string_view icon;
        bool held;
    };
    std::vector<Look> looks;
    int f = 10;
    for (const Icon& icon : kIcons) {
        const std::string at = std::to_string(icon.x) + " 308";
        script += std::to_string(f) + " tap " + std::string(icon.name) + "\n";
        looks.push_back({out.file(std::string(icon.name) + "_selected.json"), icon.name, false});
        script += std::to_string(f + 30) + " dump " + looks.back().path + "\n";
        script += std::to_string(f + 34) + " press " + at + "\n";
        looks.push_back({out.file(std::string(icon.name) + "_held.json"), icon.name, true});
        script += std::to_string(f + 64) + " dump " + looks.back().path + "\n";
        if (!shots.empty()) script += std::to_string(f + 64) + " screenshot " + shots + "/icons_" + std::string(icon.name) + ".png\n";
        script += std::to_string(f + 65) + " release " + at + "\n";
        f += 100;
    }
    Result r = play(s, save.path(), script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    float restWidth = 0;
    for (const Look& look : looks) {
        nlohmann::json d = readDump(look.path);
        ASSERT_TRUE(d.is_object()) << look.path;
        std::vector<std::pair<std::string_view, Box>> icons;
        for (const Icon& icon : kIcons) {
            const auto* o = scenario::findObject(d, icon.name);
            ASSERT_TRUE(o && drawn(*o)) << icon.name;
            Box b = boxOf((*o)["screenRect"]);
            EXPECT_NEAR(b.centreX(), fit.px(icon.x), 1.5f) << nameOf(s) << " " << icon.name << " " << show(b);
            EXPECT_NEAR(b.centreY(), fit.py(308), 1.5f) << nameOf(s) << " " << icon.name << " " << show(b);
            icons.emplace_back(icon.name, b);
        }
        const auto* frame = scenario::findObject(d, strings::panels::heroSelectFrame);
        ASSERT_TRUE(frame && drawn(*frame));
        const Box frameBox = boxOf((*frame)["screenRect"]);
        const Box* chosen = nullptr;
        for (const auto& [name, b] : icons)
            if (name == look.icon) chosen = &b;
        ASSERT_NE(chosen, nullptr);
        EXPECT_NEAR(frameBox.centreX(), chosen->centreX(), 1.5f) << look.path;
        for (const auto& [name, b] : icons) {
            if (name == look.icon) continue;
            EXPECT_FALSE(overlap(*chosen, b)) << nameOf(s) << (look.held ? " pressed " : " selected ") << look.icon
                                              << " " << show(*chosen) << " over " << name << " " << show(b);
            EXPECT_FALSE(overlap(frameBox, b)) << nameOf(s) << " frame on " << look.icon << " " << show(frameBox)
                                               << " over " << name << " " << show(b);
        }
        // The press still shows: held, the icon has grown toward 1.08 of its size at rest.
        if (!look.held) restWidth = chosen->w;
        else EXPECT_GT(chosen->w, restWidth * 1.06f) << look.icon << " " << restWidth;
    }
}

// ---- the lowest lanes and the dashboard ---------------------------------------------------

// A busy battle from a save far into the game, four shooters up: enemies walk the lowest
// lanes (layout y up to 228), so their feet reach below the field's bottom edge. Under the edge
// the dashboard shows its own colour alone, wherever nothing of the dashboard itself (a round
// button, a caption) is drawn on it: no enemy, drop or shot shows through.
TEST_P(FieldSizes, NothingOfTheBattleShowsOnTheDashboard) {
    const Size s = GetParam();
    const Fit fit(s);
    scenario::TempDir save, out;
    far_save::writeTo(save.path(), 420);
    const std::string shots = shotsFolder(s);
    std::string script = "10 tap " + std::string(ui::buttonGo) + "\n";
    std::vector<int> frames = {600, 900};
    for (int f : frames) {
        script += std::to_string(f) + " dump " + out.file("battle_" + std::to_string(f) + ".json") + "\n";
        script += std::to_string(f) + " screenshot " + out.file("battle_" + std::to_string(f) + ".png") + "\n";
        if (!shots.empty()) script += std::to_string(f) + " screenshot " + shots + "/battle_four_shooters_" + std::to_string(f) + ".png\n";
    }
    Result r = play(s, save.path(), script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    int behind = 0;  // pixels of the strip with an enemy behind them
    for (int f : frames) {
        nlohmann::json d = readDump(out.file("battle_" + std::to_string(f) + ".json"));
        ASSERT_TRUE(d.is_object());
        scenario::Picture pic(out.file("battle_" + std::to_string(f) + ".png"));
        ASSERT_TRUE(pic.ok());
        const auto* edge = scenario::findObject(d, "Canvas_Menu/DashboardEdge");
        ASSERT_TRUE(edge && drawn(*edge));
        const Box edgeBox = boxOf((*edge)["screenRect"]);
        std::vector<Box> enemies, covers;
        for (const auto& o : d["objects"]) {
            if (!drawn(o)) continue;
            const std::string path = o["path"].get<std::string>();
            if (hasComponent(o, "unit_enemy")) enemies.push_back(boxOf(o["screenRect"]));
            const std::string name = o["name"].get<std::string>();
            bool menu = path.rfind("Canvas_Menu/", 0) == 0 || path.rfind("Canvas_Popup/", 0) == 0;
            if (menu && name != "Dashboard" && name != "DashboardEdge" && name != "stage_bg" && name != "stage_floor") {
                Box b = boxOf(o["screenRect"]);
                covers.push_back({b.x - 1, b.y - 1, b.w + 2, b.h + 2});
            }
        }
        // The strip: 12 layout points under the edge, across the layout.
        const int y0 = static_cast<int>(std::ceil(edgeBox.bottom())) + 1;
        const int y1 = static_cast<int>(edgeBox.bottom() + 12 * fit.scale);
        const int x0 = static_cast<int>(std::ceil(fit.px(0))) + 1, x1 = static_cast<int>(fit.px(320)) - 1;
        bool first = true;
        scenario::Rgb lo{}, hi{};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float cx = x + 0.5f, cy = y + 0.5f;
                if (std::any_of(covers.begin(), covers.end(), [&](const Box& b) { return b.contains(cx, cy); })) continue;
                if (std::any_of(enemies.begin(), enemies.end(), [&](const Box& b) { return b.contains(cx, cy); }))
                    ++behind;
                scenario::Rgb c = pic.at(x, y);
                if (first) lo = hi = c;
                first = false;
                lo = {std::min(lo.r, c.r), std::min(lo.g, c.g), std::min(lo.b, c.b)};
                hi = {std::max(hi.r, c.r), std::max(hi.g, c.g), std::max(hi.b, c.b)};
            }
        ASSERT_FALSE(first) << "no bare dashboard under the edge";
        EXPECT_LE(hi.r - lo.r, 1) << nameOf(s) << " frame " << f;
        EXPECT_LE(hi.g - lo.g, 1) << nameOf(s) << " frame " << f;
        EXPECT_LE(hi.b - lo.b, 1) << nameOf(s) << " frame " << f;
    }
    EXPECT_GT(behind, 0) << "no enemy walked the lowest lanes behind the dashboard";
}

// ---- the fallen heroes' countdowns --------------------------------------------------------

// A save whose five heroes are all on the field at level 1 with their first weapons, at a
// stage whose enemies are far too strong for them: the Wall falls, then the shooters one by one.
void writeOutmatchedSave(const std::string& dir) {
    rt::Scene scene;
    scene.makeCurrent();
    rt::Prefs::instance().open(dir);
    Qwerty::discardCurrentForTests();
    Qwerty* q = Qwerty::getCurrent();
    q->userStage = 20;
    q->userEnemyHP = big_int_tamsu(100000);
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i)
        if (unit_hero* h = q->userHeroes[static_cast<size_t>(i)].get()) h->isUnlocked = true;
    q->saveAll();
    Qwerty::discardCurrentForTests();
    rt::Prefs::instance().close();
}

// A fallen hero lies across the lower half of its sprite (the art of both death poses).
Box lyingBody(const Box& sprite) { return {sprite.x, sprite.y + sprite.h / 2, sprite.w, sprite.h / 2}; }

// Several heroes down at once: each countdown is inside the layout and above the dashboard,
// covers no fallen body (its own or another's) and no other countdown, and stands by its own
// body (within 4 layout points); where the place just above its body is free, it stands there,
// centred on the body.
TEST_P(FieldSizes, FallenHeroesCountdownsStandByTheirBodiesClearOfEachOther) {
    const Size s = GetParam();
    const Fit fit(s);
    scenario::TempDir save, out;
    writeOutmatchedSave(save.path());
    const std::string shots = shotsFolder(s);
    std::string script = "10 tap " + std::string(ui::buttonGo) + "\n";
    std::vector<int> frames;
    for (int f = 620; f <= 1060; f += 40) {
        frames.push_back(f);
        script += std::to_string(f) + " dump " + out.file("fallen_" + std::to_string(f) + ".json") + "\n";
        if (!shots.empty()) script += std::to_string(f) + " screenshot " + shots + "/fallen_heroes_" + std::to_string(f) + ".png\n";
    }
    Result r = play(s, save.path(), script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    size_t most = 0;
    int alone = 0;  // countdowns whose place above the body was free
    for (int f : frames) {
        nlohmann::json d = readDump(out.file("fallen_" + std::to_string(f) + ".json"));
        ASSERT_TRUE(d.is_object());
        const auto* edge = scenario::findObject(d, "Canvas_Menu/DashboardEdge");
        ASSERT_TRUE(edge && drawn(*edge));
        const float fieldBottom = boxOf((*edge)["screenRect"]).y;
        // Fallen heroes by their key (the sprite is the hero sprite of the key, in a death pose).
        struct Fallen {
            std::string key;
            Box body;
        };
        std::vector<Fallen> fallen;
        for (const auto& o : d["objects"]) {
            if (!drawn(o) || !hasComponent(o, "unit_hero")) continue;
            const std::string sprite = o.value("sprite", "");
            if (sprite.find("_die") == std::string::npos || sprite.rfind("hero_", 0) != 0) continue;
            fallen.push_back({sprite.substr(5, sprite.find('_', 5) - 5), lyingBody(boxOf(o["screenRect"]))});
        }
        struct Label {
            std::string key;
            Box box;
        };
        std::vector<Label> labels;
        for (const auto& o : d["objects"]) {
            const std::string name = o["name"].get<std::string>();
            if (name.rfind("reviveCountdown_", 0) != 0 || !o.value("activeInHierarchy", false) || !o.contains("textRect"))
                continue;
            labels.push_back({name.substr(16), boxOf(o["textRect"])});
        }
        most = std::max(most, labels.size());
        const std::string at = nameOf(s) + " frame " + std::to_string(f) + " ";
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& l = labels[i];
            EXPECT_GE(l.box.x, fit.px(0) - 0.5f) << at << l.key << " " << show(l.box);
            EXPECT_LE(l.box.right(), fit.px(320) + 0.5f) << at << l.key << " " << show(l.box);
            EXPECT_LE(l.box.bottom(), fieldBottom + 0.5f) << at << l.key << " " << show(l.box);
            const Fallen* own = nullptr;
            for (const Fallen& b : fallen) {
                if (b.key == l.key) own = &b;
                EXPECT_FALSE(overlap(l.box, b.body))
                    << at << l.key << "'s countdown " << show(l.box) << " over " << b.key << "'s body " << show(b.body);
            }
            ASSERT_NE(own, nullptr) << at << l.key << " has a countdown but no fallen body";
            EXPECT_LE(gapBetween(l.box, own->body), 4 * fit.scale) << at << l.key << " " << show(l.box) << " far from "
                                                                   << show(own->body);
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(l.box, labels[j].box)) << at << l.key << " " << show(l.box) << " over "
                                                            << labels[j].key << " " << show(labels[j].box);
            // Where the place just above its body, centred on it, is free, the countdown is there.
            // (free with a point to spare all round).
            const float pt = fit.scale;
            const Box above{own->body.centreX() - l.box.w / 2 - pt, own->body.y - 2 * pt - l.box.h, l.box.w + 2 * pt,
                            l.box.h + 2 * pt};
            bool free = above.x >= fit.px(0);
            for (const Fallen& b : fallen) free = free && (b.key == l.key || !overlap(above, b.body));
            for (size_t j = 0; j < labels.size(); ++j) free = free && (j == i || !overlap(above, labels[j].box));
            if (free) {
                ++alone;
                EXPECT_NEAR(l.box.centreX(), own->body.centreX(), 1 * fit.scale) << at << l.key << " " << show(l.box);
                EXPECT_LE(l.box.bottom(), own->body.y + 0.5f) << at << l.key << " " << show(l.box);
                EXPECT_GE(l.box.bottom(), own->body.y - 3 * fit.scale) << at << l.key << " " << show(l.box);
            }
        }
    }
    EXPECT_GE(most, 3u) << "the heroes no longer fall several at once here";
    EXPECT_GT(alone, 0) << "no countdown had the place above its body free";
}

INSTANTIATE_TEST_SUITE_P(Phones, FieldSizes, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
