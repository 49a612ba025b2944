// Waves: what each kind of stage queues, the interval and field cap, the spawner, the queue's
// bounds and the enemy list.
#include <algorithm>
#include <array>
#include <map>

#include "battle/unit_enemy.h"
#include "fixture.h"
#include "scene/SceneTools.h"
#include "strings/Ui.h"
#include "support/seeded_draws.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;
using E = unit_enemy::EnemyType;

// Tallies the wave by kind from the queue itself. A 0 entry is an empty slot and is left out, so a
// kind that was not queued has no key and the result can be compared whole with an expected map.
// Looking up a missing kind with [] gives 0.
std::map<int, int> queuedKinds(const engine& c) {
    std::map<int, int> kinds;
    for (int k : c.spawnQueue)
        if (k != 0) kinds[k] += 1;
    return kinds;
}

// Counts the filled slots apart from enemiesLeft, so that the two can be checked against each
// other.
int queuedCount(const engine& c) {
    return static_cast<int>(std::count_if(c.spawnQueue.begin(), c.spawnQueue.end(), [](int k) { return k != 0; }));
}

// Fixture for tests that build one wave and look at it before any frame runs. The queue,
// enemiesLeft, the interval and the field cap can then be read as startStage left them.
class Waves : public MainScene {
protected:
    // The wave of that stage built as Go builds it (the stage number already set).
    engine& waveOf(int stage) {
        // The scene is started on the first call only; later calls build the next wave on the same
        // engine. Since startStage does not raise the stage number, as startNextStage does, the
        // number has to be set before the call.
        if (!e) started();
        save().userStage = stage;
        e->startStage();
        return *e;
    }
};

// Checks the bare count, without building a wave. The stages come in pairs on either side of a
// step: 40 gives 13 and 41 gives 16, 200 gives 43 and 201 gives 50, 350 gives 79 and 351 gives 97.
TEST_F(Waves, NormalEnemyCountsAtTheirBorders) {
    engine& c = started();
    struct Case {
        int stage, count;
    };
    for (Case k : {Case{1, 10}, {40, 13}, {41, 16}, {200, 43}, {201, 50}, {350, 79}, {351, 97}, {1965, 501}}) {
        save().userStage = k.stage;
        EXPECT_EQ(c.normalEnemyCount(), k.count) << "stage " << k.stage;
    }
}

TEST_F(Waves, StageOneQueuesTenPlainOrRichZombiesEveryThirtyFrames) {
    engine& c = waveOf(1);
    EXPECT_EQ(c.enemiesLeft, 10);
    EXPECT_EQ(queuedCount(c), 10);
    auto kinds = queuedKinds(c);
    // The rich zombie takes the place of a plain one and comes by chance here, so the split is
    // either 10 + 0 or 9 + 1. Only the sum is fixed.
    EXPECT_EQ(kinds[E::enemy_ZombieNormal] + kinds[E::enemy_ZombieRich], 10);
    EXPECT_LE(kinds[E::enemy_ZombieRich], 1);
    EXPECT_EQ(c.spawnInterval, 30);
    EXPECT_EQ(c.maxEnemiesOnField, 12);
    EXPECT_FALSE(c.isBossStage);
}

TEST_F(Waves, StageSevenAlwaysHoldsARichZombieAndStageFortyFiveNever) {
    engine& c = started();
    // The bonus is carried in the save from wave to wave, so it is set before each wave whose
    // result depends on it.
    save().richieSpawnChancePlus = 0;
    waveOf(7);
    EXPECT_EQ(queuedKinds(c)[E::enemy_ZombieRich], 1);
    EXPECT_EQ(save().richieSpawnChancePlus, 0);
    // A start other than 0 shows that a wave without a rich zombie adds to the bonus instead of
    // setting it: 2 + 2.5 = 4.5.
    save().richieSpawnChancePlus = 2;
    waveOf(45);  // band 41-50 turns every plain zombie into a mecha: none left to be rich
    EXPECT_EQ(queuedKinds(c)[E::enemy_ZombieRich], 0);
    EXPECT_EQ(save().richieSpawnChancePlus, 4.5f);
    EXPECT_EQ(queuedKinds(c)[E::enemy_ZombieNormal], 0);
}

