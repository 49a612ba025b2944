// Cards played in the running main scene: timed effects and their end, the still-running
// refusal, spending a card and closing the gap, the blocking windows, the instant cards,
// summons from cards, and the guardians that act by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/unit_bullet.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "battle/unit_summon.h"
#include "fixture.h"
#include "strings/Art.h"
#include "data/ResourceManager.h"
#include "scene/SceneTools.h"
#include "runtime/render/SpriteRenderer.h"
#include "strings/Cards.h"
#include "strings/Data.h"
#include "support/seeded_draws.h"

namespace {

using gtest_game::MainScene;

class CardsInPlay : public MainScene {
protected:
    // A running main scene with the given cards in slots 0, 1, ... (count 1 each unless said).
    engine& withCards(std::initializer_list<Qwerty::Cards> kinds, int count = 1) {
        Qwerty& q = save();
        int slot = 0;
        for (auto k : kinds) {
            q.userCardList[slot] = k;
            q.userCardNumber[slot] = count;
            ++slot;
        }
        return started();
    }
    int count(int slot) { return save().userCardNumber[slot]; }
    int kind(int slot) { return save().userCardList[slot]; }
    int cardsUsed() { return save().getEvent(Qwerty::event_achievement_cards_used_count); }
};

TEST_F(CardsInPlay, TimedCardsRunTheirCountdownsAndEndOnTime) {
    struct Case {
        Qwerty::Cards card;
        int engine::*countdown;
        int frames;
    };
    const Case cases[] = {
        {Qwerty::cards_inspire, &engine::inspire_countdown, 1800},
        {Qwerty::cards_midasTouch, &engine::midasTouch_countdown, 1800},
        {Qwerty::cards_freezingAura, &engine::freezingAura_countdown, 1800},
        {Qwerty::cards_invulnerable, &engine::invulnerable_countdown, 600},
        {Qwerty::cards_eagleEye, &engine::eagleEye_countdown, 1800},
        {Qwerty::cards_bearClaw, &engine::bearClaw_countdown, 1800},
        {Qwerty::cards_batWing, &engine::batWing_countdown, 1800},
        {Qwerty::cards_gorillaHand, &engine::gorillaHand_countdown, 1800},
        {Qwerty::cards_lionFace, &engine::lionFace_countdown, 1800},
        {Qwerty::cards_cheetahLeg, &engine::cheetahLeg_countdown, 1800},
    };
    std::vector<Qwerty::Cards> all;
    for (const auto& c : cases) all.push_back(c.card);
    Qwerty& q = save();
    for (size_t i = 0; i < all.size(); ++i) {
        q.userCardList[i] = all[i];
        q.userCardNumber[i] = 2;
    }
    engine& g = started();
    for (size_t i = 0; i < all.size(); ++i) g.useCard(static_cast<int>(i));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(g.*cases[i].countdown, cases[i].frames) << "card " << cases[i].card;
        EXPECT_EQ(count(static_cast<int>(i)), 1);
    }
    EXPECT_EQ(cardsUsed(), 10);
    // Auras on the shooters (Ted is unlocked on a new game), overlays on the field.
    unit_hero* ted = q.findHero(strings::heroNameTed);
    ASSERT_NE(ted, nullptr);
    EXPECT_NE(ted->object()->findChild(strings::cards::effectInspire.name), nullptr);
    EXPECT_NE(ted->object()->findChild(strings::cards::effectCheetahLeg.name), nullptr);
    EXPECT_TRUE(g.midasTouchEffect && g.freezingAuraEffect && g.invulnerableEffect && g.freezingAuraParticles);
    // A second use while it runs is refused and keeps the card, for every timed card, and the
    // running effect goes on unchanged.
    rt::Log::clear();
    g.tickCardEffects();
    for (size_t i = 0; i < all.size(); ++i) {
        g.useCard(static_cast<int>(i));
        EXPECT_EQ(count(static_cast<int>(i)), 1) << "card " << cases[i].card;
        EXPECT_EQ(g.*cases[i].countdown, cases[i].frames - 1) << "card " << cases[i].card;
    }
    EXPECT_EQ(cardsUsed(), 10);
    g.*cases[3].countdown = 600;  // the invulnerable card's clock from here on, as if just played
    // Pausing stops the clocks.
    g.isPaused = true;
    frame(30);
    EXPECT_EQ(g.invulnerable_countdown, 600);
    g.isPaused = false;
    frame(599);
    EXPECT_EQ(g.invulnerable_countdown, 1);
    rt::Ref<rt::Object> overlay(g.invulnerableEffect.get());
    frame();
    EXPECT_EQ(g.invulnerable_countdown, 0);
    EXPECT_FALSE(g.invulnerableEffect);
    frame(70);  // the overlay fades out over a second, then goes
    EXPECT_FALSE(overlay);
    frame(1200);
    for (const auto& c : cases) EXPECT_EQ(g.*c.countdown, 0);
    EXPECT_EQ(ted->object()->findChild(strings::cards::effectInspire.name), nullptr);
    // The card can be played again once its effect is over.
    g.useCard(0);
    EXPECT_EQ(g.inspire_countdown, 1800);
    EXPECT_EQ(kind(0), Qwerty::cards_midasTouch);  // the spent slot closed up
    EXPECT_EQ(kind(9), Qwerty::cards_none);
}

