// The 93 enemy kinds, one row each. A row reads: kind, name, then hit-point factor, attack
// factor, defence factor, range, attack interval (s), walking speed, then the kind's
// abilities. Names and image keys come from the string table by kind.
#include "battle/EnemyKinds.h"

#include "battle/unit_bullet_enemy.h"
#include "battle/unit_enemy.h"
#include "strings/Art.h"
#include "strings/Enemies.h"

namespace {

using E = unit_enemy;
using B = unit_bullet_enemy;

// One row under construction: the numbers first, then chained abilities.
struct Row {
    // The row being filled. Each ability method below writes into it and returns *this, so calls
    // chain, and where two of them set the same field the later one wins. Fields that no call sets
    // keep the defaults of EnemyKindRow.
    EnemyKindRow r;
    // kind picks nama and images by direct index with no range check, so both string tables need
    // an entry for every kind listed below. kindName is passed by hand and not compared with kind;
    // a copied row needs both changed.
    Row(int kind, std::string_view kindName, float hp, float attack, float defence, int range, float interval,
        float move) {
        r.kind = kind;
        r.kindName = std::string(kindName);
        r.nama = std::string(strings::enemies::enemyNames[static_cast<size_t>(kind)]);
        r.images = std::string(strings::enemyImageKeys[static_cast<size_t>(kind)]);
        // One figure fills both ends of the range, so it has a single value until hpRange widens
        // it. attack and move below work the same way, while defence, range and interval have no
        // range at all.
        r.hpMin = r.hpMax = hp;
        r.attackMin = r.attackMax = attack;
        r.defence = defence;
        r.range = range;
        r.interval = interval;
        r.moveSpeedMin = r.moveSpeedMax = move;
    }
    // Lets buildTable list Row temporaries where EnemyKindRow is expected. It returns a copy,
    // which is needed because the chained calls yield a reference to a temporary that dies at the
    // end of the full expression.
    operator EnemyKindRow() const { return r; }

