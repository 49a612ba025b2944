// Effective unit stats: guardian levels, running cards, costumes and the double-attack event.
#include "data/save_fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "strings/Data.h"

namespace {

// The tests share one record, q, fetched after the base SetUp has run. Units are plain local
// values whose getters read guardian levels, the stage and events from that record and the card
// countdowns from controller(), so a change to either shows in the next getter call.
class UnitStatsTest : public SaveStateTest {
protected:
    void SetUp() override {
        SaveStateTest::SetUp();
        q = Qwerty::getCurrent();
    }
    // Takes the first slot that holds this kind or is empty, so a second call for the same kind
    // replaces its level. This relies on a list filled from the front without gaps. With no such
    // slot left the call changes nothing.
    void own(Qwerty::Guardians kind, int level) {
        for (int i = 0; i < Qwerty::guardianSlots; ++i) {
            if (q->userGuardianList[i] == kind || q->userGuardianList[i] == Qwerty::guardian_none) {
                q->userGuardianList[i] = kind;
                q->userGuardianLevel[i] = level;
                return;
            }
        }
    }
    // An omitted look becomes the hero's own name, which stands for wearing no costume.
    static unit shooter(std::string_view name = strings::heroNameTed, std::string_view look = {}) {
        unit u;
        u.nama = std::string(name);
        u.images = std::string(look.empty() ? name : look);
        return u;
    }
    static unit enemy() {
        unit u;
        u.nama = "walker";
        u.isEnemy = true;
        return u;
    }
    Qwerty* q = nullptr;
};

TEST_F(UnitStatsTest, ChancesAreCappedAndCardsSetAHundred) {
    unit ted = shooter();
    ted.criticalChance = 90;
    own(Qwerty::guardian_Bhaal, 15);
    // 90 + 15 = 105, cut to 100.
    EXPECT_EQ(ted.getCriticalChance(), 100);

    unit bare = shooter();
    EXPECT_EQ(bare.getTeleportChance(), 0);
    // The card does not add to the base: a countdown of 1 takes the chance from 0 straight to 100.
    controller().batWing_countdown = 1;
    EXPECT_EQ(bare.getTeleportChance(), 100);

    unit e = enemy();
    e.teleportChance = 7;
    EXPECT_EQ(e.getTeleportChance(), 7);  // no guardian, no card for enemies
    EXPECT_EQ(e.getCriticalChance(), 0);
}

// Each chance has its own guardian and its own card; none of them moves another chance.
TEST_F(UnitStatsTest, EachChanceHasItsGuardianAndCard) {
    engine& e = controller();
    // Cards, guardians, the result of chances() and want share one index order: critical,
    // teleport, explosion, pierce. Reordering one list alone would pair the wrong things.
    int* cardOf[] = {&e.bearClaw_countdown, &e.batWing_countdown, &e.gorillaHand_countdown, &e.lionFace_countdown};
    const Qwerty::Guardians guardianOf[] = {Qwerty::guardian_Bhaal, Qwerty::guardian_Travelor,
                                            Qwerty::guardian_Exploda, Qwerty::guardian_Breaker};
    auto chances = [](const unit& u) {
        return std::vector<int>{u.getCriticalChance(), u.getTeleportChance(), u.getExplosionChance(),
                                u.getPierceChance()};
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Guardians of earlier rounds would otherwise stay owned and raise the other chances.
        q->userGuardianList.fill(Qwerty::guardian_none);
        own(guardianOf[k], 7);
        unit u = shooter();
        // Four different bases reveal a getter that reads the wrong field. For k = 2 want becomes
        // {1, 2, 10, 4}, then {1, 2, 100, 4} with the card on.
        u.criticalChance = 1;
        u.teleportChance = 2;
        u.explosionChance = 3;
        u.pierceChance = 4;
        std::vector<int> want = {1, 2, 3, 4};
        want[k] += 7;
        EXPECT_EQ(chances(u), want);
        *cardOf[k] = 1;
        want[k] = 100;
        EXPECT_EQ(chances(u), want);
        *cardOf[k] = 0;
    }
}

TEST_F(UnitStatsTest, CostumeBlastBonusesOnlyForTheirHero) {
    struct Case { std::string_view hero, look; int expl; };
    // From a base of 10, T2, C2 and L2 add 5 and T4 adds 40. The last three rows put a look on
    // another hero and stay at 10, so the pair decides, not the look alone.
    const Case cases[] = {
        {strings::heroNameTed, strings::costumeT2, 15},   {strings::heroNameTed, strings::costumeT4, 50},
        {strings::heroNameClaire, strings::costumeC2, 15}, {strings::heroNameLeon, strings::costumeL2, 15},
        {strings::heroNameClaire, strings::costumeT4, 10}, {strings::heroNameTed, strings::costumeC2, 10},
        {strings::heroNameSmith, strings::costumeT2, 10},
    };
    for (const auto& c : cases) {
        unit u = shooter(c.hero, c.look);
        u.explosionChance = 10;
        u.pierceChance = 10;
        EXPECT_EQ(u.getExplosionChance(), c.expl) << c.hero << " " << c.look;
        EXPECT_EQ(u.getPierceChance(), c.expl) << c.hero << " " << c.look;
    }
}

// Every costume look on its own hero, with no guardian and no card: what each one changes.
TEST_F(UnitStatsTest, EachCostumeBonus) {
    struct Case { std::string_view hero, look; double hp; int range; double damage; int blast; };
    // The bases are 100, 100 and 1000, so 110 is a tenth more and 600 is four tenths less. Leon's
    // L4 takes 100 hit points to 1100, a factor of 11.
    const Case cases[] = {
        {strings::heroNameTed, strings::heroNameTed, 100, 100, 1000, 0},
        {strings::heroNameTed, strings::costumeT1, 110, 110, 1000, 0},
        {strings::heroNameTed, strings::costumeT2, 100, 110, 1000, 5},
        {strings::heroNameTed, strings::costumeT3, 100, 100, 1100, 0},
        {strings::heroNameTed, strings::costumeT4, 100, 100, 600, 40},
        {strings::heroNameClaire, strings::costumeC1, 110, 110, 1000, 0},
        {strings::heroNameClaire, strings::costumeC2, 100, 110, 1000, 5},
        {strings::heroNameClaire, strings::costumeC3, 100, 100, 1100, 0},
        {strings::heroNameClaire, strings::costumeC4, 100, 100, 1000, 0},  // its boost grows in battle
        {strings::heroNameLeon, strings::costumeL1, 110, 110, 1000, 0},
        {strings::heroNameLeon, strings::costumeL2, 100, 110, 1000, 5},
        {strings::heroNameLeon, strings::costumeL3, 100, 100, 1100, 0},
        {strings::heroNameLeon, strings::costumeL4, 1100, 100, 1000, 0},
        {strings::heroNameSmith, strings::costumeT3, 100, 100, 1000, 0},
    };
    // Called for its effect alone: getRange() logs an error while there is no controller.
    controller();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << " " << c.look);
        unit u = shooter(c.hero, c.look);
        u.maxHP.storedInt = 100;
        u.range = 100;
        u.attack.storedInt = 1000;
        EXPECT_EQ(u.getMaxHp().storedInt, c.hp);
        EXPECT_EQ(u.getRange(), c.range);
        EXPECT_EQ(u.getShotDamage().storedInt, c.damage);
        EXPECT_EQ(u.getExplosionChance(), c.blast);
        EXPECT_EQ(u.getPierceChance(), c.blast);
        EXPECT_EQ(u.getCriticalChance(), 0);
        EXPECT_EQ(u.getTeleportChance(), 0);
    }
}

