// Waves: what a stage holds (plain zombies turned into the special kinds of the stage band,
// the boss of its place in the cycle, or a challenge's fixed groups), the shuffled spawn
// queue, the spawner that lets one enemy on at a time under the field cap, the creation of
// an enemy, the boss warning banner and the boss bar's slide.
#include "game/engine.h"

#include <algorithm>
#include <utility>

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/TextLabel.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Stage.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
using namespace engine_util;
using E = unit_enemy::EnemyType;

namespace {

// Finds the object's TouchButton or adds one, so sprites that are not buttons can use its tweens.
// Null comes back only for a null object; callers that use the result directly must pass a real
// one.
TouchButton* touchButtonOf(rt::Object* o) {
    if (!o) return nullptr;
    auto* tb = o->getComponent<TouchButton>();
    return tb ? tb : o->addComponent<TouchButton>();
}

// The hero panel's icon name of a hero.
std::string iconNameOf(const unit_hero& h) {
    // Five heroes are matched by name and get fixed icon names; any other falls through to the
    // iconName it carries.
    if (h.nama == strings::heroNameTed) return std::string(ui::heroIconTed);
    if (h.nama == strings::heroNameClaire) return std::string(ui::heroIconClaire);
    if (h.nama == strings::heroNameSmith) return std::string(ui::heroIconSmith);
    if (h.nama == strings::heroNameLeon) return std::string(ui::heroIconLeon);
    if (h.nama == strings::heroNameWall) return std::string(ui::heroIconWall);
    return h.iconName;
}

// A number of enemies of one kind. A stage is a list of these, and their order does not matter for
// spawning because startStage shuffles the queue.
struct Group {
    int count;
    E kind;
};
using Stage = std::vector<Group>;

// The challenges' stages, 1 to 10 (first) or 12 (second and third).
const std::vector<Stage>& challengeStages(int challenge) {
    // The tables are built on the first call and live until the program ends, so the returned
    // references stay valid. Index 0 holds stage 1.
    static const std::vector<Stage> first = {
        {{10, E::enemy_dancingPumpkin}},
        {{8, E::enemy_dancingPumpkin}, {2, E::enemy_scaredyCat}},
        {{6, E::enemy_dancingPumpkin}, {3, E::enemy_scaredyCat}, {2, E::enemy_hellhound}},
        {{3, E::enemy_dancingPumpkin}, {4, E::enemy_scaredyCat}, {3, E::enemy_hellhound}, {2, E::enemy_pumpisto}},
        {{6, E::enemy_scaredyCat}, {3, E::enemy_hellhound}, {3, E::enemy_pumpisto}},
        {{6, E::enemy_scaredyCat}, {4, E::enemy_hellhound}, {3, E::enemy_pumpisto}, {1, E::enemy_ghost}},
        {{4, E::enemy_scaredyCat}, {6, E::enemy_hellhound}, {3, E::enemy_pumpisto}, {2, E::enemy_ghost}},
        {{3, E::enemy_scaredyCat}, {6, E::enemy_hellhound}, {4, E::enemy_pumpisto}, {3, E::enemy_ghost}},
        {{6, E::enemy_hellhound}, {6, E::enemy_pumpisto}, {4, E::enemy_ghost}},
        {{6, E::enemy_hellhound}, {6, E::enemy_pumpisto}, {4, E::enemy_ghost}, {1, E::enemy_witch}},
    };
    static const std::vector<Stage> second = {
        {{10, E::enemy_footman}},
        {{10, E::enemy_footman}, {2, E::enemy_barbarian}},
        {{7, E::enemy_footman}, {4, E::enemy_barbarian}, {3, E::enemy_ninja}},
        {{5, E::enemy_footman}, {5, E::enemy_barbarian}, {3, E::enemy_ninja}, {2, E::enemy_cavalry}},
        {{6, E::enemy_barbarian}, {6, E::enemy_ninja}, {4, E::enemy_cavalry}},
        {{6, E::enemy_barbarian}, {6, E::enemy_ninja}, {4, E::enemy_cavalry}, {2, E::enemy_monk}},
        {{4, E::enemy_barbarian}, {7, E::enemy_ninja}, {5, E::enemy_cavalry}, {4, E::enemy_monk}},
        {{8, E::enemy_ninja}, {8, E::enemy_cavalry}, {6, E::enemy_monk}},
        {{8, E::enemy_ninja}, {8, E::enemy_cavalry}, {6, E::enemy_monk}, {1, E::enemy_musketeer}},
        {{6, E::enemy_ninja}, {8, E::enemy_cavalry}, {7, E::enemy_monk}, {3, E::enemy_musketeer}},
        {{6, E::enemy_ninja}, {8, E::enemy_cavalry}, {7, E::enemy_monk}, {3, E::enemy_musketeer},
         {1, E::enemy_masterNinja}},
        {{8, E::enemy_cavalry}, {8, E::enemy_monk}, {8, E::enemy_musketeer}, {1, E::enemy_masterNinja}},
    };
    static const std::vector<Stage> third = {
        {{15, E::enemy_mageTrainee}},
        {{11, E::enemy_mageTrainee}, {5, E::enemy_arcaneMage}},
        {{8, E::enemy_mageTrainee}, {5, E::enemy_arcaneMage}, {4, E::enemy_ghostMage}},
        {{4, E::enemy_mageTrainee}, {6, E::enemy_arcaneMage}, {5, E::enemy_ghostMage}, {3, E::enemy_fireMage}},
        {{7, E::enemy_arcaneMage}, {7, E::enemy_ghostMage}, {6, E::enemy_fireMage}},
        {{6, E::enemy_arcaneMage}, {6, E::enemy_ghostMage}, {6, E::enemy_fireMage}, {2, E::enemy_iceMage}},
        {{7, E::enemy_ghostMage}, {7, E::enemy_fireMage}, {7, E::enemy_iceMage}},
        {{6, E::enemy_ghostMage}, {6, E::enemy_fireMage}, {6, E::enemy_iceMage}, {2, E::enemy_whiteMage}},
        {{6, E::enemy_ghostMage}, {6, E::enemy_fireMage}, {5, E::enemy_iceMage}, {5, E::enemy_whiteMage}},
        {{9, E::enemy_fireMage}, {9, E::enemy_iceMage}, {5, E::enemy_whiteMage}},
        {{9, E::enemy_fireMage}, {9, E::enemy_iceMage}, {5, E::enemy_whiteMage}, {1, E::enemy_summonerMage}},
        {{9, E::enemy_fireMage}, {9, E::enemy_iceMage}, {7, E::enemy_whiteMage}, {1, E::enemy_summonerMage}},
    };
    // An unknown challenge gets an empty table, so the caller's range check rejects every stage
    // number and no special case is needed.
    static const std::vector<Stage> none;
    switch (challenge) {
        case 1: return first;
        case 2: return second;
        case 3: return third;
        default: return none;
    }
}

}  // namespace

