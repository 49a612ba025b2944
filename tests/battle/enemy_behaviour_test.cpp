// An enemy's life on a small field of the real main scene: choosing and walking to a
// target, striking at its range, the kinds' own strikes (charges, shots, throws, bombs,
// summons, curses, first strikes), heals, growth, freezing, death, removal and counters.
#include <cmath>
#include <set>

#include "battle/DropItem.h"
#include "battle/enemy_fixture.h"
#include "data/ResourceManager.h"
#include "runtime/render/TextLabel.h"
#include "strings/Art.h"
#include "strings/Enemies.h"
#include "strings/Ui.h"

namespace {

using E = unit_enemy;

// Every test calls standard() before anything else, since the helpers below read results against
// the health it gives the heroes. With a base of 1000 and no defence, a strike's damage can be
// read straight off as a share of that base.
class EnemyBehaviour : public gtest_enemy::EnemyField {
protected:
    // The Wall at (-1, 1) and Ted far up the field, both hard to kill, without defence.
    void standard(int stage = 1, double baseHp = 1000) {
        field(stage, baseHp);
        for (unit_hero* h : {wall(), ted()}) {
            h->maxHP = h->currentHP = big_int_tamsu(1e9);
            h->defense = big_int_tamsu(0);
        }
        put(wall(), -1, 1);
        put(ted(), -1.5f, 2.4f);
    }
    // Holds only for a hero that still has the 1e9 maximum from standard() as its starting health.
    // Claire, given 1000 in a later test, would read as having lost almost everything.
    double lost(unit_hero* h) const { return 1e9 - h->currentHP.storedInt; }
    // The name is built from the enemy's current images, so after a change of look this finds the
    // sprite of the new look.
    std::shared_ptr<rt::Sprite> sprite(const unit_enemy* en, std::string_view suffix) const {
        return e->resourceManager->findEnemySprite(en->images + std::string(suffix));
    }
    // The array keeps empty slots as null, so its size() says nothing about how many enemies there
    // are.
    size_t activeEnemies() const {
        size_t n = 0;
        for (auto* en : e->arrayActiveEnemy) n += en != nullptr;
        return n;
    }
};

TEST_F(EnemyBehaviour, WalksAlongItsRowToTheWallAndStrikesAtExactlyItsRange) {
    standard();
    // A hundredth beyond its range of 25 the hound walks on, straight along its row.
    unit_enemy* hound = spawn(E::enemy_hellhound, -0.74f, 1);
    // Ranges count in hundredths of a local unit: from -0.74 to the Wall at -1 is 26, one more
    // than the hound's 25.
    frame(2);
    EXPECT_LT(local(hound).x, -0.74f);
    EXPECT_FLOAT_EQ(local(hound).y, 1);
    EXPECT_EQ(hound->targetHero.get(), wall());
    EXPECT_EQ(lost(wall()), 0);
    EXPECT_EQ(hound->attackCooldown, 0);
    // At exactly its range it strikes: 0.2 of the base, a cool-down of 2.4 s, the attack frame.
    put(hound, -0.75f, 1);
    // Without a target the hound has to choose again from where it now stands, instead of going on
    // with the choice made at the old place.
    hound->targetHero = nullptr;
    frame();
    EXPECT_EQ(lost(wall()), 200);
    // Cool-downs are counted in frames at 60 to the second: 2.4 x 60 = 144.
    EXPECT_EQ(hound->attackCooldown, 144);
    EXPECT_EQ(hound->animFrame, 10);
    EXPECT_EQ(hound->bodySprite->sprite, sprite(hound, strings::enemyAttackSuffix));
    // The cool-down holds it, then the attack frame ends and it chooses again.
    frame(20);
    EXPECT_EQ(hound->animFrame, 1);
    EXPECT_EQ(lost(wall()), 200);
    // Together with the 20 frames above this makes 144 since the strike, the whole cool-down, and
    // still no second hit. The next one lands on the 145th frame.
    frame(124);
    EXPECT_EQ(lost(wall()), 200);
    frame();
    EXPECT_EQ(lost(wall()), 400);
}

TEST_F(EnemyBehaviour, AHeroNotOnTheFieldIsNoTarget) {
    standard();
    unit_hero* claire = hero(2);  // locked in a new game
    ASSERT_FALSE(claire->object()->activeInHierarchy());
    // Claire gets health and a place half a unit from the worker, while the Wall is two units
    // away. That leaves her inactive object as the reason she is passed over.
    claire->currentHP = big_int_tamsu(1000);
    put(claire, 0.5f, 1.2f);
    unit_enemy* en = spawn(E::enemy_worker, 1, 1.2f);
    frame();
    EXPECT_NE(en->targetHero.get(), claire);
}

TEST_F(EnemyBehaviour, WithoutATargetItStandsStill) {
    standard();
    wall()->currentHP = big_int_tamsu(0);
    wall()->isDead = true;
    ted()->currentHP = big_int_tamsu(0);
    ted()->isDead = true;
    unit_enemy* en = spawn(E::enemy_worker, 1, 1.2f);
    frame(30);
    EXPECT_FLOAT_EQ(local(en).x, 1);
    EXPECT_EQ(en->targetHero.get(), nullptr);
}

TEST_F(EnemyBehaviour, AWalkLegOfNoLengthIsAlreadyWalked) {
    standard();
    unit_enemy* en = spawn(E::enemy_worker, 1, 1.2f);
    // Start and end are the same point and the leg begins now, so a progress worked out as way
    // walked over way to walk would be 0 / 0. That is NaN, and it would spread into the position.
    en->moveStart = en->moveEnd = world(en);
    en->moveDistance = 0;
    en->moveStartTime = e->getPlayTime();
    en->walkStep();
    EXPECT_FALSE(std::isnan(world(en).x));
    EXPECT_FLOAT_EQ(world(en).x, en->moveEnd.x);
}

TEST_F(EnemyBehaviour, AChargerSpeedsUpTwentyOneTimesAndHitsWithItsSpeed) {
    standard();
    put(wall(), -8, 1);  // far enough for every step of the charge
    put(ted(), -30, 2.4f);
    unit_enemy* charger = spawn(E::enemy_charger, 1.9f, 1);
    // until() returns the number of frames it ran, so a result above 0 means that the condition
    // was met within the limit.
    ASSERT_GT(until([&] { return lost(wall()) > 0; }, 3000), 0);
    // The speed is multiplied up step by step in float, as a single power could round differently.
    // 0.02 x 1.3^21 is about 4.94, which makes the hit 988 on an attack of 200.
    float speed = 0.02f;
    for (int i = 0; i < 21; ++i) speed = speed * 1.3f;
    EXPECT_EQ(lost(wall()), std::floor(200.0 * static_cast<double>(speed)));
    // The charge does not leave its speed behind: after the hit the charger is at 0.04, not at
    // 4.94.
    EXPECT_FLOAT_EQ(charger->moveSpeed, 0.04f);
}

TEST_F(EnemyBehaviour, RegenerationHealsEverySecondRoundedDown) {
    standard();
    struct Case {
        int kind;
        double healed;
    };
    for (Case c : {Case{E::enemy_zombieMecha, 201}, Case{E::enemy_monk, 250}}) {
        unit_enemy* en = spawn(c.kind, 1.5f, 2);
        // The stun keeps the enemy in place for the whole measurement; regeneration goes on under
        // it.
        en->stunCountdown = 1000;
        en->currentHP = big_int_tamsu(500);
        // Stops one frame short of a full second on the enemy's own counter. With countLoop at 37
        // this runs 22 frames to 59, where nothing is healed yet, and the single frame after it
        // reaches 60 and heals.
        frame(59 - en->countLoop % 60);
        EXPECT_EQ(en->currentHP.storedInt, 500);
        frame();
        EXPECT_EQ(en->currentHP.storedInt, 500 + c.healed) << c.kind;
    }
}

TEST_F(EnemyBehaviour, AHealerHealsTheFirstWoundedEnemyOnlyAndToFull) {
    standard();
    unit_enemy* creeper = spawn(E::enemy_Zombiecreeper, 1.5f, 2);  // starts at 0.2 of its maximum
    unit_enemy* worker = spawn(E::enemy_worker, 1.6f, 2);
    // At 100 the worker is worse off than the creeper at 200. The creeper was spawned earlier and
    // still gets the heal, so order decides and not need.
    worker->currentHP = big_int_tamsu(100);
    for (unit_enemy* en : {creeper, worker}) en->stunCountdown = 1000;
    unit_enemy* priest = spawn(E::enemy_zombiePriest, 1.7f, 2);
    ASSERT_EQ(creeper->currentHP.storedInt, 200);
    ASSERT_GT(until([&] { return creeper->currentHP.storedInt > 200; }, 120), 0);
    EXPECT_EQ(creeper->currentHP.storedInt, 1000);
    EXPECT_EQ(worker->currentHP.storedInt, 100);
    // A heal takes the place of a strike: it sets the attack cool-down and shows the attack frame.
    // Its own cool-down of 180 frames, three seconds, runs separately.
    EXPECT_EQ(priest->attackCooldown, 50);
    EXPECT_EQ(priest->animFrame, 10);
    EXPECT_EQ(priest->healCooldown, 180);
}

TEST_F(EnemyBehaviour, AWallOnlyKindStandsAtTheWallAndNeverStrikes) {
    standard();
    unit_enemy* shield = spawn(E::enemy_zombieShield, 0.2f, 1.6f);
    frame(400);
    EXPECT_EQ(shield->targetHero.get(), wall());
    // Only the distance along x counts at the Wall: the shield came in at row 1.6 while the Wall
    // stands at row 1. The extra 0.01 over 40 leaves room for single-precision rounding.
    EXPECT_LE(std::fabs(local(shield).x - local(wall()).x) * 100, 40.01f);
    EXPECT_EQ(lost(wall()), 0);
    EXPECT_EQ(lost(ted()), 0);
    EXPECT_EQ(shield->attackCooldown, 0);
}

TEST_F(EnemyBehaviour, ARangedKindShootsItsOwnBullet) {
    standard();
    put(ted(), -1.2f, 2.4f);  // within Ted's reach, so the thrower stops at its own range
    unit_enemy* thrower = spawn(E::enemy_zombieThrower, 0.2f, 1.6f);
    frame();
    auto shots = bullets();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->bulletType, unit_bullet_enemy::bullet_ice);
    EXPECT_EQ(shots[0]->shooter.get(), thrower);
    EXPECT_EQ(shots[0]->object()->name(), strings::enemies::enemyBulletName);
    // The cast cuts the fraction off, so the expected value is worked out by the same float
    // product: 2.9 s gives 174 frames.
    EXPECT_EQ(thrower->attackCooldown, static_cast<int>(2.9f * 60));
    // A boss's shot is drawn at double size.
    unit_enemy* archer = spawn(E::enemy_bossCarry, 0.2f, 0.8f);
    frame();
    // The thrower's bullet may still be in the air, so the archer's is picked out by its shooter.
    for (auto* b : bullets())
        if (b->shooter.get() == archer) {
            EXPECT_FLOAT_EQ(b->transform().localScale().x, 2);
        }
}