// The expected map is compared whole, so an extra kind fails as much as a missing one. The escort
// can grow while the boss stays the same: stage 40 brings one snow tank with 2 throwers, 240 the
// same tank with 5. Stage 160 has three different bosses and no escort.
TEST_F(Waves, BossStagesQueueTheirBosses) {
    struct Case {
        int stage, left;
        std::map<int, int> kinds;
        int cap;
    };
    const Case cases[] = {
        {10, 1, {{E::enemy_ZombieTank, 1}}, 12},
        {40, 3, {{E::enemy_zombieSnowTank, 1}, {E::enemy_zombieThrower, 2}}, 12},
        {240, 6, {{E::enemy_zombieSnowTank, 1}, {E::enemy_zombieThrower, 5}}, 28},
        {320, 7, {{E::enemy_zombieNinjaBoss, 1}, {E::enemy_zombieNinja, 6}}, 32},
        {200, 1, {{E::enemy_avatarWarchief, 1}}, 28},
        {160, 3, {{E::enemy_bossTanker, 1}, {E::enemy_bossCarry, 1}, {E::enemy_bossSpeedy, 1}}, 12},
    };
    engine& c = started();
    for (const Case& k : cases) {
        // All cases run on one engine, in an order that jumps back from 320 to 200 and 160.
        // Entries left from the wave before would show up in the map.
        waveOf(k.stage);
        EXPECT_TRUE(c.isBossStage) << k.stage;
        EXPECT_EQ(c.enemiesLeft, k.left) << k.stage;
        EXPECT_EQ(queuedKinds(c), k.kinds) << k.stage;
        EXPECT_EQ(c.maxEnemiesOnField, k.cap) << k.stage;
    }
}

// The larger the wave, the shorter the gap between spawns: 10 enemies come 30 frames apart (stage
// 1 above), 20 enemies 15 apart and 50 enemies 10 apart.
TEST_F(Waves, IntervalByWaveSize) {
    engine& c = started();
    waveOf(61);  // 20 enemies
    EXPECT_EQ(c.enemiesLeft, 20);
    EXPECT_EQ(c.spawnInterval, 15);
    waveOf(201);  // 50 enemies
    EXPECT_EQ(c.spawnInterval, 10);
}

TEST_F(Waves, EveryBandQueuesExactlyItsEnemies) {
    // Shares and creeper groups never lose or invent an enemy: the queue holds enemiesLeft.
    engine& c = started();
    // Steps over the multiples of ten, which are boss stages and do not follow normalEnemyCount:
    // from 9 the next stage is 11, from 599 it is 601 and the loop ends.
    for (int s = 1; s < 600; s += (s % 10 == 9 ? 2 : 1)) {
        // Emptied for each stage, so that a line found below belongs to the wave just built.
        rt::Log::clear();
        waveOf(s);
        EXPECT_EQ(queuedCount(c), c.enemiesLeft) << "stage " << s;
        // Only a lower bound: a wave may come out larger than the plain count, as long as the
        // queue and enemiesLeft agree on it.
        EXPECT_GE(c.enemiesLeft, c.normalEnemyCount()) << "stage " << s;
        for (const auto& line : rt::Log::lines())
            EXPECT_EQ(line.text.find("wave of stage"), std::string::npos) << line.text;
    }
}