// ---- stage start --------------------------------------------------------------------------

void engine::startStage() {
    // The order matters: reset the counters, clear the old field, build the queue, correct
    // enemiesLeft to it, then derive the spawn interval and shuffle range from that number, and
    // only at the end refresh the label and run scripts.
    Qwerty* q = Qwerty::getCurrent();
    const int s = q->userStage;
    isGameStarted = true;
    spawnIndex = 0;
    countEnemies = 0;
    countEnemyBoss = 0;
    // Integer division makes this grow in steps of a hundred stages: 12 below stage 200, 28 from
    // 200 to 299, 32 from 300.
    maxEnemiesOnField = s < 200 ? 12 : 4 * (s / 100) + 20;
    if (selectedHero) selectHero(iconNameOf(*selectedHero));

    // Enemies of an earlier stage still listed are taken off the field first, so none can
    // act in this stage or be counted in it.
    takeEnemiesOffField(0.2f);
    arrayActiveEnemy.reserve(64);
    // 0 marks an empty entry: queueEnemies appends at the first one and the spawner stops there.
    // Entries left from the last stage would be taken for part of this wave.
    spawnQueue.fill(0);

    if (!_gameChallengeActive.empty()) {
        // buildChallengeWave adds each group to enemiesLeft, so it must start from zero.
        enemiesLeft = 0;
        zombieNormalCount = 0;
        buildChallengeWave();
    } else if (s % 10 != 0) {
        isBossStage = false;
        // The two counters start equal and then part: enemiesLeft is the size of the wave and the
        // base for shares, zombieNormalCount is how many plain zombies are still to be converted
        // or queued.
        enemiesLeft = zombieNormalCount = normalEnemyCount();
        buildNormalWave();
    } else {
        isBossStage = true;
        // Only a starting value: buildBossWave overwrites it for the stages it knows.
        enemiesLeft = 1;
        zombieNormalCount = 0;
        buildBossWave();
    }
    // Whatever the builders left unconverted goes in last as plain zombies. Boss and challenge
    // waves have 0 here, which queueEnemies ignores.
    queueEnemies(zombieNormalCount, E::enemy_ZombieNormal);
    zombieNormalCount = 0;
    // The wave is what the queue holds: a wave meant to be larger than the queue is cut to
    // it, so the stage can always be cleared.
    int queued = static_cast<int>(std::find(spawnQueue.begin(), spawnQueue.end(), 0) - spawnQueue.begin());
    if (enemiesLeft != queued) {
        rt::Log::debugf("wave of stage {} cut from {} to the {} queued", s, enemiesLeft, queued);
        enemiesLeft = queued;
    }

    // With 0 the first enemy comes on the spawner's first tick.
    spawnCountdown = 0;
    // Spreads the wave over about 300 ticks: 10 enemies come 30 ticks apart. 40 would give 7,
    // which the next line raises to 10. An empty wave skips the division by zero.
    spawnInterval = enemiesLeft > 0 ? 300 / enemiesLeft : 0;
    if (spawnInterval <= 10) spawnInterval = 10;

    // 200 random swaps mix the kinds. The range is the corrected enemiesLeft, so only filled
    // entries take part; swapping in an empty one would end the spawning before the wave was out.
    if (enemiesLeft >= 2) {
        for (int i = 0; i < 200; ++i) {
            int a = rt::Random::range(0, enemiesLeft - 1);
            int b = rt::Random::range(0, enemiesLeft - 1);
            std::swap(spawnQueue[static_cast<size_t>(a)], spawnQueue[static_cast<size_t>(b)]);
        }
    }

    if (isBossStage && enemiesLeft > 0) {
        if (rt::Object* banner = rt::scene().instantiate(strings::stage::bossBannerTemplate, canvas_popup.get())) {
            banner->transform().setLocalScale({1.5f, 1.5f, 4});
            banner->transform().setLocalPosition({-0.008f, 1.363f, 0});
            TouchButton* tb = touchButtonOf(banner);
            tb->scaleTo(1, 0.5f, 0);
            tb->fadeTo(0, 1, 240);
            // Destroyed when the fade ends: marked once the scale-in has ended, or the end of
            // the scale-in would already destroy it.
            rt::Ref<TouchButton> bannerButton(tb);
            // The delay of 0.75 lies behind the 0.5 scale-in. The callback holds a Ref and tests
            // it because the banner may be gone by then, where a plain pointer would dangle.
            tb->invoke("bossBannerDestroyAtFadeEnd", 0.75f, [bannerButton] {
                if (TouchButton* b = bannerButton.get()) b->destroyThis = true;
            });
            // The text is a separate child with its own colour, so it is given the same fade as
            // the banner.
            if (rt::Object* child = banner->findChild(strings::stage::bossBannerChild)) {
                if (auto* label = labelOf(child)) label->text = std::string(strings::stage::bossBannerText);
                touchButtonOf(child)->fadeTo(0, 1, 240);
            }
        } else {
            rt::Log::errorf("boss banner template {} is missing", strings::stage::bossBannerTemplate);
        }
        // Runs even when the banner template is missing, so the boss bar still appears.
        moveBossBar(true, false);
    }

    // Comes after every change to enemiesLeft, so the label shows the final count.
    refreshEnemiesLeftLabel();
    if (_gameChallengeActive.empty()) runStageScripts();
    // A wave with nothing in it (a challenge stage outside its table) is cleared at once.
    if (enemiesLeft <= 0) onStageCleared();
}