TEST_F(EnemyBehaviour, ThrowersChangeTheirLookAndTurnToMelee) {
    standard();
    unit_enemy* pumpisto = spawn(E::enemy_pumpisto, 0.1f, 1);
    // This has to be a copy, because the throws change images itself. Each later look is this
    // first name plus one suffix; the suffixes replace each other and do not pile up.
    const std::string base = pumpisto->images;
    ASSERT_GT(until([&] { return pumpisto->throwsLeft == 1; }), 0);
    EXPECT_EQ(pumpisto->images, base + std::string(strings::enemyFirstThrowSuffix));
    ASSERT_GT(until([&] { return pumpisto->throwsLeft == 0; }), 0);
    EXPECT_EQ(pumpisto->images, base + std::string(strings::enemyLastThrowSuffix));
    EXPECT_EQ(pumpisto->range, 35);
    EXPECT_FLOAT_EQ(pumpisto->speed, 3);  // no melee bonus
    EXPECT_EQ(pumpisto->attack.storedInt, 219);  // 0.22 x 1000 in single precision, floored

    unit_enemy* barbarian = spawn(E::enemy_barbarian, 0.0f, 1);
    ASSERT_GT(until([&] { return barbarian->throwsLeft == 0; }), 0);
    EXPECT_EQ(barbarian->range, 35);
    EXPECT_FLOAT_EQ(barbarian->speed, 3);
    EXPECT_EQ(barbarian->attack.storedInt, 300);
}

