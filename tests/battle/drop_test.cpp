// Drops on the real main scene: each path from spawn to credit (untouched, tapped while
// popping, tapped twice), full lists, what each kind credits, and drops that are not home
// when the game quits.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/DropItem.h"
#include "battle/unit_enemy.h"
#include "data/GlobalConfig.h"
#include "game/fixture.h"
#include "runtime/app/App.h"
#include "runtime/core/Register.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/input/Input.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"

namespace {

class Drops : public gtest_game::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        started();
    }
    // A drop from the pool, spawned at a source placed on the field (or without a source).
    DropItem* spawn(DropItem::DropType kind, double amount, bool withSource = true, int enemyType = 0) {
        unit* source = nullptr;
        if (withSource) {
            rt::Object* o = rt::scene().createObject("source", e->canvas_world.get());
            o->transform().setLocalPosition({0.2f, 0.3f, 30});
            source = o->addComponent<unit>();
            source->_enemyType = enemyType;
        }
        DropItem* d = e->getPooledDrop();
        d->spawn(kind, big_int_tamsu(amount), source);
        return d;
    }
    // Frames until the drop is credited (state 4), at most `limit`.
    int runUntilCredited(DropItem* d, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (d->state == 4) return i;
        }
        return -1;
    }
    // An object's place in the world canvas's own coordinates (where drops live).
    rt::Vec3 onWorldCanvas(rt::Object* o) const {
        return e->canvas_world->transform().inverseTransformPoint(o->transform().position());
    }
    static rt::Vec2 pixelOf(rt::Object* o) {
        rt::Vec3 w = o->transform().position();
        float ppu = 960 / (2 * 1.4225f);
        return {w.x * ppu + 270, 480 - w.y * ppu};
    }
    void tap(rt::Object* o) {
        rt::Vec2 px = pixelOf(o);
        rt::Input::pressAt(px);
        frame();
        rt::Input::releaseAt(px);
        frame();
    }
};

// Untouched: pops up 0.1, settles 0.2 down, waits 180 frames, flies by itself to the gold
// counter and credits the gold once on arrival; its pooled object is then free again.
TEST_F(Drops, UntouchedDropFliesByItselfAndCreditsOnArrival) {
    const double gold = save().userGold.storedInt;
    DropItem* d = spawn(DropItem::drop_gold, 25);
    rt::Vec3 start = d->transform().localPosition();
    EXPECT_FLOAT_EQ(start.x, 0.2f);
    EXPECT_FLOAT_EQ(start.y, 0.3f);
    EXPECT_FLOAT_EQ(start.z, 500);
    EXPECT_FLOAT_EQ(d->transform().localScale().x, 0.8f);
    EXPECT_EQ(d->object()->name(), "drop_gold");
    EXPECT_NE(d->getComponent<rt::BoxCollider2D>(), nullptr);

    int settledAt = -1, flyingAt = -1, creditedAt = -1;
    float highest = start.y, settledY = 0;
    for (int f = 1; f <= 400 && creditedAt < 0; ++f) {
        frame();
        if (d->state <= 1) highest = std::max(highest, d->transform().localPosition().y);
        if (settledAt < 0 && d->state == 2) settledAt = f, settledY = d->transform().localPosition().y;
        if (flyingAt < 0 && d->state == 3) flyingAt = f;
        if (d->state == 4) creditedAt = f;
        if (d->state < 4) {
            EXPECT_DOUBLE_EQ(save().userGold.storedInt, gold) << "credited before arrival, frame " << f;
        }
    }
    EXPECT_NEAR(highest, 0.4f, 0.011f);
    ASSERT_GT(settledAt, 0);
    EXPECT_LT(settledAt, 60);
    EXPECT_NEAR(settledY, highest - 0.2f, 0.011f);  // settled 0.2 below the top
    EXPECT_EQ(flyingAt - settledAt, 180);
    ASSERT_GT(creditedAt, flyingAt);
    EXPECT_LT(creditedAt - flyingAt, 60);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, gold + 25);
    EXPECT_FALSE(d->object()->activeSelf());
    EXPECT_FALSE(d->isActive);
    // It came to rest on the gold counter.
    rt::Vec3 counter = onWorldCanvas(e->txtGold->object()->parent());
    EXPECT_NEAR(d->transform().localPosition().x, counter.x, 1e-4);
    EXPECT_NEAR(d->transform().localPosition().y, counter.y, 1e-4);
    frame(30);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, gold + 25);
    EXPECT_EQ(e->getPooledDrop(), d);  // the pool hands it out again
}