// Integer division gives steps, and the divisor shrinks with the stage, so the count jumps at each
// border: stage 40 has 10 + 39 / 10 = 13 and stage 41 has 10 + 40 / 6 = 16; stage 200 has 43 and
// 201 has 50; stage 350 has 79 and 351 has 97.
int engine::normalEnemyCount() const {
    int s = Qwerty::getCurrent()->userStage;
    if (s <= 40) return 10 + (s - 1) / 10;
    if (s <= 200) return 10 + (s - 1) / 6;
    if (s <= 350) return 10 + (s - 1) / 5;
    return 10 + (s - 1) / 4;
}

// ---- building the queue -------------------------------------------------------------------

void engine::queueEnemies(int count, int kind) {
    // Appends from the first empty entry on and changes no counter, so callers adjust enemiesLeft
    // and zombieNormalCount themselves. What does not fit is dropped without notice here;
    // startStage later corrects enemiesLeft.
    if (count <= 0) return;
    auto it = std::find(spawnQueue.begin(), spawnQueue.end(), 0);
    for (; it != spawnQueue.end() && count > 0; ++it) {
        if (*it != 0) continue;
        *it = kind;
        --count;
    }
}

// The share is taken of the whole wave, not of the plain zombies still left, and is rounded down:
// of 16 enemies, 0.1 to 0.3 gives 1 to 4. A small share can come to none. The wave's size is
// unchanged, since each converted zombie replaces a plain one.
void engine::convertNormalShare(float min, float max, int kind) {
    int n = static_cast<int>(rt::Random::range(min, max) * static_cast<float>(enemiesLeft));
    zombieNormalCount -= n;
    queueEnemies(n, kind);
}

