#pragma once
// One zombie on the field: a scene object under the world canvas with this component. The
// controller creates it (engine::spawnEnemy) and initKind turns it into one of the 93 kinds
// (their numbers live in the kind table, EnemyKinds); the frame step walks it to a target,
// strikes, heals allies, runs the special movements and finally fades it off the field.
#include <memory>
#include <string>

#include "battle/EnemyKinds.h"
#include "battle/unit.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {
class Object;
class Sprite;
class SpriteRenderer;
}  // namespace rt

class unit_hero;

class unit_enemy : public unit, public EnemyAbilities {
public:
    enum EnemyType : int {
        enemy_none = 0,
        enemy_ZombieNormal = 1,
        enemy_ZombieTank = 2,
        enemy_ZombieRich = 3,
        enemy_ZombieAssassin = 4,
        enemy_Zombiecreeper = 5,
        enemy_Zombiecreeper_2 = 6,
        enemy_Zombiecreeper_2_rattle = 7,
        enemy_ZombieTankWarrior = 8,
        enemy_zombieEnhancer = 9,
        enemy_zombieMole = 10,
        enemy_zombieBox = 11,
        enemy_zombieTankBox = 12,
        enemy_zombieThrower = 13,
        enemy_zombieSnowman = 14,
        enemy_zombieSnowTank = 15,
        enemy_zombieMecha = 16,
        enemy_Bomb = 17,
        enemy_bomberman = 18,
        enemy_professor = 19,
        enemy_worker = 20,
        enemy_charger = 21,
        enemy_mechaBoss = 22,
        enemy_zombieNecromancer = 23,
        enemy_blackMage = 24,
        enemy_zombieCops = 25,
        enemy_zombieShield = 26,
        enemy_sniper = 27,
        enemy_zombieSummoner = 28,
        enemy_zombieCorpse = 29,
        enemy_zombieSneaker = 30,
        enemy_zombieSmasher = 31,
        enemy_zombieSpitter = 32,
        enemy_zombieTankMini = 33,
        enemy_zombieSandman = 34,
        enemy_zombieSandman_deathrattle = 35,
        enemy_zombieEarthshaker = 36,
        enemy_zombieTankSand = 37,
        enemy_zombieTankSand_deathrattle = 38,
        enemy_zombieNinja = 39,
        enemy_zombieKunoichi = 40,
        enemy_zombieNinjaBoss = 41,
        enemy_zombiePeasant = 42,
        enemy_zombieKnight = 43,
        enemy_zombiePriest = 44,
        enemy_zombieSamurai = 45,
        enemy_lowangel = 46,
        enemy_archangel = 47,
        enemy_archangel_rattle = 48,
        enemy_demonangel = 49,
        enemy_demonangel_rattle = 50,
        enemy_hooker = 51,
        enemy_dunker = 52,
        enemy_deadboy = 53,
        enemy_kingHook = 54,
        enemy_jumper = 55,
        enemy_gunner = 56,
        enemy_bossTanker = 57,
        enemy_bossCarry = 58,
        enemy_bossSpeedy = 59,
        enemy_magneto = 60,
        enemy_toyman = 61,
        enemy_supertank = 62,
        enemy_zombieCar = 63,
        enemy_zombieSneakerCar = 64,
        enemy_zombieSmasherCar = 65,
        enemy_zombieTankCar = 66,
        enemy_zombieLifestealer = 67,
        enemy_zombieHuskar = 68,
        enemy_zombieBossBerserk = 69,
        enemy_avatarFighter = 70,
        enemy_avatarArcher = 71,
        enemy_avatarStunner = 72,
        enemy_avatarWarchief = 73,
        enemy_dancingPumpkin = 74,
        enemy_scaredyCat = 75,
        enemy_hellhound = 76,
        enemy_pumpisto = 77,
        enemy_ghost = 78,
        enemy_witch = 79,
        enemy_footman = 80,
        enemy_barbarian = 81,
        enemy_cavalry = 82,
        enemy_ninja = 83,
        enemy_monk = 84,
        enemy_musketeer = 85,
        enemy_masterNinja = 86,
        enemy_mageTrainee = 87,
        enemy_arcaneMage = 88,
        enemy_ghostMage = 89,
        enemy_fireMage = 90,
        enemy_iceMage = 91,
        enemy_whiteMage = 92,
        enemy_summonerMage = 93,
    };
    static constexpr int kindCount = 93;  // kinds 1..93; 0 is no kind

