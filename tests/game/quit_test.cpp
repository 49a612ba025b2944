// Closing the window or an interrupt (both reach the game as the platform's quit event) ends
// the real main scene with the save committed: a pick-up still held back by the save
// throttle is in the store afterwards.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/app/App.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/resources/Resources.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

namespace fs = std::filesystem;

enum class QuitBy { WindowClose, Interrupt };

// In its fifth frame: two pick-ups (the second is held back), then the quit event.
class QuitProbe : public rt::Component {
public:
    static inline QuitBy how = QuitBy::WindowClose;
    void onUpdate() override {
        if (rt::Clock::frameCount() != 5) return;
        Qwerty* q = Qwerty::getCurrent();
        q->addInventoryItem(Qwerty::items_screw);
        q->addInventoryItem(Qwerty::items_screw);
        ASSERT_TRUE(q->inventoryPending);
        if (how == QuitBy::WindowClose) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        } else {
            std::raise(SIGTERM);
        }
    }
    std::string_view typeName() const override { return "QuitProbe"; }
};

class QuitEvent : public ::testing::TestWithParam<QuitBy> {};

TEST_P(QuitEvent, CommitsTheHeldBackSave) {
    std::string tmpl = (fs::temp_directory_path() / "holdline-quit-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;

    // The main scene with the probe added.
    nlohmann::json scene;
    {
        std::ifstream in(std::string(HOLDLINE_ASSETS) + "/scenes/main.json");
        scene = nlohmann::json::parse(in);
    }
    scene["objects"].push_back({{"name", "QuitProbe"}, {"components", {{{"type", "QuitProbe"}}}}});
    std::ofstream(dir + "/scene.json") << scene.dump();

    rt::Resources::setRoot(HOLDLINE_ASSETS);
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    QuitProbe::how = GetParam();
    rt::AppOptions o;
    o.headless = true;
    o.frames = 200;  // the quit comes long before
    o.saveDir = dir + "/save";
    o.scenePath = dir + "/scene.json";
    int status = rt::App::run(o, [] {
        registerGameComponents();
        rt::ComponentRegistry::add<QuitProbe>("QuitProbe");
    });
    Qwerty::discardCurrentForTests();
    EXPECT_EQ(status, 0);
    EXPECT_LT(rt::App::framesRun(), 10);

    rt::Prefs store;
    ASSERT_TRUE(store.open(o.saveDir));
    auto counts = SceneTools::parseIntList(store.getString(strings::keyInventoryNumber));
    store.close();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts[0], 2);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitEvent, ::testing::Values(QuitBy::WindowClose, QuitBy::Interrupt));

}  // namespace