// Must be a band's last conversion. With no plain zombies left, the rich zombie cannot appear in
// that wave either.
void engine::convertRemainingNormals(int kind) {
    queueEnemies(zombieNormalCount, kind);
    zombieNormalCount = 0;
}

// Replaces part of the plain zombies by the kinds of the stage's band of ten, then rolls for the
// rich zombie. Expects enemiesLeft and zombieNormalCount to be set to the full wave; plain zombies
// still left are queued by startStage.
void engine::buildNormalWave() {
    Qwerty* q = Qwerty::getCurrent();
    const int s = q->userStage;
    // Must run before the switch, which reads stageInCycle.
    splitStage();
    const bool late = s > 200;  // beyond the first cycle

    // Each converted zombie becomes five creepers, so the wave grows by four for each. With 11
    // enemies and c = 2, two plain zombies go, ten creepers are queued and enemiesLeft becomes 19.
    // Since this enlarges the base for later shares, the bands that use it take their other share
    // first.
    auto creeperGroups = [&](float min, float max) {
        int c = static_cast<int>(rt::Random::range(min, max) * static_cast<float>(enemiesLeft));
        // At least one group comes, even when the share rounds down to nothing.
        if (c < 1) c = 1;
        zombieNormalCount -= c;
        enemiesLeft += 4 * c;
        queueEnemies(5 * c, E::enemy_Zombiecreeper);
    };
    // One in roughly seven cases of ten, otherwise two, whatever the size of the wave.
    auto oneOrTwo = [&](int kind) {
        int n = rt::Random::range(0, 99) <= 70 ? 1 : 2;
        zombieNormalCount -= n;
        queueEnemies(n, kind);
    };

    // Subtracting 1 puts the tens with the band they close: stage 11 gives 10 / 10 = 1 and stage
    // 19 gives 18 / 10 = 1. Multiples of ten do not come here, as startStage sends them to
    // buildBossWave.
    switch ((stageInCycle - 1) / 10) {
        case 0:  // 1-10
            // In the first cycle this band converts nothing, so its waves are plain zombies apart
            // from a possible rich one.
            if (late) {
                convertNormalShare(0.15f, 0.3f, E::enemy_pumpisto);
                convertNormalShare(0.1f, 0.4f, E::enemy_hellhound);
                convertRemainingNormals(E::enemy_dancingPumpkin);
            }
            break;
        case 1:  // 11-20
            if (!late) {
                convertNormalShare(0, 0.3f, E::enemy_ZombieAssassin);
                creeperGroups(0.05f, 0.4f);
            } else {
                convertNormalShare(0.2f, 0.4f, E::enemy_ZombieAssassin);
                convertNormalShare(0.15f, 0.4f, E::enemy_Zombiecreeper_2);
            }
            break;
        case 2:  // 21-30
            convertNormalShare(0.2f, 0.5f, E::enemy_zombieMole);
            if (!late) creeperGroups(0, 0.2f);
            else convertNormalShare(0, 0.2f, E::enemy_Zombiecreeper_2);
            convertRemainingNormals(E::enemy_zombieBox);
            break;
        // No call for the remaining ones here, so at least a fifth of the wave stays plain, as the
        // two shares reach 0.3 and 0.5 at most.
        case 3:  // 31-40
            convertNormalShare(0.1f, 0.3f, E::enemy_zombieThrower);
            convertNormalShare(0.2f, 0.5f, E::enemy_zombieSnowman);
            break;
        case 4:  // 41-50
            convertNormalShare(0.1f, 0.2f, E::enemy_Bomb);
            convertRemainingNormals(E::enemy_zombieMecha);
            break;
        case 5:  // 51-60
            convertNormalShare(0.2f, 0.4f, E::enemy_professor);
            convertNormalShare(0.1f, 0.3f, E::enemy_charger);
            break;
        case 6:  // 61-70
            oneOrTwo(E::enemy_zombieNecromancer);
            convertNormalShare(0.1f, 0.3f, E::enemy_charger);
            convertRemainingNormals(E::enemy_worker);
            break;
        case 7:  // 71-80
            convertNormalShare(0.15f, 0.45f, E::enemy_zombieShield);
            convertRemainingNormals(E::enemy_zombieCops);
            break;
        case 8:  // 81-90
            convertNormalShare(0.3f, 0.4f, E::enemy_zombieSummoner);
            convertNormalShare(0.15f, 0.3f, E::enemy_zombieSneaker);
            break;
        case 9:  // 91-100
            convertNormalShare(0.2f, 0.4f, E::enemy_zombieSmasher);
            convertNormalShare(0.3f, 0.45f, E::enemy_zombieSpitter);
            break;
        case 10:  // 101-110
            convertNormalShare(0.3f, 0.6f, E::enemy_zombieEarthshaker);
            convertRemainingNormals(E::enemy_zombieSandman);
            break;
        case 11:  // 111-120
            convertNormalShare(0.2f, 0.4f, E::enemy_zombieKunoichi);
            convertRemainingNormals(E::enemy_zombieNinja);
            break;
        case 12:  // 121-130
            // The two shares together take at most 0.9 of the wave, so some plain zombies remain
            // to become peasants.
            convertNormalShare(0.2f, 0.5f, E::enemy_zombieKnight);
            convertNormalShare(0.2f, 0.4f, E::enemy_zombiePriest);
            convertRemainingNormals(E::enemy_zombiePeasant);
            break;
        case 13:  // 131-140
            convertNormalShare(0.1f, 0.3f, E::enemy_archangel);
            convertRemainingNormals(E::enemy_lowangel);
            break;
        case 14:  // 141-150
            convertNormalShare(0.25f, 0.4f, E::enemy_dunker);
            oneOrTwo(E::enemy_hooker);
            convertRemainingNormals(E::enemy_deadboy);
            break;
        case 15:  // 151-160
            convertNormalShare(0.25f, 0.5f, E::enemy_jumper);
            convertRemainingNormals(E::enemy_gunner);
            break;
        case 16:  // 161-170
            convertNormalShare(0.2f, 0.4f, E::enemy_magneto);
            convertRemainingNormals(E::enemy_toyman);
            break;
        case 17:  // 171-180
            convertNormalShare(0.15f, 0.3f, E::enemy_zombieSneakerCar);
            convertNormalShare(0.2f, 0.4f, E::enemy_zombieSmasherCar);
            convertRemainingNormals(E::enemy_zombieCar);
            break;
        case 18:  // 181-190
            convertNormalShare(0.2f, 0.4f, E::enemy_zombieHuskar);
            convertRemainingNormals(E::enemy_zombieLifestealer);
            break;
        default:  // 191-200
            convertNormalShare(0.1f, 0.3f, E::enemy_avatarStunner);
            convertNormalShare(0.2f, 0.5f, E::enemy_avatarArcher);
            convertRemainingNormals(E::enemy_avatarFighter);
            break;
    }

    // The rich zombie.
    float roll = static_cast<float>(rt::Random::range(0, 999));
    // With no bonus and a guardian level of 3 the threshold is 0 + 10 + 6 = 16, so a roll of 0 to
    // 16 out of 0 to 999 succeeds, about 1.7 percent.
    float threshold = q->richieSpawnChancePlus + 10.0f +
                      2.0f * static_cast<float>(q->getGuardianLevel(Qwerty::guardian_Henmez));
    rt::Log::debug(std::string(strings::stage::logRichRoll) + std::to_string(roll) +
                   std::string(strings::stage::logRichThreshold) + std::to_string(threshold));
    // A roll of 0 meets the threshold on these stages, though the other conditions below still
    // apply.
    for (int lucky : {7, 77, 777, 7777, 77777, 777777, 7777777})
        if (s == lucky) roll = 0;
    // The rich zombie takes the place of a plain one, so enemiesLeft stays as it is. In a band
    // that has converted all its plain zombies there is none to replace.
    if (!isBossStage && roll <= threshold && zombieNormalCount > 0) {
        zombieNormalCount -= 1;
        queueEnemies(1, E::enemy_ZombieRich);
        q->richieSpawnChancePlus = 0;
    } else {
        // Each normal wave without a rich zombie raises the chance faster: 0, 1.5, 3.75, 7.125 and
        // so on. The value is kept in Qwerty, so it carries over between stages until a rich
        // zombie resets it.
        q->richieSpawnChancePlus = (q->richieSpawnChancePlus + 1.0f) * 1.5f;
    }
}

