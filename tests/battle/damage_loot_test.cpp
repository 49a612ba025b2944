// Loot of dying enemies with the seeded random source: boss tokens and jackpot cards, the
// card pity, materials by stage bracket, gold with Midas and Fortuna, challenge currencies.
#include <map>

#include "battle/DropItem.h"
#include "game/fixture.h"
#include "strings/Ui.h"
#include "support/seeded_draws.h"

namespace {

class Loot : public gtest_game::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        started();
    }
    unit* enemy(bool boss = false) {
        rt::Object* o = rt::scene().createObject("enemy", e->canvas_world.get());
        o->transform().setLocalPosition({0.8f, 0.2f, 20});
        unit* u = o->addComponent<unit>();
        u->isEnemy = true;
        u->isBoss = boss;
        u->drop = big_int_tamsu(12);
        return u;
    }
    void own(Qwerty::Guardians kind, int level) {
        save().userGuardianList[0] = kind;
        save().userGuardianLevel[0] = level;
    }
    // Drops live on the field right now, by kind, and the amounts they carry.
    std::map<int, int> liveDrops(std::vector<double>* amounts = nullptr, int kind = -1) const {
        std::map<int, int> n;
        for (auto& d : e->array_drop_item)
            if (d->isActive && d->object()->activeSelf()) {
                n[d->dropType] += 1;
                if (amounts && d->dropType == kind) amounts->push_back(d->amount.storedInt);
            }
        return n;
    }
    void clearDrops() {
        for (auto& d : e->array_drop_item) {
            d->isActive = false;
            d->object()->setActive(false);
        }
    }
};

TEST_F(Loot, BossTokensByStageAndAJackpotCardHalfTheTime) {
    struct Row {
        int stage;
        double tokens;
    };
    for (Row r : {Row{10, 1}, Row{40, 3}, Row{499, 25}, Row{500, 26}, Row{600, 36}}) {
        save().userStage = r.stage;
        unit* boss = enemy(true);
        boss->canDropCard = false;
        boss->dropLoot();
        std::vector<double> tokens;
        liveDrops(&tokens, DropItem::drop_token);
        ASSERT_EQ(tokens.size(), 1u) << r.stage;
        EXPECT_DOUBLE_EQ(tokens[0], r.tokens) << r.stage;
        clearDrops();
    }
    save().userStage = 40;
    int jackpots = 0;
    for (int i = 0; i < 400; ++i) {
        unit* boss = enemy(true);
        boss->canDropCard = false;
        boss->dropLoot();
        std::vector<double> cards;
        liveDrops(&cards, DropItem::drop_card);
        for (double c : cards) EXPECT_EQ(c, Qwerty::cards_jackpot);
        jackpots += static_cast<int>(cards.size());
        clearDrops();
    }
    EXPECT_GT(jackpots, 400 * 0.51 - 45);
    EXPECT_LT(jackpots, 400 * 0.51 + 45);
    // A second boss of the stage drops no tokens.
    unit* second = enemy(true);
    second->canDropToken = false;
    second->canDropCard = false;
    second->dropLoot();
    EXPECT_EQ(liveDrops().count(DropItem::drop_token), 0u);
}

// The pity value grows by a fifth on every miss and resets only on a card; a boss rolls a
// doubled number.
TEST_F(Loot, CardPityGrowsOnMissesAndBossesRollDoubled) {
    save().userStage = 11;
    const int expected[] = {1, 2, 3, 4, 6, 8, 10, 13, 16, 20, 25, 31, 38, 46, 56, 68, 82, 99, 120, 145};
    save().cardDropChancePlus = 0;
    for (int want : expected) {
        enemy()->dropLoot();
        if (liveDrops().count(DropItem::drop_card)) {
            EXPECT_EQ(save().cardDropChancePlus, 0);
            GTEST_SKIP() << "a card at one in thousands: the seed changed";
        }
        EXPECT_EQ(save().cardDropChancePlus, want);
        clearDrops();
    }
    int normalCards = 0, bossCards = 0;
    for (int i = 0; i < 300; ++i) {
        save().cardDropChancePlus = 5000;
        enemy()->dropLoot();
        normalCards += liveDrops()[DropItem::drop_card];
        clearDrops();
        save().cardDropChancePlus = 5000;
        unit* boss = enemy(true);
        boss->canDropToken = false;
        boss->dropLoot();
        bossCards += liveDrops()[DropItem::drop_card];
        clearDrops();
    }
    // Half of the rolls fall below 5001; doubled, a quarter.
    EXPECT_NEAR(normalCards, 150, 30);
    EXPECT_NEAR(bossCards, 75, 25);
    // The card found resets the pity.
    save().cardDropChancePlus = 20000;
    enemy()->dropLoot();
    EXPECT_EQ(save().cardDropChancePlus, 0);
    EXPECT_EQ(liveDrops()[DropItem::drop_card], 1);
}