TEST_F(CardsInPlay, SpendingTheLastCardClosesTheGap) {
    engine& g = withCards({Qwerty::cards_lottery, Qwerty::cards_fly, Qwerty::cards_teleporter, Qwerty::cards_candy,
                           Qwerty::cards_inspire});
    g.useCard(2);
    EXPECT_EQ(kind(0), Qwerty::cards_lottery);
    EXPECT_EQ(kind(1), Qwerty::cards_fly);
    EXPECT_EQ(kind(2), Qwerty::cards_candy);
    EXPECT_EQ(kind(3), Qwerty::cards_inspire);
    EXPECT_EQ(kind(4), Qwerty::cards_none);
    EXPECT_EQ(count(4), 0);
    // Saved at once: the store holds the closed list.
    EXPECT_EQ(rt::Prefs::instance().getInt(strings::numberedKey(strings::prefixCardKind, 2)), Qwerty::cards_candy);
}

TEST_F(CardsInPlay, NothingIsPlayedUnderABlockingWindowOrFromNoCard) {
    engine& g = withCards({Qwerty::cards_inspire, Qwerty::cards_cheetahLeg});
    for (bool engine::*window : {&engine::isChallengePanelOpen, &engine::isCostumePanelOpen,
                                 &engine::isCraftingPanelOpen, &engine::isGuardianPickOpen,
                                 &engine::isRebirthPanelOpen}) {
        g.*window = true;
        g.useCard(0);
        g.*window = false;
    }
    EXPECT_EQ(g.inspire_countdown, 0);
    EXPECT_EQ(count(0), 1);
    // A slot outside the list, an empty slot and a slot whose count is 0 do nothing either.
    // Slot 0 holds a dozen cards and the first event is set, so that a read just past the end
    // of the list would find a card kind (12) and a count there.
    save().userCardNumber[0] = 12;
    save().userEvent[0] = 1;
    save().userCardNumber[1] = 0;
    for (int slot : {-1, 99, 1000, 2, 1}) g.useCard(slot);
    EXPECT_EQ(g.cheetahLeg_countdown, 0);
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(cardsUsed(), 0);
}

TEST_F(CardsInPlay, PhoenixFeatherNeedsAFallenShooter) {
    engine& g = withCards({Qwerty::cards_phoenixFeather});
    unit_hero* wall = save().findHero(strings::heroNameWall);
    unit_hero* ted = save().findHero(strings::heroNameTed);
    ASSERT_TRUE(wall && ted);
    wall->isDead = true;  // a fallen Wall does not count
    g.useCard(0);
    EXPECT_EQ(count(0), 1);
    EXPECT_TRUE(wall->isDead);
    ted->isDead = true;
    g.useCard(0);
    EXPECT_FALSE(ted->isDead);
    EXPECT_EQ(kind(0), Qwerty::cards_none);
}

TEST_F(CardsInPlay, GemStaysAndFlyIsSpentForNothing) {
    engine& g = withCards({Qwerty::cards_gem, Qwerty::cards_fly});
    g.useCard(0);
    EXPECT_EQ(kind(0), Qwerty::cards_gem);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(cardsUsed(), 0);
    g.useCard(1);
    EXPECT_EQ(kind(1), Qwerty::cards_none);
    EXPECT_EQ(cardsUsed(), 1);
}

TEST(CardOdds, JackpotCountsByRoll) {
    const std::pair<int, int> cases[] = {{0, 2},  {50, 2}, {51, 3}, {75, 3}, {76, 4},  {88, 4},
                                         {89, 6}, {94, 6}, {95, 7}, {98, 7}, {99, 10}, {101, 10}};
    for (auto [roll, n] : cases) EXPECT_EQ(engine::jackpotCardCount(roll), n) << roll;
}

