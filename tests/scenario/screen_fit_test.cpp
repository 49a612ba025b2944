// The screen at phone, tablet and window sizes, from a save far into the game: the main
// screen, each window and a busy battle dumped through the real binary. The layout is fitted
// uniformly, so the round buttons keep the shape of their art, and every shown text stays in
// the box it is set in. $HOLDLINE_SHOTS names a folder to also get the screenshots (and keep
// the dumps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "panels/far_save.h"
#include "scenario/harness.h"
#include "strings/Art.h"
#include "strings/Panels.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

using scenario::Result;
using scenario::RunOptions;
namespace ui = strings::ui;
namespace pn = strings::panels;

namespace {

struct Size {
    int w, h;
};

// The art's size in points of each round button (40 x 41.5, the pause button 30 x 31.5).
struct RoundButton {
    std::string_view name;
    float w, h;
};
const RoundButton kRound[] = {{ui::buttonCrafting, 40, 41.5f}, {ui::buttonChallenge, 40, 41.5f},
                              {ui::buttonCostume, 40, 41.5f},  {ui::buttonAchievement, 40, 41.5f},
                              {ui::buttonRebirth, 40, 41.5f},  {ui::buttonPause, 30, 31.5f}};

// One dump per screen the tour shows, after the windows have slid in.
struct Tour {
    std::string script;
    std::vector<std::pair<std::string, std::string>> dumps;  // screen, file
    int frame = 10;
    std::string dir, shots;
    Tour& tap(std::string_view name, int wait = 4) {
        script += std::to_string(frame) + " tap " + std::string(name) + "\n";
        frame += wait;
        return *this;
    }
    // A drag up a list, in layout points, to see its later rows.
    Tour& dragUp(int x, int fromY, int toY) {
        script += std::to_string(frame) + " press " + std::to_string(x) + " " + std::to_string(fromY) + "\n";
        for (int i = 1; i <= 4; ++i)
            script += std::to_string(frame + 2 * i) + " move " + std::to_string(x) + " " +
                      std::to_string(fromY + (toY - fromY) * i / 4) + "\n";
        script += std::to_string(frame + 10) + " release " + std::to_string(x) + " " + std::to_string(toY) + "\n";
        frame += 12;
        return *this;
    }
    Tour& look(const std::string& screen, int wait = 40) {
        frame += wait;
        std::string path = (shots.empty() ? dir : shots) + "/" + screen + ".json";
        script += std::to_string(frame) + " dump " + path + "\n";
        if (!shots.empty()) script += std::to_string(frame) + " screenshot " + shots + "/" + screen + ".png\n";
        dumps.emplace_back(screen, path);
        frame += 2;
        return *this;
    }
};

// The far save, but with each hero's last outfit not yet owned, so the store also offers
// them, and the newest guardian, the list's first row, at its cap.
void writeFarSaveWithOutfitOffers(const std::string& dir) {
    far_save::writeTo(dir, 420, [](Qwerty& q) {
        q.userCostume_ted[4] = q.userCostume_claire[4] = q.userCostume_leon[4] = 0;
        for (int slot = Qwerty::guardianSlots - 1; slot >= 0; --slot) {
            if (q.userGuardianList[static_cast<size_t>(slot)] == Qwerty::guardian_none) continue;
            q.userGuardianLevel[static_cast<size_t>(slot)] = q.getGuardianMaxLevelInSlot(slot);
            break;
        }
    });
}

struct Rect {
    float x, y, w, h;
};
Rect rectOf(const nlohmann::json& r) { return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}; }
float overlap(float a, float aw, float b, float bw) { return std::max(0.f, std::min(a + aw, b + bw) - std::max(a, b)); }
std::string parentPath(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string lastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Damage numbers fly over the field and over each other on purpose: they, their backdrops
// and their texts are left out of the neighbour check.
bool isDamageNumber(const nlohmann::json& o) {
    std::string_view bg = strings::spriteDamageNumberBg;
    bg = bg.substr(bg.rfind('/') + 1);
    return o.contains("sprite") && o["sprite"].is_string() && o["sprite"].get<std::string>() == bg;
}

// A shown text stays clear of what is drawn beside it in its row, window or button (its
// siblings, and its own children, as a notice's icon): of another text by more than a
// quarter of a line across and down (neighbouring labels, as "Lv." and its number, may
// touch by their glyphs' side bearings) and of an icon by more than a tenth of a line. A
// picture around the whole text or at least four times its size is the backdrop it sits
// on, not an icon.
void expectClearOfNeighbours(const nlohmann::json& d, const std::string& where) {
    std::vector<const nlohmann::json*> drawn;
    std::map<std::string, const nlohmann::json*> last;  // parents come before their children
    std::map<const nlohmann::json*, const nlohmann::json*> parentOf;
    for (const auto& o : d["objects"]) {
        const std::string path = o["path"].get<std::string>();
        parentOf[&o] = last.count(parentPath(path)) ? last[parentPath(path)] : nullptr;
        last[path] = &o;
        if (o["activeInHierarchy"].get<bool>() && o.contains("screenRect")) drawn.push_back(&o);
    }
    auto shownText = [](const nlohmann::json& o) { return o.contains("textRect") && !o.value("text", "").empty(); };
    auto damageNumber = [&](const nlohmann::json* o) {
        return isDamageNumber(*o) || (parentOf[o] && isDamageNumber(*parentOf[o]));
    };
    for (const auto* t : drawn) {
        if (!shownText(*t) || damageNumber(t)) continue;
        Rect tr = rectOf((*t)["textRect"]);
        const std::string path = (*t)["path"].get<std::string>(), parent = parentPath(path);
        for (const auto* s : drawn) {
            const std::string sParent = parentPath((*s)["path"].get<std::string>());
            if (s == t || (sParent != parent && sParent != path) || damageNumber(s)) continue;
            bool isText = shownText(*s);
            Rect sr = rectOf(isText ? (*s)["textRect"] : (*s)["screenRect"]);
            bool backdrop = sr.w * sr.h >= 4 * tr.w * tr.h ||
                            (sr.x <= tr.x && sr.y <= tr.y && tr.x + tr.w <= sr.x + sr.w && tr.y + tr.h <= sr.y + sr.h);
            if (!isText && (!s->contains("sprite") || (*s)["sprite"].is_null() || backdrop)) continue;
            float line = isText ? std::min(tr.h, sr.h) : tr.h;
            float share = isText ? 0.25f : 0.1f;
            bool clash = overlap(tr.x, tr.w, sr.x, sr.w) > share * line && overlap(tr.y, tr.h, sr.y, sr.h) > share * line;
            EXPECT_FALSE(clash) << where << ": \"" << t->value("text", "") << "\" (" << path << ") "
                                << (*t)["textRect"].dump() << " runs into " << (*s)["path"].get<std::string>() << " "
                                << sr.x << "," << sr.y << "," << sr.w << "," << sr.h;
        }
    }
}

// Captions of buttons whose art draws a glyph at the left end start right of the glyph, and
// their box stays on the button. The glyph's right edge as a share of the art's width: the
// buy, video and confirm buttons draw it 0.62 of the height high, centred half the height
// plus 2 from the left (80 x 28: 16 + 8.7 = 24.7 of 80; 90 x 32: 18 + 9.9 = 27.9 of 90,
// both 0.31); the summon button's sparkle, 17 wide at 15, ends at 23.5 of 100.
struct GlyphCaption {
    std::string_view button, caption;
    float glyphRight;
};
const GlyphCaption kGlyphCaptions[] = {{strings::prog::storeButtonChild, strings::prog::storeButtonCaption, 0.31f},
                                       {strings::prog::storeButtonChild, strings::prog::storeButtonCaption2, 0.31f},
                                       {"buttonRebirthConfirm", "Text", 0.31f},
                                       {ui::buttonSummonGuardian, pn::summonCaption, 0.235f}};

// `seen` counts the shown captions of each kind that were checked.
void expectCaptionsClearOfGlyphs(const nlohmann::json& d, const std::string& where, std::vector<int>& seen) {
    for (size_t k = 0; k < std::size(kGlyphCaptions); ++k) {
        const auto& g = kGlyphCaptions[k];
        // Objects come parents first, so a caption's button is the last one seen at its path.
        std::map<std::string, const nlohmann::json*> last;
        for (const auto& o : d["objects"]) {
            const std::string path = o["path"].get<std::string>();
            last[path] = &o;
            if (lastName(path) != g.caption || lastName(parentPath(path)) != g.button) continue;
            if (!o["activeInHierarchy"].get<bool>() || !o.contains("textBox") || o.value("text", "").empty()) continue;
            const auto* b = last[parentPath(path)];
            ASSERT_TRUE(b && b->contains("screenRect")) << path;
            Rect br = rectOf((*b)["screenRect"]), tr = rectOf(o["textRect"]), box = rectOf(o["textBox"]);
            ++seen[k];
            EXPECT_GE(tr.x, br.x + g.glyphRight * br.w - 1) << where << ": \"" << o.value("text", "") << "\" (" << path
                                                            << ") on its glyph";
            EXPECT_TRUE(box.x >= br.x - 1 && box.x + box.w <= br.x + br.w + 1)
                << where << ": the box of \"" << o.value("text", "") << "\" (" << path << ") runs off its button";
        }
    }
}

class ScreenSizes : public ::testing::TestWithParam<Size> {};

TEST_P(ScreenSizes, RoundButtonsKeepTheirShapeAndEveryTextFitsItsBox) {
    const Size s = GetParam();
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    scenario::TempDir save, out;
    writeFarSaveWithOutfitOffers(save.path());
    Tour t;
    t.dir = out.path();
    if (const char* env = std::getenv("HOLDLINE_SHOTS")) {
        t.shots = std::string(env) + "/" + size;
        std::filesystem::create_directories(t.shots);
    }
    t.look("main");
    t.tap(ui::buttonCrafting).look("crafting").tap(pn::craftingClose, 20);
    t.tap(ui::buttonChallenge).look("challenge").tap("Buy").look("trade_notice", 6);
    t.dragUp(160, 440, 300).look("challenge_more");
    t.tap(strings::prog::closeButton, 20);
    t.tap(ui::buttonCostume).look("costume").tap(pn::costumeClose, 20);
    t.tap(ui::buttonAchievement).look("achievements").tap(strings::prog::closeButton, 20);
    t.tap(ui::buttonRebirth).look("rebirth").tap(strings::prog::closeButton, 20);
    t.tap(ui::buttonPause).look("options").tap(pn::optionsClose, 20);
    t.tap(ui::tabCard).look("cards", 10);
    t.tap(ui::tabGuardian).look("guardians", 10);
    t.tap(ui::buttonSummonGuardian).look("guardian_pick");
    t.tap(pn::guardianConfirm, 20);
    t.tap(ui::tabQuest).look("quests", 10);
    t.tap(ui::tabStore).look("store", 10).dragUp(160, 440, 240).look("store_more").dragUp(160, 440, 200).look("store_end");
    t.tap(ui::tabUnit).tap(ui::buttonGo).look("battle", 900);
    // The card found in battle has its bubble up: the crafting window covers it.
    t.tap(ui::buttonCrafting).look("battle_crafting");

    RunOptions run;
    run.saveDir = save.path();
    run.script = t.script;
    run.dump = false;
    run.extraArgs = {"--size", size};
    Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    std::vector<int> glyphCaptionsSeen(std::size(kGlyphCaptions), 0);
    for (const auto& [screen, path] : t.dumps) {
        nlohmann::json d = nlohmann::json::parse(scenario::readFile(path), nullptr, false);
        ASSERT_TRUE(d.is_object()) << screen;
        expectClearOfNeighbours(d, size + " " + screen);
        expectCaptionsClearOfGlyphs(d, size + " " + screen, glyphCaptionsSeen);
        int texts = 0;
        for (const auto& o : d["objects"]) {
            if (!o.contains("textFits")) continue;
            ++texts;
            EXPECT_TRUE(o["textFits"].get<bool>()) << size << " " << screen << ": \"" << o.value("text", "") << "\" ("
                                                   << o["path"].get<std::string>() << ") " << o["textRect"].dump()
                                                   << " not inside " << o["textBox"].dump();
        }
        EXPECT_GT(texts, 3) << screen;
        if (screen != "main") continue;
        for (const auto& b : kRound) {
            const auto* o = scenario::findObject(d, b.name);
            ASSERT_TRUE(o && o->contains("screenRect")) << b.name;
            const auto& rect = (*o)["screenRect"];
            float aspect = rect[0 + 2].get<float>() / rect[3].get<float>();
            EXPECT_NEAR(aspect / (b.w / b.h), 1.f, 0.02f) << size << " " << b.name << " " << rect.dump();
        }
    }
    for (size_t k = 0; k < std::size(kGlyphCaptions); ++k)
        EXPECT_GT(glyphCaptionsSeen[k], 0) << "no " << kGlyphCaptions[k].caption << " of " << kGlyphCaptions[k].button << " was shown";
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenSizes,
                         ::testing::Values(Size{540, 960}, Size{540, 1170}, Size{540, 1200}, Size{600, 800},
                                           Size{1080, 1920}, Size{1440, 3200}, Size{2000, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The layout sits centred on a screen of another shape, at one scale across and down: the
// pause button, at layout point (298, 80), is drawn there on a 540 x 1200 screen whose
// 540 x 960 frame starts 120 pixels down (298 x 540 / 320 = 502.9 across, 120 + 80 x 960 /
// 569 = 255.0 down), and a tap on it by name opens the options.
TEST(ScreenFit, TheLayoutIsCentredBetweenBandsAndTapsLandOnIt) {
    scenario::TempDir save;
    far_save::writeTo(save.path(), 420);
    RunOptions run;
    run.saveDir = save.path();
    run.script = "20 tap " + std::string(ui::buttonPause) + "\n60 dump " + save.file("d.json") + "\n";
    run.dump = false;
    run.extraArgs = {"--size", "540x1200"};
    Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    nlohmann::json d = nlohmann::json::parse(scenario::readFile(save.file("d.json")), nullptr, false);
    const auto* pause = scenario::findObject(d, ui::buttonPause);
    ASSERT_TRUE(pause && pause->contains("screenRect"));
    const auto& rect = (*pause)["screenRect"];
    EXPECT_NEAR(rect[0].get<float>() + rect[2].get<float>() / 2, 502.9f, 0.6f) << rect.dump();
    EXPECT_NEAR(rect[1].get<float>() + rect[3].get<float>() / 2, 255.0f, 0.6f) << rect.dump();
    // 30 x 31.5 points at 1.6875 pixels a point.
    EXPECT_NEAR(rect[2].get<float>(), 30 * 1.6875f, 0.6f);
    const auto* options = scenario::findObject(d, pn::optionsClose);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE((*options)["activeInHierarchy"].get<bool>());
}

// A drag scripted as a press, moves on later frames and a release scrolls the store's list.
TEST(ScreenFit, AScriptedDragScrollsAList) {
    auto contentY = [](const std::string& moves) {
        scenario::TempDir save;
        far_save::writeTo(save.path(), 420);
        RunOptions run;
        run.saveDir = save.path();
        run.script = "10 tap " + std::string(ui::tabStore) + "\n30 press 160 480\n" + moves + "40 release 160 380\n";
        run.frames = 60;
        Result r = scenario::runGame(run);
        const auto* c = scenario::findObject(r.dump, "Canvas_Menu/scrollViewStore/Content");
        return c ? (*c)["position"][1].get<float>() : -99.f;
    };
    float still = contentY("");
    float dragged = contentY("32 move 160 450\n34 move 160 400\n36 move 160 380\n");
    ASSERT_NE(still, -99.f);
    // Dragged up by 100 points (half a world unit a hundred points), the list follows.
    EXPECT_GT(dragged - still, 0.3f) << still << " " << dragged;
}

}  // namespace