// Picks the boss group by the stage's place in the cycle. A place without a case queues nothing,
// and startStage then corrects enemiesLeft to 0.
void engine::buildBossWave() {
    const int s = Qwerty::getCurrent()->userStage;
    splitStage();
    // left is written out by hand and must equal the sum of the group counts; keep both in step
    // when changing a group.
    auto put = [&](std::initializer_list<Group> groups, int left) {
        for (const Group& g : groups) queueEnemies(g.count, g.kind);
        enemiesLeft = left;
    };
    switch (stageInCycle) {
        case 10: put({{1, E::enemy_ZombieTank}}, 1); break;
        case 20: put({{1, E::enemy_zombieEnhancer}}, 1); break;
        case 30: put({{1, E::enemy_zombieTankBox}}, 1); break;
        case 40:
            // The only boss stage that depends on the cycle: stage 40 brings 1 + 2 = 3 enemies,
            // stage 240 brings 1 + 5 = 6.
            if (s >= 200) put({{1, E::enemy_zombieSnowTank}, {5, E::enemy_zombieThrower}}, 6);
            else put({{1, E::enemy_zombieSnowTank}, {2, E::enemy_zombieThrower}}, 3);
            break;
        case 50: put({{1, E::enemy_bomberman}}, 1); break;
        case 60: put({{1, E::enemy_mechaBoss}}, 1); break;
        case 70: put({{1, E::enemy_blackMage}}, 1); break;
        case 80: put({{1, E::enemy_sniper}}, 1); break;
        case 90: put({{1, E::enemy_ZombieTankWarrior}}, 1); break;
        case 100: put({{3, E::enemy_zombieTankMini}}, 3); break;
        case 110: put({{1, E::enemy_zombieTankSand}}, 1); break;
        case 120: put({{1, E::enemy_zombieNinjaBoss}, {6, E::enemy_zombieNinja}}, 7); break;
        case 130: put({{1, E::enemy_zombieSamurai}, {2, E::enemy_zombiePriest}}, 3); break;
        case 140: put({{1, E::enemy_demonangel}}, 1); break;
        case 150: put({{1, E::enemy_kingHook}}, 1); break;
        case 160: put({{1, E::enemy_bossTanker}, {1, E::enemy_bossCarry}, {1, E::enemy_bossSpeedy}}, 3); break;
        case 170: put({{1, E::enemy_supertank}}, 1); break;
        case 180: put({{1, E::enemy_zombieTankCar}}, 1); break;
        case 190: put({{1, E::enemy_zombieBossBerserk}}, 1); break;
        // The last stage of a cycle, such as 200, leaves a remainder of 0.
        case 0: put({{1, E::enemy_avatarWarchief}}, 1); break;
        default: break;
    }
}

