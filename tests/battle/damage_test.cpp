// The hit rule on the real main scene: blocking, reducing, healing, death and the floating
// numbers with their texts and colours, as one table of cases.
#include <functional>

#include "battle/DropItem.h"
#include "game/fixture.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/TouchButton.h"
#include "strings/Loot.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;

struct HitCase {
    const char* name;
    std::function<void(unit&, engine&)> setUp;
    double amount;
    double hpAfter;        // from 1000 of 1000 (or what setUp leaves)
    const char* text;      // the number's text; nullptr: no number expected
    rt::Color plate;       // the number's plate colour
    int chargesAfter = 0;  // shield charges left
    bool numbersOn = true;
};

constexpr rt::Color red{0.6f, 0.23f, 0.23f, 1}, teal{0.23f, 0.57f, 0.6f, 1}, grey{0.3f, 0.3f, 0.3f, 1},
    green{0.26f, 0.81f, 0, 1}, yellow{1, 1, 0, 1}, splash{0.15f, 0.37f, 0.39f, 1};

void defence(unit& u, double d) { u.defense = big_int_tamsu(d); }

const HitCase hitCases[] = {
    {"plain hit less defence", [](unit& u, engine&) { defence(u, 10); }, 100, 910, "90", red},
    {"hit below defence costs one", [](unit& u, engine&) { defence(u, 10); }, 5, 999, "1", red},
    {"revive immunity with no defence", [](unit& u, engine&) { u._immuneCountdown = 300; }, 100, 1000, "0", red},
    {"immunity with defence costs one",
     [](unit& u, engine&) {
         u._immuneCountdown = 1;
         defence(u, 3);
     },
     100, 999, "1", red},
    {"invulnerable card on the Wall",
     [](unit& u, engine& e) {
         u.isWall = true;
         defence(u, 5);
         e.invulnerable_countdown = 1;
     },
     500, 999, "1", red},
    {"invulnerable card spares nobody but the Wall", [](unit&, engine& e) { e.invulnerable_countdown = 1; }, 500, 500,
     "500", red},
    {"shield blocks and spends a charge", [](unit& u, engine&) { u.shieldCharges = 2; }, 50, 1000, "BLOCK", red, 1},
    {"shield blocks with numbers off too", [](unit& u, engine&) { u.shieldCharges = 2; }, 50, 1000, nullptr, red, 1,
     false},
    {"a heal passes the shield and spends nothing",
     [](unit& u, engine&) {
         u.shieldCharges = 2;
         u.currentHP = big_int_tamsu(900);
     },
     -50, 950, "+50", green, 2},
    {"a dodged hit spends no charge",
     [](unit& u, engine&) {
         u.shieldCharges = 1;
         u.abilityDodge = 100;
     },
     70, 1000, "MISS", red, 1},
    {"a dodged hit spends no charge with numbers off",
     [](unit& u, engine&) {
         u.shieldCharges = 1;
         u.abilityDodge = 100;
     },
     70, 1000, nullptr, red, 1, false},
    {"parry then defence, grey number",
     [](unit& u, engine&) {
         u.abilityParry = 50;
         defence(u, 10);
     },
     100, 960, "40", grey},
    {"heal fills exactly to the maximum", [](unit& u, engine&) { u.currentHP = big_int_tamsu(990); }, -500, 1000, "+500",
     green},
    {"a hit on hit points above the maximum brings them down to it",
     [](unit& u, engine&) {
         u.isEnemy = true;
         u.currentHP = big_int_tamsu(3000);
     },
     100, 1000, "100", teal},
    {"a heal above the maximum also ends at the maximum",
     [](unit& u, engine&) {
         u.isEnemy = true;
         u.currentHP = big_int_tamsu(3000);
     },
     -100, 1000, "+100", green},
    {"a hit that leaves more than the maximum ends at the maximum",
     [](unit& u, engine&) {
         u.isEnemy = true;
         u.currentHP = big_int_tamsu(1500);
     },
     499, 1000, "499", teal},
    {"a hit that takes it below the maximum subtracts from what it has",
     [](unit& u, engine&) {
         u.isEnemy = true;
         u.currentHP = big_int_tamsu(1500);
     },
     600, 900, "600", teal},
    {"critical hit in yellow", [](unit& u, engine&) { u.takeCriticalDamage = true; }, 30, 970, "30", yellow},
    {"splash hit in its own colour", [](unit& u, engine&) { u.takeAoeDamage = true; }, 30, 970, "30", splash},
    {"enemy numbers are teal",
     [](unit& u, engine&) {
         u.isEnemy = true;
         u.canDropCard = false;
     },
     30, 970, "30", teal},
    {"the last hit point leaves zero, not less", [](unit& u, engine&) { u.currentHP = big_int_tamsu(20); }, 500, 0, "500",
     red},
};