TEST_F(EnemyBehaviour, ABombDroppedByTheBombLordExplodesOnItsHit) {
    standard();
    // spawn() leaves countEnemies alone, so the lord is entered by hand. Only then can the end of
    // the test show that the bomb's removal took nothing off.
    e->countEnemies = 1;
    int left = e->enemiesLeft;
    put(ted(), -1.2f, 2.4f);  // within Ted's reach, so the lord stops at its own range
    unit_enemy* lord = spawn(E::enemy_bomberman, 0.3f, 1);
    frame();
    ASSERT_EQ(activeEnemies(), 2u);
    unit_enemy* bomb = e->arrayActiveEnemy[1];
    EXPECT_EQ(bomb->_enemyType, E::enemy_Bomb);
    EXPECT_EQ(local(bomb).x, local(lord).x);
    EXPECT_FALSE(bomb->canDropCard);
    EXPECT_TRUE(bomb->isSpawnedChild);
    // A bomb raises enemiesLeft when it is dropped and lowers it again when it is removed, so the
    // stage cannot count as cleared while one is still lying there.
    EXPECT_EQ(e->enemiesLeft, left + 1);
    // Keeps the lord from dropping another bomb, which would upset both the damage and the counts
    // checked below.
    lord->stunCountdown = 10000;
    ASSERT_GT(until([&] { return bomb->isDead; }), 0);
    EXPECT_EQ(lost(wall()), 1000);
    ASSERT_GT(until([&] { return bomb->isRemoved; }, 20), 0);
    // It was never counted on the field, so its removal leaves the count alone.
    EXPECT_EQ(e->countEnemies, 1);
    EXPECT_EQ(e->enemiesLeft, left);
}