// Turns the active key into a table number and queues the groups of the current stage. An unknown
// key becomes 0, which has an empty table.
void engine::buildChallengeWave() {
    zombieNormalCount = 0;
    int challenge = _gameChallengeActive == ui::challengeKey1   ? 1
                    : _gameChallengeActive == ui::challengeKey2 ? 2
                    : _gameChallengeActive == ui::challengeKey3 ? 3
                                                                 : 0;
    const auto& stages = challengeStages(challenge);
    // Stages count from 1 and the table from 0, so this range test must come before the index
    // below. Returning leaves enemiesLeft at 0, and startStage then clears the stage at once.
    if (_gameChallengeStage < 1 || _gameChallengeStage > static_cast<int>(stages.size())) {
        rt::Log::debugf("challenge {} has no stage {}: nothing queued", _gameChallengeActive, _gameChallengeStage);
        return;
    }
    for (const Group& g : stages[static_cast<size_t>(_gameChallengeStage - 1)]) {
        queueEnemies(g.count, g.kind);
        enemiesLeft += g.count;
    }
}

// ---- the spawner --------------------------------------------------------------------------

void engine::tickSpawner() {
    // Lets in at most one enemy per call. While the field is full the countdown stands still, so
    // after a place opens the rest of the wait still has to pass.
    if (!isGameStarted || countEnemies >= maxEnemiesOnField) return;
    spawnCountdown -= 1;
    if (spawnCountdown > 0) return;
    // The end of the queue: an empty entry, or the queue's own end.
    if (spawnIndex < 0 || spawnIndex >= spawnQueueSize) return;
    // Reads without advancing: at an empty entry spawnIndex stays put, so the spawner remains idle
    // until startStage resets it.
    int kind = spawnQueue[static_cast<size_t>(spawnIndex)];
    if (kind == 0) return;
    unit_enemy* enemy = spawnEnemy(kind);
    spawnCountdown = spawnInterval;
    spawnIndex += 1;
    countEnemies += 1;
    // On a boss stage every spawned enemy is prepared as a boss, escorts included. The countdown
    // of 0 brings the next one on the following tick, so the group arrives together instead of at
    // spawnInterval.
    if (isBossStage) {
        enemy->prepareBoss();
        spawnCountdown = 0;
    }
}