// Candy: a roll of 0-24 levels Leon when he plays; 25-49, or a roll for a Leon who does not
// play, Claire when she plays; otherwise Ted below 75 and the Wall from 75. Smith never.
TEST_F(CardsInPlay, CandyLevelsTheHeroItsRollPicks) {
    engine& g = withCards({Qwerty::cards_candy}, 30);
    namespace s = strings;
    const std::string_view names[] = {s::heroNameWall, s::heroNameTed, s::heroNameClaire, s::heroNameSmith, s::heroNameLeon};
    for (auto n : names) save().findHero(n)->activate();
    struct Case {
        int roll;
        bool claire, leon;  // which of the two play
        std::string_view levelled;
    };
    const Case cases[] = {
        {0, true, true, s::heroNameLeon},     {24, true, true, s::heroNameLeon},   {25, true, true, s::heroNameClaire},
        {49, true, true, s::heroNameClaire},  {50, true, true, s::heroNameTed},    {74, true, true, s::heroNameTed},
        {75, true, true, s::heroNameWall},    {99, true, true, s::heroNameWall},   {10, true, false, s::heroNameClaire},
        {10, false, false, s::heroNameTed},   {30, false, true, s::heroNameTed},   {24, false, false, s::heroNameTed},
    };
    for (const Case& c : cases) {
        save().findHero(s::heroNameClaire)->isUnlocked = c.claire;
        save().findHero(s::heroNameLeon)->isUnlocked = c.leon;
        std::map<std::string_view, int> before;
        for (auto n : names) before[n] = save().findHero(n)->level;
        gtest_support::seedFor([&] { return rt::Random::range(0, 99) == c.roll; });
        g.useCard(0);
        for (auto n : names)
            EXPECT_EQ(save().findHero(n)->level, before[n] + (n == c.levelled ? 1 : 0))
                << "roll " << c.roll << " claire " << c.claire << " leon " << c.leon << ": " << n;
    }
}

TEST_F(CardsInPlay, LotteryAndJackpotGiveLotteryCards) {
    engine& g = withCards({Qwerty::cards_jackpot, Qwerty::cards_lottery});
    g.useCard(0);  // the jackpot: its slot empties, the lottery card moves up, 2-10 more follow
    int lotteries = 0;
    for (int s = 0; s < Qwerty::cardSlots; ++s)
        if (kind(s) == Qwerty::cards_lottery) lotteries += count(s);
    EXPECT_GE(lotteries, 3);
    EXPECT_LE(lotteries, 11);
    int cardsBefore = 0, cardsAfter = 0;
    for (int s = 0; s < Qwerty::cardSlots; ++s) cardsBefore += count(s);
    g.useCard(0);  // a lottery: one card spent, one card of kind 1-14 given
    for (int s = 0; s < Qwerty::cardSlots; ++s) cardsAfter += count(s);
    EXPECT_EQ(cardsAfter, cardsBefore);
}

TEST_F(CardsInPlay, SummonedSkeletonsLiveTheirTimeThenFadeAndFreeTheirSlots) {
    engine& g = withCards({Qwerty::cards_summonSkeleton, Qwerty::cards_summonShield});
    unit_hero* ted = save().findHero(strings::heroNameTed);
    ASSERT_NE(ted, nullptr);
    g.isGameStarted = true;  // summons act once a stage has started
    g.useCard(0);
    std::vector<rt::Ref<unit_summon>> summons;
    for (int s = 5; s < 10; ++s) {
        auto* u = dynamic_cast<unit_summon*>(save().userHeroes[s].get());
        ASSERT_NE(u, nullptr) << "slot " << s;
        summons.emplace_back(u);
        EXPECT_EQ(u->nama, strings::cards::summonSkeleton);
        EXPECT_EQ(u->summonLifetime, 1800);
        // Ted holds his pistol: the skeleton's base hit points times his level.
        big_int_tamsu expected = big_int_tamsu::fromText(strings::cards::skeletonHp);
        expected.multiplyFloor(static_cast<float>(ted->level));
        EXPECT_EQ(u->maxHP.storedInt, expected.storedInt);
        rt::Vec3 p = u->object()->transform().localPosition();
        EXPECT_NE(p.x, 0.f);
        // A random layout place: x 83-197, y 114-209, depth that y; shown there.
        const rt::Vec3 at = u->spritePosition;
        EXPECT_TRUE(at.x >= 83 && at.x <= 197 && at.x == std::floor(at.x)) << at.x;
        EXPECT_TRUE(at.y >= 114 && at.y <= 209 && at.y == std::floor(at.y)) << at.y;
        EXPECT_EQ(at.z, at.y);
        rt::Vec3 w = SceneTools::layoutToWorld(at.x, at.y, at.z);
        EXPECT_NEAR(u->object()->transform().position().x, w.x, 1e-5);
        EXPECT_NEAR(u->object()->transform().position().y, w.y, 1e-5);
        // Its picture is the hero-list sprite of its name.
        const std::string look = std::string(strings::heroSpritePrefix) + std::string(strings::cards::summonSkeleton);
        ASSERT_NE(u->heroSprite, nullptr);
        ASSERT_NE(u->heroSprite->sprite, nullptr);
        EXPECT_EQ(u->heroSprite->sprite, g.resourceManager->findHeroSprite(look));
    }
    g.useCard(0);  // now the shields, in a column at x -0.51
    auto* shield = dynamic_cast<unit_summon*>(save().userHeroes[10].get());
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(shield->object()->transform().localPosition().x, -0.51f);
    EXPECT_FLOAT_EQ(shield->object()->transform().localPosition().y, 1.805f);
    frame(12);  // the spawn animation pops them up to their size
    EXPECT_FLOAT_EQ(summons[0]->object()->transform().localScale().x, 1.f);
    frame(1800);  // their time is up; about ten frames of fading, then the slot is free
    frame(20);
    for (int s = 5; s < 15; ++s) EXPECT_FALSE(save().userHeroes[s]) << "slot " << s;
    frame(130);  // destroyed two seconds after the fade
    for (auto& r : summons) EXPECT_FALSE(r);
}