TEST_F(EnemyBehaviour, SummonersCallTheirKindsAroundThemselves) {
    struct Case {
        // Bounds on how many are called, both included; where they differ, the number may vary
        // from run to run.
        int kind, least, most;
        std::set<int> kinds;
    };
    const Case cases[] = {
        {E::enemy_zombieSummoner, 1, 1, {E::enemy_zombieCorpse}},
        {E::enemy_avatarWarchief, 5, 7, {E::enemy_avatarFighter, E::enemy_avatarArcher, E::enemy_avatarStunner}},
        {E::enemy_summonerMage, 3, 4,
         {E::enemy_mageTrainee, E::enemy_arcaneMage, E::enemy_ghostMage, E::enemy_fireMage, E::enemy_iceMage,
          E::enemy_whiteMage}},
    };
    standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Empties the slots but keeps their number, so that the enemies of the case before are not
        // counted among this summoner's.
        e->arrayActiveEnemy.assign(e->arrayActiveEnemy.size(), nullptr);
        e->countEnemies = 3;
        int left = e->enemiesLeft;
        unit_enemy* summoner = spawn(c.kind, -0.3f, 1);
        frame();
        // The calling took one frame. The stun stops the summoner from calling more or striking,
        // and the called ones are stunned below for the same reason.
        summoner->stunCountdown = 10000;
        int n = 0;
        for (unit_enemy* en : e->arrayActiveEnemy) {
            if (!en || en == summoner) continue;
            ++n;
            en->stunCountdown = 10000;
            EXPECT_TRUE(c.kinds.count(en->_enemyType)) << en->_enemyType;
            EXPECT_TRUE(en->isSpawnedChild);
            EXPECT_LE(std::fabs(local(en).x - local(summoner).x), 0.5f);
            EXPECT_LE(std::fabs(local(en).y - local(summoner).y), 0.5f);
        }
        EXPECT_GE(n, c.least);
        EXPECT_LE(n, c.most);
        // Called enemies are added to those left to beat, but not to the count on the field, which
        // stays at the 3 set above.
        EXPECT_EQ(e->enemiesLeft, left + n);
        EXPECT_EQ(e->countEnemies, 3);
        EXPECT_EQ(lost(wall()), 0);
    }
}