// Each band of ten queues only the kinds of its mix: where the rest is converted no plain
// zombie (and so no rich one) is left; the one-or-two kinds come once or twice.
TEST_F(Waves, EachBandQueuesOnlyItsKinds) {
    engine& c = started();
    const std::vector<int> plain = {E::enemy_ZombieNormal, E::enemy_ZombieRich};
    struct Band {
        int first;  // first stage of the band; its stages up to the ninth are built
        // Kinds that are allowed, not required: a wave in which one of them is missing still
        // passes. An empty list leaves just the plain and rich zombies.
        std::vector<int> kinds;
        bool plainLeft;  // no rest: plain zombies (and a rich one) may stay
        // A kind that must be in each wave of the band once or twice. 0 means no such check, which
        // is free to use because 0 marks an empty slot in the queue.
        int oneOrTwo = 0;
    };
    // Past stage 200 most of the listed bands repeat the mix of the band 200 stages earlier, with
    // changes: 211 has the kinds of 11 but the second creeper, and 261 equals 61. Band 201 has a
    // mix of its own and does not repeat band 1.
    const Band bands[] = {
        {1, {}, true},
        {11, {E::enemy_ZombieAssassin, E::enemy_Zombiecreeper}, true},
        {21, {E::enemy_zombieMole, E::enemy_Zombiecreeper, E::enemy_zombieBox}, false},
        {31, {E::enemy_zombieThrower, E::enemy_zombieSnowman}, true},
        {41, {E::enemy_Bomb, E::enemy_zombieMecha}, false},
        {51, {E::enemy_professor, E::enemy_charger}, true},
        {61, {E::enemy_zombieNecromancer, E::enemy_charger, E::enemy_worker}, false, E::enemy_zombieNecromancer},
        {71, {E::enemy_zombieShield, E::enemy_zombieCops}, false},
        {81, {E::enemy_zombieSummoner, E::enemy_zombieSneaker}, true},
        {91, {E::enemy_zombieSmasher, E::enemy_zombieSpitter}, true},
        {101, {E::enemy_zombieEarthshaker, E::enemy_zombieSandman}, false},
        {111, {E::enemy_zombieKunoichi, E::enemy_zombieNinja}, false},
        {121, {E::enemy_zombieKnight, E::enemy_zombiePriest, E::enemy_zombiePeasant}, false},
        {131, {E::enemy_archangel, E::enemy_lowangel}, false},
        {141, {E::enemy_dunker, E::enemy_hooker, E::enemy_deadboy}, false, E::enemy_hooker},
        {151, {E::enemy_jumper, E::enemy_gunner}, false},
        {161, {E::enemy_magneto, E::enemy_toyman}, false},
        {171, {E::enemy_zombieSneakerCar, E::enemy_zombieSmasherCar, E::enemy_zombieCar}, false},
        {181, {E::enemy_zombieHuskar, E::enemy_zombieLifestealer}, false},
        {191, {E::enemy_avatarStunner, E::enemy_avatarArcher, E::enemy_avatarFighter}, false},
        {201, {E::enemy_pumpisto, E::enemy_hellhound, E::enemy_dancingPumpkin}, false},
        {211, {E::enemy_ZombieAssassin, E::enemy_Zombiecreeper_2}, true},
        {221, {E::enemy_zombieMole, E::enemy_Zombiecreeper_2, E::enemy_zombieBox}, false},
        {261, {E::enemy_zombieNecromancer, E::enemy_charger, E::enemy_worker}, false, E::enemy_zombieNecromancer},
    };
    for (const Band& b : bands) {
        std::vector<int> allowed = b.kinds;
        if (b.plainLeft) allowed.insert(allowed.end(), plain.begin(), plain.end());
        // Nine stages, for example 21 to 29; the tenth is a boss stage with its own queue.
        for (int s = b.first; s < b.first + 9; ++s) {
            waveOf(s);
            for (auto [kind, n] : queuedKinds(c))
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), kind), allowed.end()) << "stage " << s << ": kind " << kind;
            if (b.oneOrTwo) {
                // A missing kind reads as 0 here and fails, which the check of allowed kinds above
                // would not notice.
                int n = queuedKinds(c)[b.oneOrTwo];
                EXPECT_TRUE(n == 1 || n == 2) << "stage " << s << ": " << n;
            }
        }
    }
}