// A name that is neither the skeleton nor the shield gets no place of its own and no lifetime:
// it stands where it was asked to.
TEST_F(CardsInPlay, ASummonOfAnUnknownNameGetsNoPlaceOrLifetime) {
    engine& g = started();
    unit_hero* ted = save().findHero(strings::heroNameTed);
    unit_summon* u = g.spawnSummon("stranger", ted, 0.3f, 1.2f);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->summonLifetime, 0);
    EXPECT_EQ(u->spritePosition, (rt::Vec3{0, 0, 0}));
    EXPECT_EQ(u->object()->transform().localPosition(), (rt::Vec3{0.3f, 1.2f, 1.2f}));
}

TEST_F(CardsInPlay, KleptomaniaPaysEveryThreeHundredUnpausedFrames) {
    Qwerty& q = save();
    q.addGuardian(Qwerty::guardian_Kleptomania);
    q.userGuardianLevel[0] = 2;
    q.userEnemyHP = big_int_tamsu(1000);
    q.userGold = big_int_tamsu(0);
    engine& g = started();  // the first unpaused frame pays
    EXPECT_EQ(q.userGold.storedInt, 164);
    g.isPaused = true;
    frame(600);
    EXPECT_EQ(q.userGold.storedInt, 164);
    g.isPaused = false;
    frame(300);
    EXPECT_EQ(q.userGold.storedInt, 328);
}

TEST_F(CardsInPlay, CommanderHealsAHurtLivingWallAtLeastTheOneAmount) {
    Qwerty& q = save();
    q.addGuardian(Qwerty::guardian_Commander);
    q.userGuardianLevel[0] = 1;
    engine& g = started();
    unit_hero* wall = q.findHero(strings::heroNameWall);
    ASSERT_NE(wall, nullptr);
    // 50 maximum hit points: 1 % floors to 0, so the one amount is healed.
    wall->maxHP = big_int_tamsu(50);
    ASSERT_DOUBLE_EQ(wall->getMaxHp().storedInt, 50);
    wall->currentHP = big_int_tamsu(40);
    g.frameCount = 949;
    frame();  // the count reaches 950
    EXPECT_DOUBLE_EQ(wall->currentHP.storedInt, 41);
    wall->currentHP = big_int_tamsu(50);  // full: nothing
    g.frameCount = 949;
    frame();
    EXPECT_DOUBLE_EQ(wall->currentHP.storedInt, 50);
    wall->isDead = true;
    wall->currentHP = big_int_tamsu(1);
    g.frameCount = 949;
    frame();
    EXPECT_DOUBLE_EQ(wall->currentHP.storedInt, 1);
}

