#pragma once
// The 93 enemy kinds as data: one row per kind, read by unit_enemy::initKind. The numbers
// are factors of the stage's enemy hit points (hit points, attack, defence), the range in
// hundredths of a local unit, the attack interval in seconds and the walking speed in world
// units per second. A pair min/max is a uniform draw; equal bounds draw nothing.
// Abilities that are more than a number are small functions the row names (`special`).
#include <string>
#include <vector>

class unit_enemy;

// What a kind hands its enemy as it stands: unit_enemy inherits these fields, and set-up
// takes them from the kind's row in one assignment.
struct EnemyAbilities {
    bool burrowDodges = false;
    bool carriesBox = false;
    float regenPerSecond = 0;
    bool explodesOnAttack = false;
    bool dropsBombs = false;
    bool cursesHero = false;
    bool cursesOnce = false;
    bool ignoresKnockback = false;
    bool targetsWallOnly = false;
    int summonKind = 0;
    bool summonsAvatars = false;
    bool summonsMages = false;
    bool ignoresSummons = false;
    bool ignoresWallTarget = false;
    bool wallSmasher = false;
    bool summonSlayer = false;
    int throwsLeft = 0;
    bool meleeAfterThrows = false;
    bool firstStrikeIgnoresWall = false;
    int deathrattleKind = 0;
    int deathrattleCount = 1;
    bool isSpawnedChild = false;
    int abilityWindwalk = 0;
    int abilityInvulnerable = 0;
    int abilityHealAlly = 0;
    int lifeFrames = 0;
    bool hooks = false;
    bool kingHook = false;
    bool jumps = false;
    bool magnet = false;
    bool wallPuller = false;
    bool ridesCar = false;
    float carDamageFactor = 1;
    bool growsOnHit = false;
    bool berserkGrowth = false;
    int growthMax = 5;
    int stunShotsLeft = 0;
    bool piercingShots = false;
};

struct EnemyKindRow : EnemyAbilities {
    int kind = 0;                 // unit_enemy::EnemyType, 1..93
    std::string kindName;         // the enumeration name, e.g. "enemy_ZombieNormal"
    std::string nama;             // display and object name
    std::string images;           // image key (prefix of every sprite name)
    bool randomLook = false;      // image key = the variant prefix + 1..15 drawn at set-up
    bool boss = false;
    float hpMin = 1, hpMax = 1;   // hit-point factor (bosses: current and maximum)
    bool hpBothFields = false;    // a non-boss whose factor applies to the maximum too
    float attackMin = 0, attackMax = 0;
    float defence = 0;            // factor; 0 = the zero amount
    std::string defenceText;      // own defence number text; empty = use the factor
    int range = 0;
    float interval = 0;
    float moveSpeedMin = 0, moveSpeedMax = 0;
    // set from the row into fields of unit (the rest come in EnemyAbilities)
    bool isCharger = false;
    int shieldCharges = 0;
    int jumpDelayMin = 0, jumpDelayMax = 0;  // first jump after this many frames
    int abilityParry = 0;
    int abilityDodge = 0;
    bool canDropCard = true;
    bool canDropToken = true;
    float goldFactor = 1;         // gold drop factor (x100 for the rich zombie)
    int bulletKind = 3;           // unit_bullet_enemy::EnemyBulletTypeEnum; bullet_ammo
    // Extra set-up that does not fit in a column; null for none.
    void (*special)(unit_enemy&) = nullptr;
};

namespace enemy_kinds {
// The whole table, kinds 1..93 in order (built once, on first use).
const std::vector<EnemyKindRow>& table();
// The row of a kind; null for 0 and values outside 1..93.
const EnemyKindRow* find(int kind);
}  // namespace enemy_kinds