// The shuffle swaps two uniform positions of the wave 200 times: stage 1's rich zombie, queued
// before the plain ones, ends where those 200 pairs of draws carry it.
TEST_F(Waves, TheShuffleIsTwoHundredSwapsOfUniformPositions) {
    // Plays the draws of startStage by hand on an array, then lets startStage use the same seed
    // and compares slot by slot. This ties the test to the order of the draws: one roll for the
    // rich zombie, then two per swap. A further draw anywhere before or between them shifts the
    // rest and breaks the match.
    engine& c = started();
    save().richieSpawnChancePlus = 0;
    save().userStage = 1;
    uint64_t seed = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Seeds whose rich roll (0-999) hits, at most 10; then the 200 swaps on ten entries.
        seed = gtest_support::seedFor([&] { return rt::Random::range(0, 999) <= 10; }, seed + 1);
        std::array<int, 10> want;
        want.fill(E::enemy_ZombieNormal);
        want[0] = E::enemy_ZombieRich;
        // Uses up the rich roll, so that the swaps below begin at the second draw, as they do in
        // startStage. This relies on seedFor leaving the generator at the start of the seed it
        // returned.
        rt::Random::range(0, 999);
        for (int i = 0; i < 200; ++i) {
            // Both positions are drawn from all ten entries and may be equal. Such a swap changes
            // nothing but still costs two draws.
            int a = rt::Random::range(0, 9);
            int b = rt::Random::range(0, 9);
            std::swap(want[static_cast<size_t>(a)], want[static_cast<size_t>(b)]);
        }
        // Back to the start of the sequence just played. It has to stand directly before
        // startStage, with no draw in between.
        rt::Random::seed(seed);
        c.startStage();
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(c.spawnQueue[i], want[i]) << "seed " << seed << " entry " << i;
        // The next attempt must roll against the same chance, whatever this wave did to the bonus.
        save().richieSpawnChancePlus = 0;
    }
}

TEST_F(Waves, CreeperGroupsComeInFives) {
    engine& c = waveOf(15);
    auto kinds = queuedKinds(c);
    // Needed beside the remainder check, which a wave without any creeper would pass too, as 0 % 5
    // is 0.
    EXPECT_GE(kinds[E::enemy_Zombiecreeper], 5);
    EXPECT_EQ(kinds[E::enemy_Zombiecreeper] % 5, 0);
}

TEST_F(Waves, ChallengeStagesQueueTheirGroups) {
    engine& c = started();
    c.enemiesLeft = 5;  // left over from an earlier stage: never carried over
    c._gameChallengeActive = std::string(ui::challengeKey2);
    c._gameChallengeStage = 12;
    c.startStage();
    // 8 + 8 + 8 + 1; had the 5 been carried over, it would be 30.
    EXPECT_EQ(c.enemiesLeft, 25);
    EXPECT_EQ(queuedKinds(c), (std::map<int, int>{{E::enemy_cavalry, 8}, {E::enemy_monk, 8},
                                                  {E::enemy_musketeer, 8}, {E::enemy_masterNinja, 1}}));
    c._gameChallengeActive = std::string(ui::challengeKey3);
    c._gameChallengeStage = 1;
    // The new wave is shorter, 15 after 25, so the last ten slots of the old one must be emptied
    // or the map would still show its kinds.
    c.startStage();
    EXPECT_EQ(queuedKinds(c), (std::map<int, int>{{E::enemy_mageTrainee, 15}}));
    EXPECT_EQ(c.enemiesLeft, 15);
}

