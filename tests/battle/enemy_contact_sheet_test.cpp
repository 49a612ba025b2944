// Contact sheets of every enemy kind on the real field, drawn headless by the game itself:
// the 93 kinds in a grid (bosses at their boss-stage size), each sheet once in the walking
// frame and once in the attack frame, written to build/contact-sheets/enemies_N_walk.png and
// enemies_N_attack.png for people to look at. The test checks that the sheets were written
// and that nothing was missing on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/app/App.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/TextLabel.h"
#include "runtime/resources/Resources.h"

namespace {

namespace fs = std::filesystem;

// The grid: cells of the world canvas, bosses take 2 x 2 cells.
constexpr int columns = 6, rows = 7;
constexpr float cellW = 0.5f, cellH = 0.62f, left = -1.35f, top = 2.05f;

struct Placed {
    int kind, column, row;
};

bool isBossKind(int kind) {
    static const int bosses[] = {2, 8, 9, 12, 15, 18, 22, 24, 27, 33, 37, 38, 41, 45, 49, 50, 54, 57, 58, 59, 62, 66, 69, 73};
    for (int b : bosses)
        if (b == kind) return true;
    return false;
}

// Packs the kinds in order into sheets, first fit.
std::vector<std::vector<Placed>> packSheets() {
    std::vector<std::vector<Placed>> sheets;
    std::vector<std::vector<bool>> used;
    auto fresh = [&] {
        sheets.emplace_back();
        used.assign(rows, std::vector<bool>(columns, false));
    };
    fresh();
    for (int kind = 1; kind <= unit_enemy::kindCount; ++kind) {
        int size = isBossKind(kind) ? 2 : 1;
        bool done = false;
        while (!done) {
            for (int r = 0; r + size <= rows && !done; ++r)
                for (int c = 0; c + size <= columns && !done; ++c) {
                    bool free = true;
                    for (int i = 0; i < size; ++i)
                        for (int j = 0; j < size; ++j) free = free && !used[r + i][c + j];
                    if (!free) continue;
                    for (int i = 0; i < size; ++i)
                        for (int j = 0; j < size; ++j) used[r + i][c + j] = true;
                    sheets.back().push_back({kind, c, r});
                    done = true;
                }
            if (!done) fresh();
        }
    }
    return sheets;
}

constexpr int firstSheetFrame = 6, framesPerSheet = 6;

// The new game's first tutorial bubble and pointer, and Go, would cover part of a sheet.
void hideWhatCoversTheField(engine& e) {
    for (rt::Object* o : {e.tutorialBubble.get(), e.tutorialPointer.get(), e.buttonGo.get()})
        if (o) o->setActive(false);
}

// Lays out one sheet every framesPerSheet frames; shows the attack frame halfway.
class EnemySheetDirector : public rt::Component {
public:
    static inline std::vector<std::vector<Placed>> sheets;
    std::vector<unit_enemy*> shown;

    void onUpdate() override {
        engine* e = engine::getInstance();
        if (!e) return;
        int f = static_cast<int>(rt::Clock::frameCount()) - firstSheetFrame;
        if (f < 0) return;
        int sheet = f / framesPerSheet, phase = f % framesPerSheet;
        if (sheet >= static_cast<int>(sheets.size())) return;
        if (phase == 0) layOut(*e, sheets[static_cast<size_t>(sheet)]);
        if (phase == framesPerSheet / 2)
            for (unit_enemy* en : shown) en->showAttackFrame();
    }