TEST_F(UnitStatsTest, MaxHitPoints) {
    // Cupid at level 2 is worth 0.1 to the heroes, Oracle at level 4 is worth 0.2 to the Wall.
    // Costume and guardian shares are added before multiplying: Leon in L1 gets 100 x (1 + 0.1 +
    // 0.1) = 120, not 100 x 1.1 x 1.1 = 121.
    own(Qwerty::guardian_Cupid, 2);
    own(Qwerty::guardian_Oracle, 4);
    struct Case { unit u; double want; };
    unit wall = shooter(strings::heroNameWall);
    wall.isWall = true;
    Case cases[] = {
        {shooter(strings::heroNameLeon, strings::costumeL4), 1110},  // 11 + 0.05 per Cupid level
        {shooter(strings::heroNameLeon, strings::costumeL1), 120},
        {shooter(strings::heroNameTed), 110},
        {shooter(strings::heroNameClaire, strings::costumeL4), 110},  // not her costume
        {wall, 120},
        {enemy(), 100},
    };
    for (auto& c : cases) {
        c.u.maxHP.storedInt = 100;
        EXPECT_EQ(c.u.getMaxHp().storedInt, c.want) << c.u.nama << " " << c.u.images;
    }
}

TEST_F(UnitStatsTest, OnlyTheWallsDefenceGrows) {
    // Atlas gives 0.03 per level, so level 5 makes the factor 1.15, and the product is cut to a
    // whole number.
    own(Qwerty::guardian_Atlas, 5);
    unit wall = shooter(strings::heroNameWall);
    wall.isWall = true;
    wall.defense.storedInt = 100;
    EXPECT_EQ(wall.getDefense().storedInt, 114);  // 1.15 in single precision is just below
    wall.defense.storedInt = 1000;
    EXPECT_EQ(wall.getDefense().storedInt, 1149);
    unit ted = shooter();
    ted.defense.storedInt = 100;
    EXPECT_EQ(ted.getDefense().storedInt, 100);
    // An enemy gets no Atlas bonus even with isWall set.
    unit e = enemy();
    e.isWall = true;
    e.defense.storedInt = 100;
    EXPECT_EQ(e.getDefense().storedInt, 100);
}