// Every stage of the three challenges, group by group, and the stage after the last (and a
// key no challenge has) queues nothing.
TEST_F(Waves, EveryChallengeStageQueuesItsGroups) {
    engine& c = started();
    using Groups = std::map<int, int>;
    struct Challenge {
        std::string_view key;
        // Entry i holds the groups of challenge stage i + 1.
        std::vector<Groups> stages;
    };
    const Challenge challenges[] = {
        {ui::challengeKey1,
         {{{E::enemy_dancingPumpkin, 10}},
          {{E::enemy_dancingPumpkin, 8}, {E::enemy_scaredyCat, 2}},
          {{E::enemy_dancingPumpkin, 6}, {E::enemy_scaredyCat, 3}, {E::enemy_hellhound, 2}},
          {{E::enemy_dancingPumpkin, 3}, {E::enemy_scaredyCat, 4}, {E::enemy_hellhound, 3}, {E::enemy_pumpisto, 2}},
          {{E::enemy_scaredyCat, 6}, {E::enemy_hellhound, 3}, {E::enemy_pumpisto, 3}},
          {{E::enemy_scaredyCat, 6}, {E::enemy_hellhound, 4}, {E::enemy_pumpisto, 3}, {E::enemy_ghost, 1}},
          {{E::enemy_scaredyCat, 4}, {E::enemy_hellhound, 6}, {E::enemy_pumpisto, 3}, {E::enemy_ghost, 2}},
          {{E::enemy_scaredyCat, 3}, {E::enemy_hellhound, 6}, {E::enemy_pumpisto, 4}, {E::enemy_ghost, 3}},
          {{E::enemy_hellhound, 6}, {E::enemy_pumpisto, 6}, {E::enemy_ghost, 4}},
          {{E::enemy_hellhound, 6}, {E::enemy_pumpisto, 6}, {E::enemy_ghost, 4}, {E::enemy_witch, 1}}}},
        {ui::challengeKey2,
         {{{E::enemy_footman, 10}},
          {{E::enemy_footman, 10}, {E::enemy_barbarian, 2}},
          {{E::enemy_footman, 7}, {E::enemy_barbarian, 4}, {E::enemy_ninja, 3}},
          {{E::enemy_footman, 5}, {E::enemy_barbarian, 5}, {E::enemy_ninja, 3}, {E::enemy_cavalry, 2}},
          {{E::enemy_barbarian, 6}, {E::enemy_ninja, 6}, {E::enemy_cavalry, 4}},
          {{E::enemy_barbarian, 6}, {E::enemy_ninja, 6}, {E::enemy_cavalry, 4}, {E::enemy_monk, 2}},
          {{E::enemy_barbarian, 4}, {E::enemy_ninja, 7}, {E::enemy_cavalry, 5}, {E::enemy_monk, 4}},
          {{E::enemy_ninja, 8}, {E::enemy_cavalry, 8}, {E::enemy_monk, 6}},
          {{E::enemy_ninja, 8}, {E::enemy_cavalry, 8}, {E::enemy_monk, 6}, {E::enemy_musketeer, 1}},
          {{E::enemy_ninja, 6}, {E::enemy_cavalry, 8}, {E::enemy_monk, 7}, {E::enemy_musketeer, 3}},
          {{E::enemy_ninja, 6}, {E::enemy_cavalry, 8}, {E::enemy_monk, 7}, {E::enemy_musketeer, 3}, {E::enemy_masterNinja, 1}},
          {{E::enemy_cavalry, 8}, {E::enemy_monk, 8}, {E::enemy_musketeer, 8}, {E::enemy_masterNinja, 1}}}},
        {ui::challengeKey3,
         {{{E::enemy_mageTrainee, 15}},
          {{E::enemy_mageTrainee, 11}, {E::enemy_arcaneMage, 5}},
          {{E::enemy_mageTrainee, 8}, {E::enemy_arcaneMage, 5}, {E::enemy_ghostMage, 4}},
          {{E::enemy_mageTrainee, 4}, {E::enemy_arcaneMage, 6}, {E::enemy_ghostMage, 5}, {E::enemy_fireMage, 3}},
          {{E::enemy_arcaneMage, 7}, {E::enemy_ghostMage, 7}, {E::enemy_fireMage, 6}},
          {{E::enemy_arcaneMage, 6}, {E::enemy_ghostMage, 6}, {E::enemy_fireMage, 6}, {E::enemy_iceMage, 2}},
          {{E::enemy_ghostMage, 7}, {E::enemy_fireMage, 7}, {E::enemy_iceMage, 7}},
          {{E::enemy_ghostMage, 6}, {E::enemy_fireMage, 6}, {E::enemy_iceMage, 6}, {E::enemy_whiteMage, 2}},
          {{E::enemy_ghostMage, 6}, {E::enemy_fireMage, 6}, {E::enemy_iceMage, 5}, {E::enemy_whiteMage, 5}},
          {{E::enemy_fireMage, 9}, {E::enemy_iceMage, 9}, {E::enemy_whiteMage, 5}},
          {{E::enemy_fireMage, 9}, {E::enemy_iceMage, 9}, {E::enemy_whiteMage, 5}, {E::enemy_summonerMage, 1}},
          {{E::enemy_fireMage, 9}, {E::enemy_iceMage, 9}, {E::enemy_whiteMage, 7}, {E::enemy_summonerMage, 1}}}},
        {"no such challenge", {}},
    };
    for (const Challenge& ch : challenges) {
        c._gameChallengeActive = std::string(ch.key);
        // Runs one past the end on purpose: for a challenge of ten stages the last round builds
        // stage 11 and expects an empty map and a total of 0. The unknown key has no stages, so
        // only this last round runs for it.
        for (size_t i = 0; i <= ch.stages.size(); ++i) {
            c._gameChallengeStage = static_cast<int>(i + 1);
            c.startStage();
            const Groups want = i < ch.stages.size() ? ch.stages[i] : Groups{};
            int total = 0;
            for (auto [kind, n] : want) total += n;
            EXPECT_EQ(queuedKinds(c), want) << ch.key << " stage " << i + 1;
            EXPECT_EQ(c.enemiesLeft, total) << ch.key << " stage " << i + 1;
        }
    }
}