// Tapped while it pops: it flies at once; tapped again in flight: nothing; credited once.
TEST_F(Drops, TappedWhilePoppingFliesAtOnceAndASecondTapDoesNothing) {
    const double diamonds = save().userDiamond.storedInt;
    DropItem* d = spawn(DropItem::drop_diamond, 3);
    frame();  // its collider is in place
    ASSERT_EQ(d->state, 0);
    tap(d->object());
    EXPECT_EQ(d->state, 3);
    rt::Vec3 counter = onWorldCanvas(e->txtDiamond->object()->parent());
    EXPECT_NEAR(d->targetPos.x, counter.x, 1e-4);
    EXPECT_NEAR(d->targetPos.y, counter.y, 1e-4);
    d->onPressed();
    EXPECT_EQ(d->state, 3);
    int f = runUntilCredited(d);
    ASSERT_GT(f, 0);
    EXPECT_LT(f, 60);
    d->onPressed();  // a press on a credited drop does nothing either
    frame(5);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, diamonds + 3);
}

// Paused, drops stand still; a press then starts the flight once the game runs again.
TEST_F(Drops, PausedDropsStandStill) {
    DropItem* d = spawn(DropItem::drop_token, 1);
    e->isPaused = true;
    rt::Vec3 at = d->transform().localPosition();
    frame(20);
    EXPECT_EQ(d->transform().localPosition().y, at.y);
    d->onPressed();
    EXPECT_EQ(d->state, 3);
    frame(20);
    EXPECT_EQ(d->transform().localPosition().y, at.y);
    e->isPaused = false;
    EXPECT_GT(runUntilCredited(d), 0);
}

// What each kind credits: one item for a material whatever its amount, quest-free for the
// challenge currencies; a card of its kind with a notice; the rich zombie's drops are big; a
// drop without a source starts at its default point.
TEST_F(Drops, EachKindCreditsItsOwnThing) {
    DropItem* screw = spawn(DropItem::drop_screw, 50);
    screw->flyToCounter();
    ASSERT_GT(runUntilCredited(screw), 0);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_screw), 1);
    EXPECT_FLOAT_EQ(screw->targetPos.x, -1.35f);

    DropItem* pumpkin = spawn(DropItem::drop_pumpkin, 1);
    pumpkin->flyToCounter();
    EXPECT_FLOAT_EQ(pumpkin->targetPos.x, -0.96f);
    ASSERT_GT(runUntilCredited(pumpkin), 0);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 1);

    DropItem* card = spawn(DropItem::drop_card, Qwerty::cards_eagleEye);
    card->flyToCounter();
    ASSERT_GT(runUntilCredited(card), 0);
    EXPECT_EQ(save().userCardList[0], Qwerty::cards_eagleEye);
    EXPECT_EQ(save().userCardNumber[0], 1);
    EXPECT_GT(e->noticeTimer, 0);

    DropItem* rich = spawn(DropItem::drop_goldDust, 1, true, unit_enemy::enemy_ZombieRich);
    EXPECT_FLOAT_EQ(rich->transform().localScale().x, 1.5f);
    DropItem* loose = spawn(DropItem::drop_gold, 1, false);
    EXPECT_FLOAT_EQ(loose->transform().localPosition().x, -0.13f);
    EXPECT_FLOAT_EQ(loose->transform().localPosition().y, 1.18f);
}

// The drop keeps its own copy of the amount: the enemy's gold object may change or go.
TEST_F(Drops, TheAmountIsCopiedAtSpawn) {
    const double gold = save().userGold.storedInt;
    rt::Object* o = rt::scene().createObject("enemy", e->canvas_world.get());
    unit* enemy = o->addComponent<unit>();
    enemy->drop = big_int_tamsu(40);
    DropItem* d = e->getPooledDrop();
    d->spawn(DropItem::drop_gold, enemy->drop, enemy);
    enemy->drop = big_int_tamsu(999999);
    rt::scene().destroy(o);
    frame();
    d->onPressed();
    ASSERT_GT(runUntilCredited(d), 0);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, gold + 40);
}

// A drop on an object of its own (a thief dagger's, the rebirth's) is destroyed once it
// has credited; a pooled one only waits for reuse.
TEST_F(Drops, ALooseDropIsDestroyedOnceCredited) {
    rt::Object* o = rt::scene().createObject("loose drop");
    auto* d = o->addComponent<DropItem>();
    d->spawn(DropItem::drop_gold, big_int_tamsu(5), nullptr);
    // It joins the world canvas, where every drop lives and flies.
    EXPECT_EQ(o->parent(), e->canvas_world.get());
    EXPECT_FLOAT_EQ(onWorldCanvas(o).x, -0.13f);
    EXPECT_FLOAT_EQ(onWorldCanvas(o).y, 1.18f);
    rt::Ref<rt::Object> ref(o);
    d->onPressed();
    for (int i = 0; i < 80 && ref; ++i) frame();
    EXPECT_FALSE(ref);
}