// A new enemy under the world canvas, set up for its kind and put in the first empty slot
// of the stage's enemy list (the list grows when none is empty).
unit_enemy* engine::spawnEnemy(int kind) {
    rt::Object* o = rt::scene().createObject("enemy", canvas_world.get());
    o->transform().setLocalScale({1, 1, 1});
    auto* enemy = o->addComponent<unit_enemy>();
    // Comes before isBoss is read, as the kind decides what the enemy is.
    enemy->initKind(kind);
    if (enemy->isBoss) {
        countEnemyBoss += 1;
        // Only the first boss of a stage keeps its token drop; without this a stage with several
        // bosses could pay out for each. startStage resets the counter.
        if (countEnemyBoss > 1) enemy->canDropToken = false;
    }
    // Reusing an empty slot keeps the list from growing with every spawn of a long wave.
    auto slot = std::find(arrayActiveEnemy.begin(), arrayActiveEnemy.end(), nullptr);
    if (slot != arrayActiveEnemy.end()) *slot = enemy;
    else arrayActiveEnemy.push_back(enemy);
    return enemy;
}

// Marks, hides and unlists each enemy at once, but destroys its object only after the given delay.
// The loop takes the pointers by reference so that it can empty the slots themselves.
void engine::takeEnemiesOffField(float destroyAfterSeconds) {
    for (unit_enemy*& enemy : arrayActiveEnemy) {
        if (!enemy) continue;
        // Set before the object is switched off, so code that still holds the enemy during the
        // delay can tell that it is out of play.
        enemy->isRemoved = true;
        rt::Object* o = enemy->object();
        o->setActive(false);
        o->scene().destroy(o, destroyAfterSeconds);
        enemy = nullptr;
    }
    arrayActiveEnemy.clear();
}