TEST_F(UnitStatsTest, AttackIntervalRoundsHalfToEven) {
    engine& e = controller();
    struct Case { float speed; int chrono; float boost; bool cheetah; bool isEnemy; float want; };
    // The cheetah card halves the interval, then ties between hundredths go to the even one: 16.5
    // becomes 16, where rounding half up would give 17. The boost of 10 fits a division, 0.9 / 1.1
    // = 0.818, since 0.9 x 0.9 would end at 0.81.
    const Case cases[] = {
        {0.33f, 0, 0, true, false, 0.16f},  // 16.5 hundredths
        {0.35f, 0, 0, true, false, 0.18f},  // 17.5 hundredths
        {0.9f, 3, 0, false, false, 0.85f},
        {0.9f, 0, 10, false, false, 0.82f},
        {0.9f, 3, 0, true, true, 0.9f},     // enemies: no Chrono, no card
        {2.4f, 0, 0, false, false, 2.4f},
    };
    for (const auto& c : cases) {
        // Level and card are rewritten for each case, so nothing carries over. With chrono 0 the
        // guardian is still listed, and level 0 must change nothing.
        q->userGuardianList[0] = Qwerty::guardian_Chrono;
        q->userGuardianLevel[0] = c.chrono;
        e.cheetahLeg_countdown = c.cheetah ? 1 : 0;
        unit u = c.isEnemy ? enemy() : shooter();
        u.speed = c.speed;
        u.speed_shinobi_boost = c.boost;
        EXPECT_FLOAT_EQ(u.getAttackInterval(), c.want) << c.speed << " chrono " << c.chrono;
    }
}

TEST_F(UnitStatsTest, Range) {
    unit ted = shooter();
    ted.range = 170;
    // This part has to run before controller() is first called. Clearing the log makes the count
    // cover just the next call.
    rt::Log::clear();
    EXPECT_EQ(ted.getRange(), 170);
    EXPECT_EQ(rt::Log::errorCount(), 1u);  // no controller
    own(Qwerty::guardian_Artemis, 15);
    engine& e = controller();
    EXPECT_EQ(ted.getRange(), 195);
    e.eagleEye_countdown = 5;
    // 170 x 1.15 = 195.5 was first cut to 195, and the card doubles that cut value; 2 x 195.5
    // would give 391.
    EXPECT_EQ(ted.getRange(), 390);
    unit t1 = shooter(strings::heroNameTed, strings::costumeT1);
    t1.range = 170;
    EXPECT_EQ(t1.getRange(), 409);  // (2 + 0.1) x 195
    unit en = enemy();
    en.range = 170;
    EXPECT_EQ(en.getRange(), 170);
}