class HitRule : public MainScene, public ::testing::WithParamInterface<HitCase> {};

// A unit on the field with 1000 of 1000 hit points.
unit* fieldUnit(engine& e) {
    rt::Object* o = rt::scene().createObject("target", e.canvas_world.get());
    o->transform().setLocalPosition({0.3f, 0.5f, 50});
    o->addComponent<rt::SpriteRenderer>();
    unit* u = o->addComponent<unit>();
    u->nama = "target";
    u->maxHP = big_int_tamsu(1000);
    u->currentHP = big_int_tamsu(1000);
    return u;
}

TEST_P(HitRule, Case) {
    const HitCase& c = GetParam();
    engine& e = started();
    save().opt_damageNumber = c.numbersOn;
    unit* u = fieldUnit(e);
    c.setUp(*u, e);
    const size_t numbersBefore = e.array_damage_number.size();
    big_int_tamsu amount(c.amount);
    u->takeDamage(amount, nullptr);

    EXPECT_DOUBLE_EQ(u->currentHP.storedInt, c.hpAfter);
    EXPECT_EQ(u->isDead, c.hpAfter == 0);
    EXPECT_EQ(u->shieldCharges, c.chargesAfter);
    if (!c.text) {
        EXPECT_EQ(e.array_damage_number.size(), numbersBefore);
        return;
    }
    ASSERT_EQ(e.array_damage_number.size(), numbersBefore + 1);
    rt::Object* n = e.array_damage_number.back().get();
    ASSERT_TRUE(n->activeSelf());
    auto* label = n->findChild(strings::ui::damageNumberText)->getComponent<rt::TextLabel>();
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(n->getComponent<rt::SpriteRenderer>()->color, c.plate);
    EXPECT_EQ(label->color, c.plate);  // the text carries the colour too
    // Above the unit, rising and fading on its own, back to the pool when faded.
    EXPECT_NEAR(n->transform().localPosition().x, 0.3f, 1e-5);
    EXPECT_NEAR(n->transform().localPosition().y, 0.69f, 1e-5);
    auto* tb = n->getComponent<TouchButton>();
    EXPECT_TRUE(tb->glideActive && tb->fadeActive && tb->disableThis);
    EXPECT_FALSE(u->takeCriticalDamage || u->takeAoeDamage);  // drawn once, then cleared
}

INSTANTIATE_TEST_SUITE_P(Table, HitRule, ::testing::ValuesIn(hitCases), [](const auto& info) {
    std::string s = info.param.name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
});

// A hit tints the unit red for 8 frames; a number rises, fades and goes back to the pool,
// and the pool hands the same number out again.
TEST_F(MainScene, HitFlashAndTheNumberGoesBackToItsPool) {
    engine& e = started();
    unit* u = fieldUnit(e);
    big_int_tamsu hit(10);
    u->takeDamage(hit, nullptr);
    EXPECT_EQ(u->getComponent<rt::SpriteRenderer>()->color, rt::Color(1, 0.45f, 0.45f, 1));
    EXPECT_EQ(u->hitFlashFrames, 8);
    rt::Object* n = e.array_damage_number.back().get();
    frame(30 + 40);  // 30 frames of delay, then half a second of fade
    EXPECT_FALSE(n->activeSelf());
    EXPECT_LT(n->getComponent<rt::SpriteRenderer>()->color.a, 0.01f);
    big_int_tamsu again(10);
    u->takeDamage(again, nullptr);
    EXPECT_EQ(e.array_damage_number.size(), 1u);
    EXPECT_TRUE(n->activeSelf());
    EXPECT_EQ(n->getComponent<rt::SpriteRenderer>()->color, rt::Color(0.6f, 0.23f, 0.23f, 1));
}

// A hit on the Wall puts the number at the attacker's height.
TEST_F(MainScene, TheWallsNumberStandsAtTheAttackersHeight) {
    engine& e = started();
    unit* wall = fieldUnit(e);
    wall->isWall = true;
    unit* attacker = fieldUnit(e);
    attacker->transform().setLocalPosition({1.0f, -0.4f, 50});
    big_int_tamsu hit(10);
    wall->takeDamage(hit, attacker);
    EXPECT_NEAR(e.array_damage_number.back()->transform().localPosition().y, -0.4f + 0.19f, 1e-5);
}