TEST_F(Waves, AnEmptyWaveEndsAtOnceAndSpawnsNothing) {
    engine& c = started();
    c._gameChallengeActive = std::string(ui::challengeKey1);
    c._gameChallengeStage = 10;  // Go: stage 11 of the first challenge, which has ten
    // Higher than 11 so that the empty stage is not the final one. Clearing the final stage ends
    // the challenge and shows Go as well, which would hide what is tested here.
    c._gameChallengeMaxStage = 12;
    c.onButton(std::string(ui::buttonGo));
    EXPECT_EQ(c._gameChallengeStage, 11);
    EXPECT_TRUE(c.buttonGo->activeSelf());  // cleared at once: Go is offered again
    EXPECT_EQ(c.enemiesLeft, 0);
    EXPECT_EQ(queuedCount(c), 0);
    EXPECT_EQ(c.spawnInterval, 10);
    // Three times the interval of 10, so a spawner that still tried to bring something would have
    // done so by now.
    frame(30);
    EXPECT_EQ(c.countEnemies, 0);
    EXPECT_TRUE(c.arrayActiveEnemy.empty());
}

TEST_F(Waves, AWaveLargerThanTheQueueIsCutToIt) {
    engine& c = waveOf(1973);  // 502 meant
    EXPECT_EQ(queuedCount(c), engine::spawnQueueSize);
    // Cut together with the queue; otherwise it would go on counting enemies that never come.
    EXPECT_EQ(c.enemiesLeft, engine::spawnQueueSize);
    // The spawner stops at the queue's end instead of reading past it.
    c.spawnIndex = engine::spawnQueueSize;
    // With no wait left, the index alone is what keeps the next tick from spawning.
    c.spawnCountdown = 0;
    c.tickSpawner();
    EXPECT_EQ(c.countEnemies, 0);
    EXPECT_EQ(c.spawnIndex, engine::spawnQueueSize);
}

// Drives tickSpawner directly, so that nothing else in a frame changes the counts. The first tick
// of a wave spawns at once and then sets the countdown to the interval.
TEST_F(Waves, TheSpawnerWaitsWhileTheFieldIsFull) {
    engine& c = waveOf(1);
    c.tickSpawner();
    EXPECT_EQ(c.countEnemies, 1);
    EXPECT_EQ(c.spawnCountdown, 30);
    // The field is only made to look full: one enemy is really there, and the count is put back
    // below.
    c.countEnemies = c.maxEnemiesOnField;
    // More ticks than the 30 of the countdown, so one that kept running would have reached its
    // end.
    for (int i = 0; i < 40; ++i) c.tickSpawner();
    EXPECT_EQ(c.spawnCountdown, 30);  // the countdown does not run while the field is full
    EXPECT_EQ(c.spawnIndex, 1);
    c.countEnemies = 1;
    // The tick that brings the countdown from 30 to 0 also spawns, so exactly 30 are enough.
    for (int i = 0; i < 30; ++i) c.tickSpawner();
    EXPECT_EQ(c.spawnIndex, 2);
    EXPECT_EQ(c.arrayActiveEnemy.size(), 2u);
    EXPECT_EQ(c.arrayActiveEnemy[1]->object()->parent(), c.canvas_world.get());
}

TEST_F(Waves, OnABossStageTheQueueFollowsOnConsecutiveFrames) {
    engine& c = waveOf(120);
    c.tickSpawner();
    // Six ticks after the first make seven enemies, one per tick. The countdown stays at 0 in
    // between, unlike in a normal wave, where each spawn sets it to the interval.
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(c.spawnCountdown, 0);
        c.tickSpawner();
    }
    EXPECT_EQ(c.countEnemies, 7);
}