    unit_enemy();
    ~unit_enemy() override;

    // ---- fields, in the order of the kind's set-up --------------------------------------
    float moveSpeed = 0;  // world units per second of play time
    rt::Ref<unit_hero> targetHero;
    rt::Vec3 moveStart{0, 0, 0};
    rt::Vec3 moveEnd{0, 0, 0};
    float moveStartTime = 0;
    float moveDistance = 0;
    bool isRemoved = false;
    int stunCountdown = 0;
    int _teleportState = 0;
    int teleportFrame = 0;
    float teleportBaseY = 0;
    int _knockbackState = 0;
    int knockbackFrame = 0;
    rt::SpriteRenderer* bodySprite = nullptr;
    int animFrame = 1;  // 1, 2 walking; 10 attack frame
    int animTimer = 0;
    bool warnShot = false;
    std::string baseImages;
    int healCooldown = 0;
    int carFrame = 0;
    int carFrameTimer = 0;
    float dodgeDuration = 0.2f;
    float dodgeOffset = 0;
    int isDodging = 0;
    int dodgeTimer = 0;
    float dodgeFramesLeft = 0;
    float dodgeStep = 0;
    int jumpTimer = 0;
    int jumpFrame = 0;
    int jumpState = 0;
    float jumpTargetX = 0;
    float jumpTargetY = 0;
    int growthCount = 0;
    float magnetStep = 0.12f;
    int magnetFrames = 30;
    int pullFramesLeft = 0;
    float hookDuration = 0.8f;
    float hookLength = 1;
    bool isHooking = false;
    rt::Ref<rt::Object> hookChain;
    float hookExtent = 0;
    int hookState = 0;  // 1 reaching out, 2 pulling back, 99 done

    // ---- set-up (unit_enemy.cpp) ------------------------------------------------------------
    // Turns this blank enemy into the kind (1..93): stats from the kind table scaled by the
    // stage's enemy hit points, guardian modifiers, gold drop, sprites, overlays, lane.
    void initKind(int kind);
    // The row of this enemy's kind; null before initKind.
    const EnemyKindRow* kindRow() const;
    // Entry pause of a boss stage and, for bosses, double size and the hit-point bonus.
    void prepareBoss();
    // The enemy bullet kind (unit_bullet_enemy::EnemyBulletTypeEnum) that a kind fires.
    static int bulletKindOf(int kind);

    // ---- behaviour and attacks (EnemyBehaviour.cpp) -------------------------------------
    void onUpdate() override { onFrame(); }
    void onFrame();
    void findTarget();
    void healAllies();
    void showAttackFrame();
    void endAttackFrame();
    void animateWalk();
    void endWindwalk();
    void walkStep();
    // Some hero or summon on the field could hit this enemy where it stands.
    bool inReachOfAFighter() const;
    void strike();
    void rangedStrike();
    void deathFade();
    void removeFromField();
    void onIncomingHit() override;
    void setFrozen(bool on);
    void killInstantly();
    // The body sprite named by `images` + suffix from the enemy sprite list.
    void showSprite(std::string_view suffix);

    // ---- special movements (EnemyMoves.cpp) ---------------------------------------------
    void throwHook();
    void tickHook();
    void releaseHook();
    void pullTarget();
    void tickTeleport();
    void tickKnockback();
    void tickJump();
    bool tickBurrowDodge();
    void checkBoxBreak();
    void animateCar();
    void launchCar();

    std::string_view typeName() const override { return "unit_enemy"; }
    void dumpTo(nlohmann::json& out) const override;

    // ---- enemies: helpers of the enemy work (unit_enemy.cpp, EnemyBehaviour.cpp) ---------
    // The three sprites of the current look (`images` + walk one, walk two, attack), looked
    // up again only when `images` changes, so an animation step costs no search.
    enum class Look { walk1, walk2, attack };
    void showLook(Look which);
    // The shooters that can stand on the field: the lane of a new enemy depends on them.
    static int countShooters();
    void showAfterStrike();
    // An enemy taken off the field without dying (a defeat, a rebirth) takes its chain along.
    void onDestroy() override;

private:
    std::string lookImages_;
    bool lookLoaded_ = false;
    std::shared_ptr<rt::Sprite> lookSprites_[3];
};