    void layOut(engine& e, const std::vector<Placed>& sheet) {
        for (unit_enemy* en : shown) rt::scene().destroy(en->object());
        for (auto& l : labels) rt::scene().destroy(l.get());
        shown.clear();
        labels.clear();
        e.isGameStarted = true;
        hideWhatCoversTheField(e);
        // The heroes hold their fire and stand aside.
        for (int i = 0; i < Qwerty::storedHeroSlots; ++i)
            if (unit_hero* h = Qwerty::getCurrent()->userHeroes[static_cast<size_t>(i)].get()) {
                h->isCursed = true;
                h->object()->setActive(false);
            }
        for (const Placed& p : sheet) {
            unit_enemy* en = e.spawnEnemy(p.kind);
            bool boss = en->isBoss;
            if (boss) en->prepareBoss();
            // Standing still for the picture: a long stun, no jumps.
            en->stunCountdown = 1000000;
            en->jumpTimer = 1000000;
            float x = left + cellW * (static_cast<float>(p.column) + (boss ? 0.5f : 0.0f));
            float y = top - cellH * (static_cast<float>(p.row) + (boss ? 0.5f : 0.0f));
            en->transform().setLocalPosition({x, y, y * 100});
            shown.push_back(en);
            rt::Object* label = rt::scene().createObject("SheetLabel", e.canvas_world.get());
            label->transform().setLocalScale({0.01f, 0.01f, 1});
            label->transform().setLocalPosition({x, y - (boss ? 0.62f : 0.3f), -50});
            auto* text = label->addComponent<rt::TextLabel>();
            text->text = std::to_string(p.kind);
            text->fontSize = 12;
            text->alignment = rt::TextLabel::Align::Center;
            text->color = {1, 1, 0.3f, 1};
            text->sortingLayer = "UI";
            labels.emplace_back(label);
        }
        // The menu would cover the lower half of the sheet.
        if (e.canvas_menu) e.canvas_menu->setActive(false);
    }

private:
    std::vector<rt::Ref<rt::Object>> labels;
};

// Runs the real main scene headless with a director component added, taking the script's
// screenshots; true when the run went well and logged no missing resource.
template <class Director>
void runWithDirector(const char* type, int frames, const std::vector<std::pair<int, std::string>>& shots) {
    char tmpl[] = "/tmp/holdline_sheet_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    nlohmann::json scene;
    {
        std::ifstream in(std::string(HOLDLINE_ASSETS) + "/scenes/main.json");
        scene = nlohmann::json::parse(in);
    }
    scene["objects"].push_back({{"name", "SheetDirector"}, {"components", {{{"type", type}}}}});
    std::ofstream(dir + "/scene.json") << scene.dump();
    {
        std::ofstream script(dir + "/script.txt");
        for (const auto& [f, png] : shots) {
            fs::remove(png);
            script << f << " screenshot " << png << "\n";
        }
    }
    rt::Resources::setRoot(HOLDLINE_ASSETS);
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    rt::AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.saveDir = dir + "/save";
    o.scenePath = dir + "/scene.json";
    o.scriptPath = dir + "/script.txt";
    rt::Log::clear();
    int status = rt::App::run(o, [type] {
        registerGameComponents();
        rt::ComponentRegistry::add<Director>(type);
    });
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    EXPECT_EQ(status, 0);
    for (const auto& shot : shots) EXPECT_TRUE(fs::exists(shot.second)) << shot.second;
    for (const auto& line : rt::Log::lines())
        EXPECT_EQ(line.text.find("not found"), std::string::npos) << line.text;
    fs::remove_all(dir);
}

fs::path sheetFolder() {
    fs::path out = fs::path(HOLDLINE_ASSETS).parent_path() / "contact-sheets";
    fs::create_directories(out);
    return out;
}

TEST(EnemyContactSheet, EveryKindIsDrawnOnTheFieldInItsWalkAndAttackFrames) {
    EnemySheetDirector::sheets = packSheets();
    const size_t n = EnemySheetDirector::sheets.size();
    std::vector<std::pair<int, std::string>> shots;
    for (size_t s = 0; s < n; ++s) {
        int base = firstSheetFrame + static_cast<int>(s) * framesPerSheet;
        shots.push_back({base + 2, (sheetFolder() / ("enemies_" + std::to_string(s + 1) + "_walk.png")).string()});
        shots.push_back({base + framesPerSheet / 2 + 2, (sheetFolder() / ("enemies_" + std::to_string(s + 1) + "_attack.png")).string()});
    }
    runWithDirector<EnemySheetDirector>("EnemySheetDirector", firstSheetFrame + static_cast<int>(n) * framesPerSheet + 2, shots);
}

// A fight on the field: melee kinds at the Wall, throwers and shooters at their ranges, a
// hook, a magnet, a car and a boss, with the heroes standing (holding their fire) so that
// every strike lands on them.
class EnemyFightDirector : public rt::Component {
public:
    void onUpdate() override {
        engine* e = engine::getInstance();
        if (!e || rt::Clock::frameCount() != 5) return;
        e->isGameStarted = true;
        e->enemiesLeft = 1000;
        hideWhatCoversTheField(*e);
        Qwerty& q = *Qwerty::getCurrent();
        for (int i = 0; i < Qwerty::storedHeroSlots; ++i)
            if (unit_hero* h = q.userHeroes[static_cast<size_t>(i)].get()) {
                if (!h->isUnlocked) h->activate();
                h->isCursed = true;
                h->maxHP = h->currentHP = big_int_tamsu(1e12);
            }
        struct At {
            int kind;
            float x, y;
        };
        const At fight[] = {
            {unit_enemy::enemy_hellhound, -0.72f, 1.12f},  {unit_enemy::enemy_worker, -0.68f, 0.9f},
            {unit_enemy::enemy_zombieSmasher, -0.7f, 1.3f}, {unit_enemy::enemy_zombieThrower, 0.2f, 1.7f},
            {unit_enemy::enemy_gunner, -0.05f, 1.45f},      {unit_enemy::enemy_witch, 0.55f, 1.2f},
            {unit_enemy::enemy_zombieKunoichi, 0.0f, 0.75f}, {unit_enemy::enemy_fireMage, 0.1f, 1.0f},
            {unit_enemy::enemy_hooker, -0.1f, 1.85f},       {unit_enemy::enemy_magneto, -0.3f, 1.05f},
            {unit_enemy::enemy_zombieCar, 0.9f, 0.8f},      {unit_enemy::enemy_ZombieTank, 1.2f, 1.35f},
            {unit_enemy::enemy_avatarArcher, 0.45f, 1.6f},  {unit_enemy::enemy_zombieSpitter, 0.35f, 0.9f},
        };
        for (const At& a : fight) {
            unit_enemy* en = e->spawnEnemy(a.kind);
            if (en->isBoss) en->transform().setLocalScale({2, 2, 2});
            en->transform().setLocalPosition({a.x, a.y, a.y * 100});
        }
    }
};

TEST(EnemyContactSheet, EnemiesAttackingTheHeroes) {
    std::vector<std::pair<int, std::string>> shots;
    for (int f : {25, 50, 75}) shots.push_back({f, (sheetFolder() / ("enemies_fight_" + std::to_string(f) + ".png")).string()});
    runWithDirector<EnemyFightDirector>("EnemyFightDirector", 76, shots);
}

}  // namespace