TEST_F(UnitStatsTest, ShotDamage) {
    unit ted = shooter();
    ted.attack.storedInt = 13;
    ted.speed = 0.9f;
    EXPECT_EQ(ted.getShotDamage().storedInt, 11);  // 13 x 0.9f is just below 11.7

    own(Qwerty::guardian_Ares, 10);       // +0.1
    own(Qwerty::guardian_Amaterasu, 5);   // +0.1 on even stages
    own(Qwerty::guardian_Tsukuyomi, 10);  // +0.2 on odd stages
    own(Qwerty::guardian_Fortitude, 2);   // Ted +0.1
    unit base = shooter();
    base.attack.storedInt = 1000;
    // Stage 4 is even, so Amaterasu counts and Tsukuyomi does not: 1 + 0.1 + 0.1 + 0.1 = 1.3.
    q->userStage = 4;
    EXPECT_EQ(base.getShotDamage().storedInt, 1300);
    q->userStage = 5;
    // The factor is summed in single precision: 1.1 + 0.2 + 0.1 ends just below 1.4.
    EXPECT_EQ(base.getShotDamage().storedInt, 1399);
    unit claire = shooter(strings::heroNameClaire);
    claire.attack.storedInt = 1000;
    EXPECT_EQ(claire.getShotDamage().storedInt, 1299);  // no Ted bonus; 1.1 + 0.2 just below 1.3
    // inspire adds 1 to the factor, 1.3 to 2.3; doubling the damage would give about 2598.
    controller().inspire_countdown = 1;
    EXPECT_EQ(claire.getShotDamage().storedInt, 2299);
    unit t4 = shooter(strings::heroNameTed, strings::costumeT4);
    t4.attack.storedInt = 1000;
    EXPECT_EQ(t4.getShotDamage().storedInt, 2000);  // 1 + 0.1 + 0.2 + 0.1 + 1 - 0.4

    // Enemies ignore every bonus but the saved double attack; the Wall gets the event too.
    unit e = enemy();
    e.attack.storedInt = 100;
    // Unlike a hero's, an enemy's speed does not scale its damage: 100 stays 100 at speed 2.
    e.speed = 2;
    EXPECT_EQ(e.getShotDamage().storedInt, 100);
    unit wall = shooter(strings::heroNameWall);
    wall.isWall = true;
    wall.attack.storedInt = 250;
    wall.speed = 0.7f;
    EXPECT_EQ(wall.getShotDamage().storedInt, 174);  // 250 x 0.7f is just below 175
    // The event doubles the finished whole number: the Wall's 174 becomes 348, while doubling
    // before the cut would give 349.
    q->userEvent[Qwerty::event_premium_item_double_attack] = 1;
    EXPECT_EQ(e.getShotDamage().storedInt, 200);
    EXPECT_EQ(wall.getShotDamage().storedInt, 348);
}

// Each of Ted, Claire and Leon has a damage guardian of their own; Smith has none.
TEST_F(UnitStatsTest, HeroDamageGuardians) {
    // All three are owned at once, at levels worth 0.1, 0.2 and 0.3, so a hero given the wrong
    // guardian or a sum of several would miss the expected value.
    own(Qwerty::guardian_Fortitude, 2);
    own(Qwerty::guardian_Justice, 4);
    own(Qwerty::guardian_Prudence, 6);
    struct Case { std::string_view hero; double damage; };
    const Case cases[] = {
        {strings::heroNameTed, 1100},
        {strings::heroNameClaire, 1200},
        {strings::heroNameLeon, 1299},  // 1 + 0.3 in single precision is just below 1.3
        {strings::heroNameSmith, 1000},
    };
    for (const auto& c : cases) {
        unit u = shooter(c.hero);
        u.attack.storedInt = 1000;
        EXPECT_EQ(u.getShotDamage().storedInt, c.damage) << c.hero;
    }
}

// The using-declaration makes tickHitFlash() public here, so the test can step the countdown by
// hand.
class Flashing : public unit {
public:
    using unit::tickHitFlash;
};

TEST_F(UnitStatsTest, HitFlashTurnsWhiteAtTheEnd) {
    rt::Object* o = rt::scene().createObject("target");
    auto* sr = o->addComponent<rt::SpriteRenderer>();
    auto* u = o->addComponent<Flashing>();
    sr->color = rt::Color(1, 0.45f, 0.45f, 1);
    // The first tick goes from 2 to 1 and leaves the tint alone; the second reaches 0 and sets
    // white.
    u->hitFlashFrames = 2;
    u->tickHitFlash();
    EXPECT_EQ(sr->color, rt::Color(1, 0.45f, 0.45f, 1));
    u->tickHitFlash();
    EXPECT_EQ(sr->color, rt::Color(1, 1, 1, 1));
    EXPECT_EQ(u->hitFlashFrames, 0);
    // Black is neither the tint nor white, so a tick at 0 that still painted would show.
    sr->color = rt::Color(0, 0, 0, 1);
    u->tickHitFlash();  // nothing left to count
    EXPECT_EQ(sr->color, rt::Color(0, 0, 0, 1));
}

}  // namespace