// ---- the boss bar -------------------------------------------------------------------------

// How far the enemies-left banner and its label step aside for the boss bar: far enough that
// the whole banner of this scene leaves the screen (one unit left a stub of it in sight).
constexpr float kBannerAside = 1.35f;

// Slides the boss bar in vertically while the enemies-left banner and label move aside, or
// reverses both. Each part is optional and skipped when absent. Showing takes 0.5, hiding 1, and
// instant uses 0.
void engine::moveBossBar(bool show, bool instant) {
    float smooth = instant ? 0.0f : (show ? 0.5f : 1.0f);
    if (bossHPBar) {
        rt::Vec3 p = bossHPBar->transform().position();
        // The bar keeps its own x and only changes height: 1.079698 when shown, 0.5 higher when
        // hidden.
        touchButtonOf(bossHPBar.get())->glideTo(p.x, show ? 1.079698f : 1.579698f, smooth, 20);
    }
    if (blackRemain) {
        rt::Vec3 p = blackRemain->transform().position();
        // Measured from the stored base and not from the present position, so repeated calls, or
        // one made in the middle of a glide, do not push the banner further each time.
        touchButtonOf(blackRemain.get())->glideTo(show ? blackRemainBaseX - kBannerAside : blackRemainBaseX, p.y, smooth, 10);
    }
    if (auto* label = txtEnemiesLeft.get()) {
        rt::Object* o = label->object();
        rt::Vec3 p = o->transform().position();
        // The label is moved by its own glide with the same distance and time, which keeps it in
        // line with the banner.
        touchButtonOf(o)->glideTo(show ? txtEnemiesLeftBaseX - kBannerAside : txtEnemiesLeftBaseX, p.y, smooth, 10);
    }
}