    // The comma expression assigns first and then yields *this. Being a boss does not follow from
    // hit points: enemy_bossSpeedy has factor 1.5 and is one, enemy_summonerMage has 4 and is not.
    Row& boss() { return r.boss = true, *this; }
    Row& look() { return r.randomLook = true, *this; }              // one of the 15 variants
    // Replaces the constructor's value at both ends, so the hp column of such a row no longer
    // counts. enemy_zombieTankMini starts with 4 and 4 and ends with 4 and 5.5. Pass the lower
    // bound first, as nothing here sorts them.
    Row& hpRange(float lo, float hi) { return r.hpMin = lo, r.hpMax = hi, *this; }
    Row& attackRange(float lo, float hi) { return r.attackMin = lo, r.attackMax = hi, *this; }
    Row& moveRange(float lo, float hi) { return r.moveSpeedMin = lo, r.moveSpeedMax = hi, *this; }
    Row& hpBoth() { return r.hpBothFields = true, *this; }
    // Stores a defence as text beside the numeric factor, which stays as the constructor set it.
    // Both rows that use this, enemy_zombieSnowTank and enemy_zombieCops, have 0 in the defence
    // column.
    Row& ownDefence(std::string_view text) { return r.defenceText = std::string(text), *this; }
    // The three rows that call this have a walking speed of 0.02, the lowest in the table, so
    // raising that column to match other kinds would set them apart from each other.
    Row& charger() { return r.isCharger = true, *this; }
    Row& burrow() { return r.burrowDodges = true, *this; }
    Row& box() { return r.carriesBox = true, *this; }
    Row& regen(float perSecond) { return r.regenPerSecond = perSecond, *this; }
    Row& explodes() { return r.explodesOnAttack = true, *this; }
    Row& bombs() { return r.dropsBombs = true, *this; }
    // A number of charges, 2 for enemy_professor and 25 for enemy_mechaBoss. enemy_zombieShield,
    // despite its name, has none; its row has a hit-point factor of 3 instead.
    Row& shield(int charges) { return r.shieldCharges = charges, *this; }
    Row& curses() { return r.cursesHero = true, *this; }
    // Sets both flags, so a row needs either this or curses, not the two together.
    Row& cursesOnce() { return r.cursesHero = r.cursesOnce = true, *this; }
    Row& noKnockback() { return r.ignoresKnockback = true, *this; }
    // Used by two kinds with attack 0 and by the two healers, enemy_zombiePriest and
    // enemy_whiteMage.
    Row& wallOnly() { return r.targetsWallOnly = true, *this; }
    // Takes another kind of this same table. enemy_zombieSummoner names enemy_zombieCorpse, whose
    // own row summons nothing, so the chain stops after one step.
    Row& summons(int kind) { return r.summonKind = kind, *this; }
    // Only a flag: unlike summons, it does not record which kinds appear, so they cannot be
    // changed from the row. The same holds for mages below.
    Row& avatars() { return r.summonsAvatars = true, *this; }
    Row& mages() { return r.summonsMages = true, *this; }
    Row& noSummonTarget() { return r.ignoresSummons = true, *this; }
    Row& noWallTarget() { return r.ignoresWallTarget = true, *this; }
    Row& wallSmasher() { return r.wallSmasher = true, *this; }
    Row& summonSlayer() { return r.summonSlayer = true, *this; }
    Row& throws(int n) { return r.throwsLeft = n, *this; }
    // Not implied by throws. enemy_avatarStunner and enemy_barbarian have one throw and call this
    // as well, while enemy_pumpisto has two throws and does not.
    Row& meleeAfter() { return r.meleeAfterThrows = true, *this; }
    Row& firstStrike() { return r.firstStrikeIgnoresWall = true, *this; }
    // Count and kind are set together, since neither describes a spawn alone.
    // enemy_zombieTankSand, with hit-point factor 14, names 2 of a kind with factor 7, so the pair
    // adds up to 2 * 7 = 14 again. None of the kinds named by a rattle has a rattle itself, which
    // ends the chain; keep it so when adding one.
    Row& rattle(int count, int kind) { return r.deathrattleCount = count, r.deathrattleKind = kind, *this; }
    // Not implied by rattle or summons, so the spawned kind's own row must say it.
    // enemy_zombieTankSand_deathrattle and enemy_demonangel_rattle are named by a rattle yet leave
    // it out; both are bosses. Card drops are separate too: enemy_archangel_rattle is a child
    // without noCard.
    Row& child() { return r.isSpawnedChild = true, *this; }
    // Counted in frames, like invulnerable and lifetime below, whereas the interval column is in
    // seconds.
    Row& windwalk(int frames) { return r.abilityWindwalk = frames, *this; }
    // enemy_demonangel_rattle pairs 99999 frames of this with lifetime(360), so the protection
    // outlasts its life span. Shortening the first below 360 would change that.
    Row& invulnerable(int frames) { return r.abilityInvulnerable = frames, *this; }
    Row& healer(int strength) { return r.abilityHealAlly = strength, *this; }
    Row& lifetime(int frames) { return r.lifeFrames = frames, *this; }
    Row& hook() { return r.hooks = true, *this; }
    Row& kingHook() { return r.kingHook = true, *this; }
    // Sets the delay bounds along with the flag. enemy_jumper passes 120 and 299, enemy_bossSpeedy
    // 420 and 599; the lower bound goes first and is not checked.
    Row& jumps(int firstMin, int firstMax) { return r.jumps = true, r.jumpDelayMin = firstMin, r.jumpDelayMax = firstMax, *this; }
    Row& magnet() { return r.magnet = true, *this; }
    Row& wallPuller() { return r.wallPuller = true, *this; }
    // Fixes the factor at 0.5 along with the flag, so the four car kinds share it. A car with
    // another factor would need a parameter here.
    Row& car() { return r.ridesCar = true, r.carDamageFactor = 0.5f, *this; }
    Row& grows() { return r.growsOnHit = true, *this; }
    // Also stores a limit, 10 for enemy_zombieBossBerserk. grows sets a different flag and leaves
    // growthMax at its default.
    Row& berserk(int steps) { return r.berserkGrowth = true, r.growthMax = steps, *this; }
    // A count kept apart from throws: enemy_avatarStunner has one of each, while enemy_iceMage has
    // 3 stun shots and no throws call.
    Row& stunShots(int n) { return r.stunShotsLeft = n, *this; }
    Row& pierces() { return r.piercingShots = true, *this; }
    // A whole number, unlike the fractional factors in the columns: enemy_zombieKnight passes 55,
    // not 0.55. dodge takes the same form.
    Row& parry(int pct) { return r.abilityParry = pct, *this; }
    Row& dodge(int pct) { return r.abilityDodge = pct, *this; }
    // Clears a flag instead of setting one, and leaves canDropToken alone. enemy_demonangel_rattle
    // therefore calls both this and noToken, and enemy_zombieTankSand_deathrattle only noToken.
    Row& noCard() { return r.canDropCard = false, *this; }
    Row& noToken() { return r.canDropToken = false, *this; }
    Row& gold(float factor) { return r.goldFactor = factor, *this; }
    // Pass one of the bullet kinds of unit_bullet_enemy, whose launch turns a value out of range
    // into bullet_ammo. A long range does not imply this call: enemy_sniper has range 170 and no
    // bullet kind of its own.
    Row& shoots(int bullet) { return r.bulletKind = bullet, *this; }
};

// Row order is part of the data: enemy_kinds::find takes row kind - 1 without looking at the kind
// field, so a row inserted or moved out of kind order would hand out another enemy's numbers. A
// new kind also needs its entries in the string tables that Row indexes. An interval of 99999 s is
// over 27 hours, in effect no repeated attack; enemy_zombieShield and enemy_bossTanker combine it
// with attack 0.
std::vector<EnemyKindRow> buildTable() {
    // clang-format off
    return {
    //   kind  name                                  hp     attack defence range interval move
    Row(E::enemy_ZombieNormal,                "enemy_ZombieNormal",                1,    0.1f,  0,    35, 3,     0.25f).look(),
    Row(E::enemy_ZombieTank,                  "enemy_ZombieTank",                  14,   1,     0,    30, 4.5f,  0.1f).boss(),
    Row(E::enemy_ZombieRich,                  "enemy_ZombieRich",                  1,    0.15f, 0,    35, 4.5f,  0.25f).noCard().gold(100),
    Row(E::enemy_ZombieAssassin,              "enemy_ZombieAssassin",              0.6f, 0.25f, 0,    40, 1.5f,  0.4f),
    Row(E::enemy_Zombiecreeper,               "enemy_Zombiecreeper",               0.2f, 0.08f, 0,    35, 4,     0.29f).noCard(),
    Row(E::enemy_Zombiecreeper_2,             "enemy_Zombiecreeper_2",             0.2f, 0.08f, 0,    35, 4,     0.29f).noCard().rattle(2, E::enemy_Zombiecreeper_2_rattle),
    Row(E::enemy_Zombiecreeper_2_rattle,      "enemy_Zombiecreeper_2_rattle",      0.1f, 0.05f, 0,    35, 4,     0.29f).child().noCard(),
    Row(E::enemy_ZombieTankWarrior,           "enemy_ZombieTankWarrior",           14,   1,     0.3f, 30, 8,     0.07f).boss(),
    Row(E::enemy_zombieEnhancer,              "enemy_zombieEnhancer",              13.5f,0.8f,  0,    30, 4,     0.02f).boss().charger(),
    Row(E::enemy_zombieMole,                  "enemy_zombieMole",                  1,    0.15f, 0,    35, 2.5f,  0.3f).burrow(),
    Row(E::enemy_zombieBox,                   "enemy_zombieBox",                   1,    0.15f, 0.1f, 35, 2.5f,  0.15f).box().look().hpBoth(),
    Row(E::enemy_zombieTankBox,               "enemy_zombieTankBox",               14,   1,     0.1f, 30, 4.5f,  0.05f).boss().box(),
    Row(E::enemy_zombieThrower,               "enemy_zombieThrower",               1,    0.2f,  0,    125, 2.9f, 0.12f).shoots(B::bullet_ice),
    Row(E::enemy_zombieSnowman,               "enemy_zombieSnowman",               1.3f, 0.15f, 0,    35, 4.5f,  0.3f),
    Row(E::enemy_zombieSnowTank,              "enemy_zombieSnowTank",              15,   0.2f,  0,    30, 4.5f,  0.15f).boss().ownDefence(strings::enemies::snowTankDefence),
    Row(E::enemy_zombieMecha,                 "enemy_zombieMecha",                 1.15f,0.1f,  0,    50, 3.5f,  0.2f).regen(0.2f),
    Row(E::enemy_Bomb,                        "enemy_Bomb",                        1,    1,     0,    20, 7,     0.45f).explodes(),
    Row(E::enemy_bomberman,                   "enemy_bomberman",                   20,   1.55f, 0,    150, 1.9f, 0.15f).boss().bombs(),
    Row(E::enemy_professor,                   "enemy_professor",                   1,    0.15f, 0,    35, 3.5f,  0.2f).shield(2),
    Row(E::enemy_worker,                      "enemy_worker",                      1,    0.1f,  0,    35, 3,     0.25f),
    Row(E::enemy_charger,                     "enemy_charger",                     1,    0.2f,  0,    30, 7,     0.02f).charger(),
    Row(E::enemy_mechaBoss,                   "enemy_mechaBoss",                   12,   1.22f, 0,    30, 3,     0.15f).boss().shield(25),
    Row(E::enemy_zombieNecromancer,           "enemy_zombieNecromancer",           1,    0,     0,    100, 99999, 0.22f).curses().noKnockback(),
    Row(E::enemy_blackMage,                   "enemy_blackMage",                   15,   1.5f,  0,    160, 3,    0.3f).boss().cursesOnce(),
    Row(E::enemy_zombieCops,                  "enemy_zombieCops",                  1,    0.1f,  0,    105, 3,    0.14f).ownDefence(strings::enemies::copDefence),
    Row(E::enemy_zombieShield,                "enemy_zombieShield",                3,    0,     0.05f,40, 99999, 0.4f).noKnockback().wallOnly(),
    Row(E::enemy_sniper,                      "enemy_sniper",                      14,   0.8f,  0,    170, 4,    0.12f).boss(),
    Row(E::enemy_zombieSummoner,              "enemy_zombieSummoner",              1,    0,     0,    80, 9,     0.1f).summons(E::enemy_zombieCorpse),
    Row(E::enemy_zombieCorpse,                "enemy_zombieCorpse",                0.2f, 0.1f,  0,    20, 6,     0.3f).child().noCard(),
    Row(E::enemy_zombieSneaker,               "enemy_zombieSneaker",               1,    0.15f, 0,    35, 2,     0.35f),
    Row(E::enemy_zombieSmasher,               "enemy_zombieSmasher",               1.3f, 0.06f, 0,    30, 10,    0.2f).wallSmasher(),
    Row(E::enemy_zombieSpitter,               "enemy_zombieSpitter",               0.7f, 0.04f, 0,    110, 0.6f, 0.18f).noSummonTarget().shoots(B::bullet_spitter),
    Row(E::enemy_zombieTankMini,              "enemy_zombieTankMini",              4,    0.7f,  0,    30, 4.5f,  0.1f).boss().hpRange(4, 5.5f).attackRange(0.7f, 1.5f).moveRange(0.1f, 0.3f),
    Row(E::enemy_zombieSandman,               "enemy_zombieSandman",               1,    0.1f,  0,    35, 3,     0.25f).rattle(2, E::enemy_zombieSandman_deathrattle),
    Row(E::enemy_zombieSandman_deathrattle,   "enemy_zombieSandman_deathrattle",   0.2f, 0.05f, 0,    35, 9,     0.2f).child().noCard().moveRange(0.2f, 0.4f),
    Row(E::enemy_zombieEarthshaker,           "enemy_zombieEarthshaker",           1.2f, 0.25f, 0,    35, 9,     0.15f).noKnockback(),
    Row(E::enemy_zombieTankSand,              "enemy_zombieTankSand",              14,   1,     0,    30, 4.5f,  0.1f).boss().rattle(2, E::enemy_zombieTankSand_deathrattle),
    Row(E::enemy_zombieTankSand_deathrattle,  "enemy_zombieTankSand_deathrattle",  7,    1,     0,    30, 4.5f,  0.25f).boss().noToken(),
    Row(E::enemy_zombieNinja,                 "enemy_zombieNinja",                 1,    0.13f, 0,    35, 3,     0.35f).windwalk(120),
    Row(E::enemy_zombieKunoichi,              "enemy_zombieKunoichi",              1,    0.1f,  0,    105, 2,    0.3f).windwalk(120).shoots(B::bullet_shuriken),
    Row(E::enemy_zombieNinjaBoss,             "enemy_zombieNinjaBoss",             14,   1.1f,  0,    35, 2.5f,  0.2f).boss().windwalk(180),
    Row(E::enemy_zombiePeasant,               "enemy_zombiePeasant",               1.15f,0.12f, 0,    35, 3,     0.25f),
    Row(E::enemy_zombieKnight,                "enemy_zombieKnight",                1.2f, 0.15f, 0,    35, 6,     0.15f).parry(55),
    Row(E::enemy_zombiePriest,                "enemy_zombiePriest",                1,    0.1f,  0,    35, 5,     0.14f).wallOnly().healer(50),
    Row(E::enemy_zombieSamurai,               "enemy_zombieSamurai",               12,   1,     0,    30, 5,     0.19f).boss().parry(30),
    Row(E::enemy_lowangel,                    "enemy_lowangel",                    1.5f, 0.1f,  0,    35, 3,     0.22f),
    Row(E::enemy_archangel,                   "enemy_archangel",                   0.6f, 0.2f,  0,    35, 3,     0.3f).rattle(1, E::enemy_archangel_rattle),
    Row(E::enemy_archangel_rattle,            "enemy_archangel_rattle",            1,    0.4f,  0,    20, 7,     0.2f).child().explodes().invulnerable(999999),
    Row(E::enemy_demonangel,                  "enemy_demonangel",                  14,   1,     0,    30, 3,     0.12f).boss().rattle(1, E::enemy_demonangel_rattle),
    Row(E::enemy_demonangel_rattle,           "enemy_demonangel_rattle",           14,   0.4f,  0,    30, 0.7f,  0.4f).boss().noCard().noToken().invulnerable(99999).lifetime(360),
    Row(E::enemy_hooker,                      "enemy_hooker",                      3,    0.1f,  0,    120, 99999, 0.2f).hook().noKnockback().noSummonTarget().noWallTarget(),
    Row(E::enemy_dunker,                      "enemy_dunker",                      1,    0.1f,  0,    125, 3,    0.2f).shoots(B::bullet_pumpkin),
    Row(E::enemy_deadboy,                     "enemy_deadboy",                     1.15f,0.1f,  0,    35, 3,     0.26f),
    Row(E::enemy_kingHook,                    "enemy_kingHook",                    14,   1,     0,    140, 999,  0.12f).boss().kingHook().noKnockback().noSummonTarget().noWallTarget(),
    Row(E::enemy_jumper,                      "enemy_jumper",                      1,    0.07f, 0,    120, 1.6f, 0.26f).jumps(120, 299).noKnockback(),
    Row(E::enemy_gunner,                      "enemy_gunner",                      1.2f, 0.12f, 0,    101, 4,    0.2f).shoots(B::bullet_bluelaser),
    Row(E::enemy_bossTanker,                  "enemy_bossTanker",                  8,    0,     0,    40, 99999, 0.17f).boss().noKnockback().wallOnly(),
    Row(E::enemy_bossCarry,                   "enemy_bossCarry",                   2,    1,     0,    135, 4,    0.11f).boss().shoots(B::bullet_arrow),
    Row(E::enemy_bossSpeedy,                  "enemy_bossSpeedy",                  1.5f, 0.1f,  0,    35, 0.5f,  0.3f).boss().jumps(420, 599),
    Row(E::enemy_magneto,                     "enemy_magneto",                     2,    0.1f,  0,    90, 4,     0.32f).magnet().noKnockback(),
    Row(E::enemy_toyman,                      "enemy_toyman",                      1,    0.1f,  0,    105, 2.5f, 0.22f),
    Row(E::enemy_supertank,                   "enemy_supertank",                   14,   1,     0,    150, 4,    0.1f).boss().wallPuller(),
    Row(E::enemy_zombieCar,                   "enemy_zombieCar",                   1,    0.1f,  0,    35, 4,     0.27f).car().look(),
    Row(E::enemy_zombieSneakerCar,            "enemy_zombieSneakerCar",            0.7f, 0.1f,  0,    30, 1.8f,  0.35f).car(),
    Row(E::enemy_zombieSmasherCar,            "enemy_zombieSmasherCar",            1.5f, 0.05f, 0,    30, 10,    0.23f).car().wallSmasher(),
    Row(E::enemy_zombieTankCar,               "enemy_zombieTankCar",               14,   1,     0,    30, 4.5f,  0.1f).boss().car(),
    Row(E::enemy_zombieLifestealer,           "enemy_zombieLifestealer",           1,    0.1f,  0,    35, 3,     0.21f),
    Row(E::enemy_zombieHuskar,                "enemy_zombieHuskar",                1.6f, 0.1f,  0,    101, 5,    0.12f).grows().noKnockback().shoots(B::bullet_axe),
    Row(E::enemy_zombieBossBerserk,           "enemy_zombieBossBerserk",           14,   0.1f,  0,    105, 7,    0.05f).boss().berserk(10).shoots(B::bullet_goldenAxe),
    Row(E::enemy_avatarFighter,               "enemy_avatarFighter",               1,    0.1f,  0,    40, 3,     0.25f),
    Row(E::enemy_avatarArcher,                "enemy_avatarArcher",                1,    0.12f, 0,    102, 4,    0.2f).shoots(B::bullet_arrow),
    Row(E::enemy_avatarStunner,               "enemy_avatarStunner",               1.5f, 0.1f,  0,    130, 0,    0.3f).throws(1).stunShots(1).meleeAfter().shoots(B::bullet_stunner),
    Row(E::enemy_avatarWarchief,              "enemy_avatarWarchief",              16,   1,     0,    135, 4.5f, 0.1f).boss().avatars(),
    Row(E::enemy_dancingPumpkin,              "enemy_dancingPumpkin",              1,    0.1f,  0,    35, 3,     0.25f),
    Row(E::enemy_scaredyCat,                  "enemy_scaredyCat",                  1.15f,0.2f,  0,    35, 3,     0.25f),
    Row(E::enemy_hellhound,                   "enemy_hellhound",                   0.8f, 0.2f,  0,    25, 2.4f,  0.4f),
    Row(E::enemy_pumpisto,                    "enemy_pumpisto",                    1,    0.22f, 0,    120, 3,    0.2f).throws(2).shoots(B::bullet_pumpkin),
    Row(E::enemy_ghost,                       "enemy_ghost",                       1.1f, 0.1f,  0,    35, 2.5f,  0.33f).dodge(40),
    Row(E::enemy_witch,                       "enemy_witch",                       2,    0.18f, 0,    180, 2.5f, 0.33f).shoots(B::bullet_black_magic),
    Row(E::enemy_footman,                     "enemy_footman",                     1.1f, 0.1f,  0,    35, 3,     0.29f),
    Row(E::enemy_barbarian,                   "enemy_barbarian",                   1,    0.15f, 0,    110, 0,    0.2f).throws(1).meleeAfter().shoots(B::bullet_axe),
    Row(E::enemy_cavalry,                     "enemy_cavalry",                     1.2f, 0.1f,  0,    30, 7,     0.02f).charger(),
    Row(E::enemy_ninja,                       "enemy_ninja",                       1,    0.13f, 0,    110, 2,    0.37f).dodge(30).shoots(B::bullet_shuriken),
    Row(E::enemy_monk,                        "enemy_monk",                        2,    0.1f,  0,    35, 0.7f,  0.2f).regen(0.25f),
    Row(E::enemy_musketeer,                   "enemy_musketeer",                   1,    1,     0,    150, 10,   0.09f),
    Row(E::enemy_masterNinja,                 "enemy_masterNinja",                 2,    0.3f,  0,    110, 3,    0.5f).firstStrike().dodge(20),
    Row(E::enemy_mageTrainee,                 "enemy_mageTrainee",                 1,    0.1f,  0,    105, 3,    0.29f).shoots(B::bullet_mageFire),
    Row(E::enemy_arcaneMage,                  "enemy_arcaneMage",                  1.6f, 0.1f,  0,    115, 4.5f, 0.29f).summonSlayer().shoots(B::bullet_mageArcane),
    Row(E::enemy_ghostMage,                   "enemy_ghostMage",                   1.2f, 0.12f, 0,    115, 3,    0.34f).dodge(40).windwalk(180).shoots(B::bullet_mageGhost),
    Row(E::enemy_fireMage,                    "enemy_fireMage",                    1.5f, 0.4f,  0,    110, 5,    0.16f).pierces().summonSlayer().shoots(B::bullet_mageFire),
    Row(E::enemy_iceMage,                     "enemy_iceMage",                     1.5f, 0.2f,  0,    160, 5,    0.27f).stunShots(3).shoots(B::bullet_mageIce),
    Row(E::enemy_whiteMage,                   "enemy_whiteMage",                   2,    0.08f, 0,    150, 10,   0.11f).wallOnly().healer(50),
    Row(E::enemy_summonerMage,                "enemy_summonerMage",                4,    0.08f, 0,    205, 6,    0.11f).mages(),
    };
    // clang-format on
}

}  // namespace

namespace enemy_kinds {

// Built on the first call and kept until the program ends; the language runs this initialisation
// once even if two threads arrive together. The vector is const and never grows, so pointers
// handed out by find stay valid.
const std::vector<EnemyKindRow>& table() {
    static const std::vector<EnemyKindRow> rows = buildTable();
    return rows;
}

// Kinds count from 1 and rows from 0. With 93 rows, find(1) gives the first row and find(93) the
// last, while find(0) and find(94) give nullptr, so callers must test the result. The row still
// belongs to the table and must not be deleted.
const EnemyKindRow* find(int kind) {
    const auto& rows = table();
    if (kind < 1 || kind > static_cast<int>(rows.size())) return nullptr;
    // Relies on the check above: for kind 0 the cast of -1 would wrap to a huge index.
    return &rows[static_cast<size_t>(kind - 1)];
}

}  // namespace enemy_kinds