TEST_F(EnemyBehaviour, CursesFallOnHeroesAndLiftWithTheCurser) {
    standard();
    holdFire(false);
    ted()->range = 0;  // Ted cannot reach anything
    put(ted(), -1, 1.6f);
    unit_enemy* necro = spawn(E::enemy_zombieNecromancer, -0.3f, 1.6f);
    ASSERT_GT(until([&] { return ted()->isCursed; }), 0);
    EXPECT_FALSE(wall()->isCursed);
    EXPECT_EQ(lost(ted()), 0);
    necro->isDead = true;
    frame();
    // The first curse must be gone by now, or the wait for the queen's curse below would be met at
    // once without her doing anything.
    EXPECT_FALSE(ted()->isCursed);

    // The hex queen curses once, then fights at range 50 in her after-strike look.
    unit_enemy* queen = spawn(E::enemy_blackMage, -0.3f, 1.6f);
    const std::string base = queen->images;
    ASSERT_GT(until([&] { return ted()->isCursed; }), 0);
    EXPECT_FALSE(queen->cursesHero);
    EXPECT_EQ(queen->range, 50);
    EXPECT_EQ(queen->images, base + std::string(strings::enemyAfterStrikeSuffix));
}

TEST_F(EnemyBehaviour, AMasterNinjaStrikesFirstPastTheWallThenFightsClose) {
    standard();
    put(ted(), -1.2f, 1.8f);
    unit_enemy* ninja = spawn(E::enemy_masterNinja, -0.2f, 1.8f);
    ninja->abilityDodge = 0;
    ASSERT_GT(until([&] { return lost(ted()) > 0; }, 60), 0);
    // The Wall at -1 stands between the ninja at -0.2 and Ted at -1.2. The whole hit of 300 still
    // reaches Ted, and no bullet carries it.
    EXPECT_EQ(lost(ted()), 300);
    EXPECT_EQ(lost(wall()), 0);
    EXPECT_FALSE(ninja->firstStrikeIgnoresWall);
    EXPECT_EQ(ninja->range, 35);
    EXPECT_TRUE(bullets().empty());
}

TEST_F(EnemyBehaviour, TheDeathFadeTakesTenFramesAndChildrenTakeTheParentsPlace) {
    standard();
    // Makes the parent the last enemy of the stage, so its removal would clear the stage if the
    // children were not entered before it.
    e->countEnemies = 1;
    e->enemiesLeft = 1;
    unit_enemy* parent = spawn(E::enemy_Zombiecreeper_2, 1, 1.2f);
    parent->isDead = true;
    frame(9);
    EXPECT_FALSE(parent->isRemoved);
    frame();
    EXPECT_TRUE(parent->isRemoved);
    EXPECT_FALSE(parent->object()->activeSelf());
    std::vector<unit_enemy*> children;
    for (unit_enemy* en : e->arrayActiveEnemy)
        if (en && en != parent) children.push_back(en);
    ASSERT_EQ(children.size(), 2u);
    // The first child keeps the parent's row. The second may come up on another one, so below it
    // is held only to the bounds 0.635 to 1.845.
    EXPECT_FLOAT_EQ(local(children[0]).y, 1.2f);
    for (unit_enemy* c : children) {
        EXPECT_EQ(c->_enemyType, E::enemy_Zombiecreeper_2_rattle);
        EXPECT_FLOAT_EQ(local(c).x, local(parent).x);
        EXPECT_GE(local(c).y, 0.635f);
        EXPECT_LE(local(c).y, 1.845f);
    }
    // The parent's removal does not clear the stage: its children are counted in first.
    EXPECT_EQ(e->enemiesLeft, 2);
    // enemiesLeft goes 1 + 2 children - 1 parent = 2, while countEnemies drops to 0 because
    // children are not counted there. An empty field count alone therefore does not clear the
    // stage.
    EXPECT_EQ(e->countEnemies, 0);
    EXPECT_FALSE(e->stageClearDone);
    // Two spawned children die, and countEnemies must stay at 0 instead of falling to -2. The
    // stage is cleared when enemiesLeft reaches 0.
    for (unit_enemy* c : children) c->isDead = true;
    frame(10);
    EXPECT_EQ(e->enemiesLeft, 0);
    EXPECT_EQ(e->countEnemies, 0);
    EXPECT_TRUE(e->stageClearDone);
}