// The last charge breaks the shield: its overlay stays where it was, grows, fades and goes.
TEST_F(MainScene, TheLastChargeBreaksTheShield) {
    engine& e = started();
    unit* u = fieldUnit(e);
    rt::Object* overlay = rt::scene().createObject("shield", u->object());
    auto* sr = overlay->addComponent<rt::SpriteRenderer>();
    u->overlaySprite = sr;
    u->shieldCharges = 1;
    big_int_tamsu hit(10);
    u->takeDamage(hit, nullptr);
    EXPECT_EQ(u->shieldCharges, 0);
    EXPECT_EQ(u->overlaySprite, nullptr);
    EXPECT_EQ(overlay->parent(), e.canvas_world.get());
    auto* tb = overlay->getComponent<TouchButton>();
    ASSERT_NE(tb, nullptr);
    EXPECT_TRUE(tb->destroyThis && tb->fadeActive && tb->scaleActive);
    rt::Ref<rt::Object> ref(overlay);
    frame(50);
    EXPECT_FALSE(ref);
}

// Death: a hero's revive countdown by level and Hadez, the defeat test told; a unit dies once.
TEST_F(MainScene, DeathSetsTheReviveCountdown) {
    engine& e = started();
    struct Row {
        int level, hadez, countdown;
    };
    for (Row r : {Row{1, 0, 360}, Row{10, 0, 1020}, Row{1, 5, 288}, Row{7, 0, 780}}) {
        for (int i = 0; i < Qwerty::guardianSlots; ++i) save().userGuardianList[i] = Qwerty::guardian_none;
        save().userGuardianList[0] = r.hadez ? Qwerty::guardian_Hadez : Qwerty::guardian_none;
        save().userGuardianLevel[0] = r.hadez;
        unit* u = fieldUnit(e);
        u->level = r.level;
        big_int_tamsu hit(5000);
        u->takeDamage(hit, nullptr);
        EXPECT_TRUE(u->isDead);
        EXPECT_EQ(u->reviveCountdown, r.countdown) << "level " << r.level << " Hadez " << r.hadez;
    }
}

TEST_F(MainScene, AnEnemyDiesOnceAndLootsOnce) {
    engine& e = started();
    unit* u = fieldUnit(e);
    u->isEnemy = true;
    u->drop = big_int_tamsu(7);
    big_int_tamsu hit(5000);
    u->takeDamage(hit, nullptr);
    const size_t drops = e.array_drop_item.size();
    EXPECT_GE(drops, 1u);
    big_int_tamsu again(5000);
    u->takeDamage(again, nullptr);
    EXPECT_EQ(e.array_drop_item.size(), drops);
    EXPECT_DOUBLE_EQ(u->currentHP.storedInt, 0);
}

}  // namespace

// Numbers taken from the members the pool built ahead show as the first one does: the same
// components in the same order once shown and started, one sound source a button, and back
// to the pool when faded.
TEST_F(MainScene, NumbersBuiltAheadShowAsTheFirstOne) {
    engine& e = started();
    unit* u = fieldUnit(e);
    auto kinds = [](rt::Object* o) {
        std::vector<std::string> out;
        for (auto& c : o->components()) out.emplace_back(c->typeName());
        return out;
    };
    const std::vector<std::string> plateKinds{"SpriteRenderer", "TouchButton", "AudioSource"};
    const std::vector<std::string> textKinds{"TextLabel", "TouchButton", "AudioSource"};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6; ++i) {  // all in flight at once: the pool grows to six
            big_int_tamsu hit(10);
            u->takeDamage(hit, nullptr);
        }
        ASSERT_EQ(e.array_damage_number.size(), 6u);
        frame(1);  // the buttons start
        for (auto& ref : e.array_damage_number) {
            rt::Object* n = ref.get();
            ASSERT_NE(n, nullptr);
            rt::Object* text = n->findChild(strings::ui::damageNumberText);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(kinds(n), plateKinds);
            EXPECT_EQ(kinds(text), textKinds);
            for (rt::Object* o : {n, text}) {
                auto* tb = o->getComponent<TouchButton>();
                EXPECT_EQ(tb->audioSource, o->getComponent<rt::AudioSource>());
                EXPECT_TRUE(tb->fadeActive);
                EXPECT_EQ(tb->audioSource->object(), o);
            }
            EXPECT_EQ(text->getComponent<rt::TextLabel>()->text, "10");
        }
        frame(30 + 40);
        for (auto& ref : e.array_damage_number) EXPECT_FALSE(ref->activeSelf());
    }
}