TEST_F(CardsInPlay, VirtueBoltDamageFromTheHeroesDamagePerSecond) {
    started();
    Qwerty& q = save();
    // Only two shooters with known damage and intervals count: 10 every 0.5 s and 30 every 1.5 s.
    for (auto& ref : q.userHeroes)
        if (ref) ref->isUnlocked = false;
    unit_hero* a = q.findHero(strings::heroNameTed);
    unit_hero* b = q.findHero(strings::heroNameClaire);
    ASSERT_TRUE(a && b);
    // (Attack is damage per second: a shot deals attack x interval.)
    for (auto [h, interval] : {std::tuple{a, 0.5f}, std::tuple{b, 1.5f}}) {
        h->isUnlocked = true;
        h->attack = big_int_tamsu(20);
        h->speed = interval;
    }
    // No bonus applies on a new save, so (10 / 0.5 + 30 / 1.5) x 0.15 = 6.
    ASSERT_DOUBLE_EQ(a->getShotDamage().storedInt, 10);
    ASSERT_DOUBLE_EQ(b->getShotDamage().storedInt, 30);
    EXPECT_DOUBLE_EQ(engine::virtueBoltDamage(1).storedInt, 6);
}

// The Virtue bolt: every 180 unpaused frames with the guardian owned and queued enemies on the
// field, at an enemy at local x 0.91 or less that is alive, not windwalking and not
// invulnerable; the first such enemy, each later one taking its place when a roll of 0-9999
// is below 5000.
TEST_F(CardsInPlay, VirtueBoltPicksItsEnemy) {
    engine& g = started();
    Qwerty& q = save();
    struct Enemy {
        float x;
        int state;  // 0 plain, 1 dead, 2 windwalking, 3 invulnerable
    };
    struct Case {
        int level, countEnemies, frame;
        std::vector<Enemy> enemies;
        int roll;    // the replacement roll for the second enemy, -1: none drawn
        int target;  // index of the enemy hit, -1: no bolt
    };
    const Case cases[] = {
        {1, 1, 180, {{0.5f, 0}}, -1, 0},
        {0, 1, 180, {{0.5f, 0}}, -1, -1},
        {1, 0, 180, {{0.5f, 0}}, -1, -1},
        {1, 1, 181, {{0.5f, 0}}, -1, -1},
        {1, 1, 0, {{0.91f, 0}}, -1, 0},
        {1, 1, 360, {{0.92f, 0}}, -1, -1},
        {1, 1, 180, {{0.5f, 1}}, -1, -1},
        {1, 1, 180, {{0.5f, 2}}, -1, -1},
        {1, 1, 180, {{0.5f, 3}}, -1, -1},
        {1, 2, 180, {{0.92f, 0}, {0.3f, 0}}, -1, 1},
        {1, 2, 180, {{0.6f, 0}, {0.3f, 0}}, 4999, 1},
        {1, 2, 180, {{0.6f, 0}, {0.3f, 0}}, 5000, 0},
        {1, 2, 180, {{0.6f, 0}, {0.3f, 2}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " frame " << c.frame << " roll " << c.roll);
        q.userGuardianList.fill(Qwerty::guardian_none);
        q.userGuardianList[0] = Qwerty::guardian_Virtue;
        q.userGuardianLevel[0] = c.level;
        g.arrayActiveEnemy.clear();
        std::vector<unit_enemy*> made;
        for (const Enemy& en : c.enemies) {
            unit_enemy* u = g.spawnEnemy(unit_enemy::enemy_ZombieNormal);
            u->setEnabled(false);
            u->transform().setLocalPosition({en.x, 1.2f, 120});
            u->isDead = en.state == 1;
            u->abilityWindwalk = en.state == 2;
            u->abilityInvulnerable = en.state == 3;
            made.push_back(u);
        }
        g.countEnemies = c.countEnemies;
        g.frameCount = c.frame;
        if (c.roll >= 0) gtest_support::seedFor([&] { return rt::Random::range(0, 9999) == c.roll; });
        std::vector<unit_bullet*> before = scene->findComponents<unit_bullet>();
        g.tickVirtueShot();
        std::vector<unit_bullet*> bolts;
        for (unit_bullet* b : scene->findComponents<unit_bullet>())
            if (std::find(before.begin(), before.end(), b) == before.end()) bolts.push_back(b);
        if (c.target < 0) {
            EXPECT_TRUE(bolts.empty());
        } else {
            ASSERT_EQ(bolts.size(), 1u);
            EXPECT_EQ(bolts[0]->bulletType, unit_bullet::bullet_virtue);
            EXPECT_FLOAT_EQ(bolts[0]->aimPos.x, c.enemies[static_cast<size_t>(c.target)].x);
        }
        for (unit_bullet* b : bolts) scene->destroy(b->object());
        for (unit_enemy* u : made) scene->destroy(u->object());
        frame();
    }
}

}  // namespace