TEST_F(EnemyBehaviour, BossChildrenOfBossesAreSpawnedChildrenToo) {
    standard();
    e->countEnemies = 1;
    for (int parentKind : {E::enemy_zombieTankSand, E::enemy_demonangel}) {
        e->arrayActiveEnemy.assign(e->arrayActiveEnemy.size(), nullptr);
        unit_enemy* parent = spawn(parentKind, 1, 1.2f);
        parent->isSpawnedChild = true;  // keep the count at 1 for the children's sake
        parent->isDead = true;
        frame(10);
        for (unit_enemy* en : e->arrayActiveEnemy) {
            if (!en || en == parent) continue;
            EXPECT_TRUE(en->isSpawnedChild);
            EXPECT_FLOAT_EQ(en->transform().localScale().x, 2);
            // The children are killed too, so that the next ten frames run their own removal,
            // which must not touch the count either.
            en->isDead = true;
        }
        frame(10);
        EXPECT_EQ(e->countEnemies, 1) << parentKind;
    }
}

TEST_F(EnemyBehaviour, TheFirstBossCountsAsABossKillAndEveryOtherAsAnEnemyKill) {
    standard();
    Qwerty& q = save();
    // Only the increase is compared, so the counters may start at any value.
    int bosses = q.getEvent(Qwerty::event_achievement_bosses_killed);
    int enemies = q.getEvent(Qwerty::event_achievement_enemies_killed);
    unit_enemy* first = spawn(E::enemy_ZombieTank, 1, 1.2f);
    unit_enemy* second = spawn(E::enemy_ZombieTank, 1.2f, 1.2f);
    // Both tanks are bosses of the same kind; the one with canDropToken goes to the boss counter,
    // the other to the enemy counter.
    EXPECT_TRUE(first->canDropToken);
    EXPECT_FALSE(second->canDropToken);
    first->isDead = second->isDead = true;
    frame(10);
    EXPECT_EQ(q.getEvent(Qwerty::event_achievement_bosses_killed), bosses + 1);
    EXPECT_EQ(q.getEvent(Qwerty::event_achievement_enemies_killed), enemies + 1);
    // In a challenge a plain kill counts for nothing.
    e->_gameChallengeActive = std::string(strings::ui::challengeKey1);
    spawn(E::enemy_worker, 1, 1.2f)->isDead = true;
    frame(10);
    EXPECT_EQ(q.getEvent(Qwerty::event_achievement_enemies_killed), enemies + 1);
}