TEST_F(Loot, NoCardOrMaterialUpToStageTen) {
    save().userStage = 10;
    for (int i = 0; i < 50; ++i) {
        save().cardDropChancePlus = 20000;
        unit* boss = enemy(true);
        boss->dropLoot();
    }
    for (auto [kind, count] : liveDrops())
        EXPECT_TRUE(kind == DropItem::drop_gold || kind == DropItem::drop_token || kind == DropItem::drop_card) << kind;
    // The only cards are the bosses' jackpots.
    std::vector<double> cards;
    liveDrops(&cards, DropItem::drop_card);
    for (double c : cards) EXPECT_EQ(c, Qwerty::cards_jackpot);
}

// Materials by bracket: only the bracket's kinds, about as often as its ranges say, none from
// the seventh weapon stage on, and a Richie roll that adds ten and never misses.
TEST_F(Loot, MaterialsFollowTheStageBracket) {
    using D = DropItem;
    struct Row {
        int stage;
        std::vector<int> kinds;
        double share;  // of the rolls that give a material
    };
    const Row rows[] = {
        {50, {D::drop_screw, D::drop_ironPiece}, 801 / 1000.0},
        {100, {D::drop_screw, D::drop_ironPiece, D::drop_silverOre}, 801 / 1000.0},
        {200, {D::drop_goldScrew, D::drop_silverOre, D::drop_goldDust}, 601 / 1000.0},
        {250, {D::drop_goldScrew, D::drop_goldDust, D::drop_dragonScale, D::drop_warriorSoul}, 741 / 1000.0},
        {400, {D::drop_dogBone, D::drop_woodenBoard, D::drop_terraScrew, D::drop_terraStar}, 741 / 1000.0},
        {521, {}, 0},
    };
    for (const Row& r : rows) {
        save().userStage = r.stage;
        clearDrops();
        const int deaths = 400;
        for (int i = 0; i < deaths; ++i) {
            save().cardDropChancePlus = 0;
            unit* u = enemy();
            u->dropLoot();
        }
        int materials = 0;
        for (auto [kind, count] : liveDrops()) {
            if (kind == D::drop_gold || kind == D::drop_card) continue;
            EXPECT_NE(std::find(r.kinds.begin(), r.kinds.end(), kind), r.kinds.end()) << r.stage << " kind " << kind;
            materials += count;
        }
        EXPECT_NEAR(materials, deaths * r.share, 40) << r.stage;
    }
    // Richie: ten more rolls, all within the ranges.
    save().userStage = 50;
    own(Qwerty::guardian_Richie, 100);
    clearDrops();
    unit* u = enemy();
    u->dropLoot();
    auto n = liveDrops();
    EXPECT_EQ(n[D::drop_screw] + n[D::drop_ironPiece], 11);
    // A boss rolls 3 to 13 times.
    own(Qwerty::guardian_none, 0);
    for (int i = 0; i < 20; ++i) {
        clearDrops();
        save().userStage = 50;
        unit* boss = enemy(true);
        boss->dropLoot();
        auto b = liveDrops();
        EXPECT_LE(b[D::drop_screw] + b[D::drop_ironPiece], 13);
    }
    // An enemy that may not drop cards drops no materials either.
    clearDrops();
    unit* bomb = enemy();
    bomb->canDropCard = false;
    bomb->dropLoot();
    EXPECT_EQ(liveDrops().size(), 1u);
}

// The borders of every bracket's ranges, each roll put exactly on a border: a plain enemy's
// death rolls its card (missed here), the Richie roll, then one material roll from 0 to 999.
// The bracket is the first whose stage limit lies above the stage (81, 151, 221, 301, 391, 521).
TEST_F(Loot, MaterialRollsOnTheBordersOfEachBracket) {
    using D = DropItem;
    constexpr int none = -1;
    struct Row {
        int stage, roll, kind;
    };
    const Row rows[] = {
        {50, 0, D::drop_screw},         {50, 500, D::drop_screw},        {50, 501, D::drop_ironPiece},
        {50, 800, D::drop_ironPiece},   {50, 801, none},                 {80, 450, D::drop_screw},
        {81, 450, D::drop_ironPiece},   {100, 400, D::drop_screw},       {100, 401, D::drop_ironPiece},
        {100, 600, D::drop_ironPiece},  {100, 601, D::drop_silverOre},   {100, 800, D::drop_silverOre},
        {100, 801, none},               {150, 801, none},                {151, 300, D::drop_goldScrew},
        {200, 301, D::drop_silverOre},  {200, 450, D::drop_silverOre},   {200, 451, D::drop_goldDust},
        {200, 600, D::drop_goldDust},   {220, 601, none},                {221, 200, D::drop_goldScrew},
        {250, 201, D::drop_goldDust},   {250, 500, D::drop_goldDust},    {250, 501, D::drop_dragonScale},
        {250, 620, D::drop_dragonScale}, {250, 621, D::drop_warriorSoul}, {300, 740, D::drop_warriorSoul},
        {300, 741, none},               {301, 200, D::drop_dragonScale}, {350, 201, D::drop_warriorSoul},
        {350, 501, D::drop_dogBone},    {350, 621, D::drop_woodenBoard}, {390, 740, D::drop_woodenBoard},
        {391, 200, D::drop_dogBone},    {400, 201, D::drop_woodenBoard}, {400, 500, D::drop_woodenBoard},
        {400, 501, D::drop_terraScrew}, {400, 620, D::drop_terraScrew},  {400, 621, D::drop_terraStar},
        {520, 740, D::drop_terraStar},  {520, 741, none},                {521, 0, none},
    };
    for (const Row& r : rows) {
        save().userStage = r.stage;
        save().cardDropChancePlus = 0;
        clearDrops();
        gtest_support::seedFor([&] {
            return rt::Random::range(0, 9999) != 0 && rt::Random::range(0, 9999) >= 0 && rt::Random::range(0, 999) == r.roll;
        });
        enemy()->dropLoot();
        std::map<int, int> n = liveDrops();
        n.erase(D::drop_gold);
        if (r.kind == none) {
            EXPECT_TRUE(n.empty()) << "stage " << r.stage << " roll " << r.roll << ": kind " << n.begin()->first;
        } else {
            EXPECT_EQ(n.size(), 1u) << "stage " << r.stage << " roll " << r.roll;
            EXPECT_EQ(n[r.kind], 1) << "stage " << r.stage << " roll " << r.roll;
        }
    }
}