TEST_F(Waves, TheEnemyListGrowsAndReusesEmptySlots) {
    engine& c = started();
    const int many = 10005;  // beyond the 9999 slots of a fixed list
    // A direct spawn goes past both the queue and the cap on the field, which is how the list can
    // get this long.
    for (int i = 0; i < many; ++i) c.spawnEnemy(E::enemy_ZombieNormal);
    ASSERT_EQ(c.arrayActiveEnemy.size(), static_cast<size_t>(many));
    EXPECT_NE(c.arrayActiveEnemy.back(), nullptr);
    // A null entry is a free slot: the list is not closed up, and the next spawn takes the gap
    // before the list grows. Code that walks the list therefore has to expect nulls.
    c.arrayActiveEnemy[3] = nullptr;
    unit_enemy* again = c.spawnEnemy(E::enemy_ZombieNormal);
    EXPECT_EQ(c.arrayActiveEnemy[3], again);
    EXPECT_EQ(c.arrayActiveEnemy.size(), static_cast<size_t>(many));
}

TEST_F(Waves, ASecondBossOfTheStageDropsNoTokens) {
    engine& c = waveOf(10);
    // Spawned directly, without a tick, so the boss in the queue is still waiting and these two
    // are the first and second of the stage.
    unit_enemy* first = c.spawnEnemy(E::enemy_ZombieTank);
    unit_enemy* second = c.spawnEnemy(E::enemy_ZombieTank);
    if (!first->isBoss) GTEST_SKIP() << "enemy kinds not set up in this build";
    EXPECT_TRUE(first->canDropToken);
    EXPECT_FALSE(second->canDropToken);
    EXPECT_EQ(c.countEnemyBoss, 2);
}

TEST_F(Waves, EnemiesOfAnEarlierStageAreTakenOffTheFieldAtOnce) {
    engine& c = waveOf(1);
    unit_enemy* old = c.spawnEnemy(E::enemy_ZombieNormal);
    // The reference turns false once the enemy is destroyed, while the raw pointer would dangle.
    // That is why it is asserted before the pointer is read again, and why only the reference is
    // used after the frames below.
    rt::Ref<unit_enemy> ref(old);
    waveOf(2);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(old->isRemoved);
    EXPECT_FALSE(old->object()->activeSelf());
    EXPECT_TRUE(c.arrayActiveEnemy.empty());
    frame(15);
    EXPECT_FALSE(ref);  // destroyed 0.2 s later
}

}  // namespace

namespace {

TEST_F(Waves, EveryEnemyOfABossStageStartsStunnedAndBossesAtDoubleSize) {
    engine& c = waveOf(120);
    // Ticks instead of frames: no game time passes between the spawns, so the first enemy's stun
    // still stands at its full 180 when the last one arrives.
    for (int i = 0; i < 7; ++i) c.tickSpawner();
    ASSERT_EQ(c.arrayActiveEnemy.size(), 7u);
    int bosses = 0;
    for (unit_enemy* enemy : c.arrayActiveEnemy) {
        EXPECT_EQ(enemy->stunCountdown, 180);
        float s = enemy->object()->transform().localScale().x;
        EXPECT_EQ(s, enemy->isBoss ? 2.0f : 1.0f);
        bosses += enemy->isBoss ? 1 : 0;
    }
    EXPECT_EQ(bosses, 1);
}

}  // namespace

namespace {

// A new save and Go: the wave comes in one by one from just beyond the right edge and walks
// towards the heroes.
TEST_F(Waves, GoOnANewSaveBringsTheWaveInFromTheRightEdge) {
    engine& c = started();
    c.onButton(std::string(ui::buttonGo));
    frame();
    ASSERT_EQ(c.arrayActiveEnemy.size(), 1u);
    unit_enemy* first = c.arrayActiveEnemy[0];
    // 30 layout units beyond 320, the right edge of the screen, so the enemy appears out of sight.
    float edge = SceneTools::layoutToWorld(350, 0, 0).x;
    EXPECT_NEAR(first->object()->transform().position().x, edge, 1e-3);
    EXPECT_GT(edge, SceneTools::layoutToWorld(320, 0, 0).x);  // beyond the screen's right edge
    frame(60);
    EXPECT_LT(first->object()->transform().position().x, edge - 0.1f);
    EXPECT_TRUE(first->object()->activeInHierarchy());
    // One in the first frame, then one after each 30 more: frames 1, 31 and 61.
    EXPECT_EQ(c.countEnemies, 3);  // every 30 frames
}

}  // namespace