TEST_F(EnemyBehaviour, BossStageEntrantsWaitAndBossesGrow) {
    standard(41, 1000);  // 16 normal enemies at this stage
    ASSERT_EQ(e->normalEnemyCount(), 16);
    unit_enemy* tank = spawn(E::enemy_ZombieTank, 1, 1.2f);
    unit_enemy* plain = spawn(E::enemy_worker, 1, 1.5f);
    tank->prepareBoss();
    plain->prepareBoss();
    EXPECT_EQ(tank->stunCountdown, 180);
    EXPECT_EQ(plain->stunCountdown, 180);
    EXPECT_FLOAT_EQ(tank->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(plain->transform().localScale().x, 1);
    // A boss's health grows by the stage's normal enemies: 16 of them at a base of 1000 add 16000
    // to the tank's own 14000. Current and maximum health rise together, so it enters unhurt.
    EXPECT_EQ(tank->currentHP.storedInt, 14000 + 16000);
    EXPECT_EQ(tank->maxHP.storedInt, 14000 + 16000);
    EXPECT_EQ(plain->currentHP.storedInt, 1000);
    // Freezing a boss only ends its pause; a plain enemy freezes for 120 frames.
    tank->setFrozen(true);
    plain->setFrozen(true);
    EXPECT_EQ(tank->stunCountdown, 0);
    EXPECT_EQ(plain->stunCountdown, 120);
    EXPECT_FLOAT_EQ(plain->bodySprite->color.b, 0.88f);
}

TEST_F(EnemyBehaviour, AHuskarGrowsFiveStepsOnHits) {
    standard();
    unit_enemy* huskar = spawn(E::enemy_zombieHuskar, 1.5f, 2);
    double attack = huskar->attack.storedInt;
    // The sixth hit must change nothing, so the expected attack grows only on the first five.
    for (int i = 0; i < 6; ++i) {
        big_int_tamsu hit(1);
        huskar->takeDamage(hit, ted());
        // The fraction is dropped at every step, not once at the end. An attack of 100 would go
        // 170, 289, 491, 834, 1417, while 1.7^5 in one go would give 1419.
        if (i < 5) attack = std::floor(attack * static_cast<double>(1.7f));
    }
    EXPECT_EQ(huskar->growthCount, 5);
    EXPECT_NEAR(huskar->speed, 4.55f, 1e-5);
    EXPECT_NEAR(huskar->getAttackInterval(), 4.55f, 1e-5);
    EXPECT_NEAR(huskar->moveSpeed, 0.47f, 1e-5);
    EXPECT_EQ(huskar->attack.storedInt, attack);
    EXPECT_NEAR(huskar->transform().localScale().x, 2, 1e-5);
    EXPECT_EQ(huskar->targetHero.get(), nullptr);
}

TEST_F(EnemyBehaviour, AnInstantKillSparesBossesAndLeavesAGreyLabel) {
    standard();
    unit_enemy* boss = spawn(E::enemy_ZombieTank, 1, 1.2f);
    boss->killInstantly();
    EXPECT_FALSE(boss->isDead);
    unit_enemy* plain = spawn(E::enemy_worker, 1, 1.5f);
    plain->killInstantly();
    EXPECT_TRUE(plain->isDead);
    EXPECT_TRUE(plain->currentHP.isZeroOrLess());
    bool labelled = false;
    // The label is looked for by its text among all labels of the scene.
    for (auto* text : scene->findComponents<rt::TextLabel>())
        if (text->text == strings::enemies::instantKillText) {
            labelled = true;
            EXPECT_FLOAT_EQ(text->color.r, 0.5f);
        }
    EXPECT_TRUE(labelled);
}

TEST_F(EnemyBehaviour, TheFallenSoulDiesByItselfAfterItsUnstunnedFrames) {
    standard();
    unit_enemy* soul = spawn(E::enemy_demonangel_rattle, 1.9f, 0.7f);
    put(wall(), -30, 1);  // nothing within its reach meanwhile
    put(ted(), -30, 2.4f);
    soul->stunCountdown = 10;
    // Stunned frames do not use up its life: 10 stunned and 360 free ones make 370. At 369 it
    // still lives, and the next frame ends it although it is invulnerable.
    frame(369);
    EXPECT_FALSE(soul->isDead);
    EXPECT_GT(soul->abilityInvulnerable, 0);
    frame();
    EXPECT_TRUE(soul->isDead);
    EXPECT_TRUE(soul->currentHP.isZeroOrLess());
    // Slots may be empty, so each is tested before its object is asked. A soul that dies by itself
    // leaves no drop on the field.
    for (const auto& d : e->array_drop_item) EXPECT_FALSE(d && d->object()->activeInHierarchy());
}

TEST_F(EnemyBehaviour, WindwalkEndsAfterItsFramesOrWithAStrike) {
    standard();
    unit_enemy* ninja = spawn(E::enemy_zombieNinja, 1.9f, 0.7f);
    put(wall(), -30, 1);
    put(ted(), -30, 2.4f);
    // The 118th frame is the last one at alpha 0.6; on the 119th the ninja is fully visible again.
    frame(118);
    EXPECT_FLOAT_EQ(ninja->bodySprite->color.a, 0.6f);
    frame();
    EXPECT_FLOAT_EQ(ninja->bodySprite->color.a, 1);
    EXPECT_EQ(ninja->abilityWindwalk, 0);
    // A windwalker that strikes shows itself at once.
    put(wall(), -1, 1);
    put(ted(), -1.5f, 2.4f);  // back where his pistol reaches the wall's front
    unit_enemy* other = spawn(E::enemy_zombieNinja, -0.7f, 1);
    frame();
    EXPECT_EQ(other->abilityWindwalk, 0);
    EXPECT_FLOAT_EQ(other->bodySprite->color.a, 1);
}

TEST_F(EnemyBehaviour, ASmasherHitsWallsSixTimesAsHard) {
    standard();
    spawn(E::enemy_zombieSmasher, -0.75f, 1);
    frame();
    // The attack is floored before it is multiplied: 59 x 6 = 354, where multiplying first would
    // give about 360.
    EXPECT_EQ(lost(wall()), 59 * 6);  // 0.06 x 1000 floors to 59
}

TEST_F(EnemyBehaviour, AStunnersOneShotStunsPastTheWallThenItFightsClose) {
    standard();
    // Ted stands in the stunner's row behind the Wall, so the line to him runs through it.
    put(ted(), -1.2f, 1);
    unit_enemy* stunner = spawn(E::enemy_avatarStunner, 0.0f, 1);
    frame();
    auto shots = bullets();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->bulletType, unit_bullet_enemy::bullet_stunner);
    EXPECT_TRUE(shots[0]->abilityStun);
    EXPECT_TRUE(shots[0]->abilityIgnoreWall);
    // Firing its only such shot clears the target as well, so the next choice is made with the
    // close range of 35 set here.
    EXPECT_EQ(stunner->stunShotsLeft, 0);
    EXPECT_EQ(stunner->targetHero.get(), nullptr);
    EXPECT_EQ(stunner->range, 35);
    EXPECT_FLOAT_EQ(stunner->speed, 3);
    EXPECT_EQ(stunner->attack.storedInt, 200);
}