// Full lists: the player is told, nothing is counted, nothing changes; gold always arrives.
TEST_F(Drops, AFullListKeepsNothingAndSaysSo) {
    for (auto& k : save().userCardList) k = Qwerty::cards_inspire;
    for (auto& k : save().userInventoryList) k = Qwerty::items_screw;
    const auto cardsBefore = save().userCardNumber;
    const auto itemsBefore = save().userInventoryNumber;
    DropItem* card = spawn(DropItem::drop_card, Qwerty::cards_batWing);
    card->onPressed();
    ASSERT_GT(runUntilCredited(card), 0);
    EXPECT_GT(e->messageTimer, 0);
    EXPECT_EQ(save().userCardNumber, cardsBefore);
    e->messageTimer = 0;
    DropItem* iron = spawn(DropItem::drop_ironPiece, 1);
    iron->onPressed();
    ASSERT_GT(runUntilCredited(iron), 0);
    EXPECT_GT(e->messageTimer, 0);
    EXPECT_EQ(save().userInventoryNumber, itemsBefore);
    // A kind already held still has room in its slot.
    DropItem* more = spawn(DropItem::drop_screw, 1);
    more->onPressed();
    ASSERT_GT(runUntilCredited(more), 0);
    EXPECT_EQ(save().userInventoryNumber[0], itemsBefore[0] + 1);
}

// A card kind the card table lacks is credited all the same; the notice is skipped and the
// log names the kind. A card drop that carries no card kind credits nothing.
TEST_F(Drops, ACardMissingFromTheTableIsStillCredited) {
    auto& table = e->globalConfig->CardConfig;
    std::erase_if(table, [](const Card& c) { return c.cardId == Qwerty::cards_teleporter; });
    DropItem* card = spawn(DropItem::drop_card, Qwerty::cards_teleporter);
    card->onPressed();
    ASSERT_GT(runUntilCredited(card), 0);
    EXPECT_EQ(save().userCardList[0], Qwerty::cards_teleporter);
    EXPECT_EQ(e->noticeTimer, 0);
    bool logged = false;
    for (const auto& l : rt::Log::lines()) logged |= l.text.find("card 11") != std::string::npos;
    EXPECT_TRUE(logged);

    DropItem* bad = spawn(DropItem::drop_card, 0);
    bad->onPressed();
    ASSERT_GT(runUntilCredited(bad), 0);
    EXPECT_EQ(save().userCardList[1], Qwerty::cards_none);
}

// Drops on the field or in flight when the game quits are credited and in the store.
class DropsAtQuit : public ::testing::Test {};

class DropSpawner : public rt::Component {
public:
    void onUpdate() override {
        engine* e = engine::getInstance();
        if (rt::Clock::frameCount() != 5 || !e) return;
        e->getPooledDrop()->spawn(DropItem::drop_gold, big_int_tamsu(70), nullptr);
        DropItem* flying = e->getPooledDrop();
        flying->spawn(DropItem::drop_diamond, big_int_tamsu(4), nullptr);
        flying->onPressed();
        rt::Object* loose = rt::scene().createObject("thief gold");
        loose->addComponent<DropItem>()->spawn(DropItem::drop_token, big_int_tamsu(2), nullptr);
    }
    std::string_view typeName() const override { return "DropSpawner"; }
};

TEST_F(DropsAtQuit, DropsNotYetHomeAreCreditedAndSaved) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "holdline-drops-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;
    nlohmann::json scene;
    {
        std::ifstream in(std::string(HOLDLINE_ASSETS) + "/scenes/main.json");
        scene = nlohmann::json::parse(in);
    }
    scene["objects"].push_back({{"name", "DropSpawner"}, {"components", {{{"type", "DropSpawner"}}}}});
    std::ofstream(dir + "/scene.json") << scene.dump();

    rt::Resources::setRoot(HOLDLINE_ASSETS);
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    rt::AppOptions o;
    o.headless = true;
    o.frames = 12;  // quits long before any of the three arrives
    o.saveDir = dir + "/save";
    o.scenePath = dir + "/scene.json";
    int status = rt::App::run(o, [] {
        registerGameComponents();
        rt::ComponentRegistry::add<DropSpawner>("DropSpawner");
    });
    Qwerty::discardCurrentForTests();
    EXPECT_EQ(status, 0);

    rt::Prefs store;
    ASSERT_TRUE(store.open(o.saveDir));
    big_int_tamsu gold, diamonds, tokens;
    gold.setFromText(store.getString(strings::keyGold));
    diamonds.setFromText(store.getString(strings::keyDiamond));
    tokens.setFromText(store.getString(strings::keyToken));
    store.close();
    EXPECT_DOUBLE_EQ(gold.storedInt, 70);
    EXPECT_DOUBLE_EQ(diamonds.storedInt, 4);
    EXPECT_DOUBLE_EQ(tokens.storedInt, 2);
    fs::remove_all(dir);
}

}  // namespace