TEST_F(Loot, GoldWithMidasAndFortuna) {
    save().userStage = 5;
    unit* u = enemy();
    u->dropLoot();
    std::vector<double> gold;
    liveDrops(&gold, DropItem::drop_gold);
    EXPECT_EQ(gold, std::vector<double>{12});
    clearDrops();
    e->midasTouch_countdown = 1;
    enemy()->dropLoot();
    EXPECT_EQ(liveDrops()[DropItem::drop_gold], 2);
    e->midasTouch_countdown = 0;
    // Fortuna at level 400 always hits (25 x 400 = 10000): ten more gold drops, never for a boss.
    own(Qwerty::guardian_Fortuna, 400);
    clearDrops();
    enemy()->dropLoot();
    EXPECT_EQ(liveDrops()[DropItem::drop_gold], 11);
    clearDrops();
    unit* boss = enemy(true);
    boss->dropLoot();
    EXPECT_EQ(liveDrops()[DropItem::drop_gold], 1);
}

// Challenge 1 at its stage 0 without Goldia: f = 20, one pumpkin in about 21 % of deaths,
// plus one under Midas; no gold, tokens, cards or materials.
TEST_F(Loot, ChallengeCurrencyOnly) {
    save().userStage = 300;
    e->_gameChallengeActive = std::string(strings::ui::challengeKey1);
    e->_gameChallengeStage = 0;
    for (int i = 0; i < 500; ++i) {
        save().cardDropChancePlus = 20000;
        enemy(true)->dropLoot();
    }
    auto n = liveDrops();
    EXPECT_EQ(n.size(), 1u);
    EXPECT_NEAR(n[DropItem::drop_pumpkin], 500 * 0.21, 30);
    clearDrops();
    e->midasTouch_countdown = 5;
    for (int i = 0; i < 100; ++i) enemy()->dropLoot();
    EXPECT_GE(liveDrops()[DropItem::drop_pumpkin], 100);
    e->midasTouch_countdown = 0;
    // Challenge 3 at stage 12 with Goldia 10: 14 x 1.2^12 x 2 = 249.6..., two or three orbs.
    clearDrops();
    e->_gameChallengeActive = std::string(strings::ui::challengeKey3);
    e->_gameChallengeStage = 12;
    own(Qwerty::guardian_Goldia, 10);
    unit* u = enemy();
    u->dropLoot();
    int orbs = liveDrops()[DropItem::drop_magicOrb];
    EXPECT_TRUE(orbs == 2 || orbs == 3) << orbs;
    // An unknown challenge pays nothing (and says so in the log).
    clearDrops();
    e->_gameChallengeActive = "nonsense";
    enemy()->dropLoot();
    EXPECT_TRUE(liveDrops().empty());
}

// The same seed gives the same loot.
TEST_F(Loot, SameSeedSameLoot) {
    auto run = [&] {
        clearDrops();
        rt::Random::seed(99);
        save().userStage = 300;
        save().cardDropChancePlus = 0;
        std::vector<int> kinds;
        for (int i = 0; i < 30; ++i) enemy(i % 10 == 0)->dropLoot();
        for (auto& d : e->array_drop_item)
            if (d->isActive) kinds.push_back(d->dropType);
        return kinds;
    };
    std::vector<int> first = run();
    EXPECT_EQ(first, run());
    EXPECT_GT(first.size(), 30u);
}

}  // namespace