TEST_F(EnemyBehaviour, AnInvulnerableHeroIsPassedOver) {
    standard();
    unit_enemy* en = spawn(E::enemy_worker, -0.2f, 1.8f);
    ted()->isInvulnerable = true;
    // Ted is 0.3 away from the worker and the Wall 0.8, so without the invulnerability he would be
    // the nearer one.
    put(ted(), -0.5f, 1.8f);
    frame();
    EXPECT_EQ(en->targetHero.get(), wall());
}

TEST_F(EnemyBehaviour, WalkingFramesAlternateFasterForFasterKinds) {
    standard();
    struct Case {
        int kind, period;
    };
    for (Case c : {Case{E::enemy_ZombieAssassin, 11}, Case{E::enemy_zombieMole, 15}, Case{E::enemy_worker, 19},
                   Case{E::enemy_zombieBox, 21}}) {
        unit_enemy* en = spawn(c.kind, 1.9f, 0.7f);
        en->burrowDodges = false;
        // Waits for the change to frame 2 first, so that the count below starts right on a change
        // and covers one full period.
        ASSERT_GT(until([&] { return en->animFrame == 2; }, 40), 0);
        EXPECT_EQ(en->bodySprite->sprite, sprite(en, strings::enemyWalkSuffix2));
        EXPECT_EQ(until([&] { return en->animFrame == 1; }, 40), c.period) << c.kind;
        EXPECT_EQ(en->bodySprite->sprite, sprite(en, strings::enemyWalkSuffix1));
    }
}

}  // namespace
