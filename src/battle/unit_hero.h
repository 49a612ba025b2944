#pragma once
// One of the five heroes (the Wall, Ted, Claire, Smith, Leon) and the base of the summons:
// set-up, the weapon table that turns weapon and level into base stats, level-ups and the
// stats refresh that keeps the damage taken.
#include <string>

#include "battle/unit.h"
#include "runtime/core/Math.h"

class unit_enemy;

class unit_hero : public unit {
public:
    enum Weapons : int {
        weapon_0_none = 0,
        weapon_1_oldPistol = 1,
        weapon_1_SMG = 2,
        weapon_1_pumpShotgun = 3,
        weapon_1_hunterRifle = 4,
        weapon_1_shortKnife = 5,
        weapon_1_wallWood = 6,
        weapon_2_revolver = 7,
        weapon_2_AssaultRifle = 8,
        weapon_2_autoShotgun = 9,
        weapon_2_SniperRifle = 10,
        weapon_2_IronSword = 11,
        weapon_2_IronWall = 12,
        weapon_2_batStaff = 13,
        weapon_2_jackOLantern = 14,
        weapon_2_Machete = 15,
        weapon_2_skeletonStaff = 16,
        weapon_3_taurusGun = 17,
        weapon_3_ak47 = 18,
        weapon_3_combatShotgun = 19,
        weapon_3_mondragonRifle = 20,
        weapon_3_katana = 21,
        weapon_3_platinumWall = 22,
        weapon_3_shuriken = 23,
        weapon_3_warfan = 24,
        weapon_3_hellfireBow = 25,
        weapon_3_thiefDagger = 26,
        weapon_4_desertEagle = 27,
        weapon_4_bullpup = 28,
        weapon_4_battleShotgun = 29,
        weapon_4_commandoRifle = 30,
        weapon_4_excalibur = 31,
        weapon_4_goldWall = 32,
        weapon_4_magicGun = 33,
        weapon_4_spikeWall = 34,
        weapon_4_iceStaff = 35,
        weapon_5_megaPistol = 36,
        weapon_5_megaRifle = 37,
        weapon_5_megaShotgun = 38,
        weapon_5_megaSniper = 39,
        weapon_5_megaBlade = 40,
        weapon_5_megaWall = 41,
        weapon_6_gigaPistol = 42,
        weapon_6_gigaRifle = 43,
        weapon_6_gigaShotgun = 44,
        weapon_6_gigaSniper = 45,
        weapon_6_gigaBlade = 46,
        weapon_6_gigaWall = 47,
        weapon_7_terraPistol = 48,
        weapon_7_terraRifle = 49,
        weapon_7_terraShotgun = 50,
        weapon_7_terraSniper = 51,
        weapon_7_terraBlade = 52,
        weapon_7_terraWall = 53,
    };
    static constexpr int weaponCount = 54;
    // Tier of a weapon (1 to 7; 0 for none or an unknown value) and whether it is the Wall's.
    static int weaponTier(int weapon);
    static bool isWallWeapon(int weapon);

    // One row of the weapon table: base values before the level factor; the chances are
    // a x L + b of the hero's level L, truncated.
    struct WeaponStats {
        int range;
        float interval;
        int attack, defense, hp;
        float critA, critB, knockA, knockB, explA, explB, pierceA, pierceB;
    };
    static const WeaponStats* weaponStats(int weapon);  // null for none and unknown values
    // The level factor g(L) that scales attack, defence and hit points.
    static int levelFactor(int level);

    std::string nickName;
    std::string fullName;
    big_int_tamsu levelup_cost;
    int heroWeaponIndex = -1;  // index into the save state's weapon list; -1 = none yet
    std::string iconName;
    bool isUnlocked = false;
    int countdownChangeWeapon = 0;
    rt::SpriteRenderer* heroSprite = nullptr;
    rt::SpriteRenderer* weaponSprite = nullptr;
    std::string imageWeapons;
    rt::Vec3 defaultSpritePosition{0, 0, 0};
    rt::Vec3 spritePosition{0, 0, 0};
    int _imageWeaponState = 0;
    int firingFrames = 0;
    int _imageHeroesState = 0;
    int deathAnimFrames = 0;
    bool isRunning = false;
    int timeLimitRunning = 0;
    int runFrameLength = 0;
    bool isSummonUnit = false;
    bool isInvulnerable = false;
    bool abilityShuriken = false;
    int countAbilityShuriken = 0;
    int stunCountdown = 0;

    // Set-up of one of the five heroes by its name text.
    void initHero(std::string_view heroName);
    // Base stats from the weapon in that slot of the weapon list and the hero's level; full
    // hit points. A slot outside the list uses the bare preset and logs.
    void equipWeapon(int slot);
    // Re-equips the current weapon, keeping the damage taken.
    void refreshStats();
    // One level more: cost raised, stats refreshed, effect shown, heroes saved. Gold is the
    // caller's business.
    void levelUp();
    // The level-up cost a hero of `level` has when every level came from levelUp, starting
    // from the starting cost (what a damaged stored cost is recomputed from).
    static big_int_tamsu levelUpCostAt(int level);
    // The cost to show and pay: the level-up cost less the Tenjin discount.
    big_int_tamsu getLevelUpCost() const;

    // ---- the hero on the field (filled by the battle work) -------------------------------
    void activate();
    void showBodySprite();
    void showWeaponSprite();
    void placeSprite();
    void revive();
    void setCursed(bool on);
    void setStunned(bool on);
    void startRunning(int frames);

    // ---- the hero's frame step and its pieces (HeroCombat.cpp) ----------------------------
    void onUpdate() override;
    void tickShinobiBoost();
    void animateWeaponSwap();
    void tickImmunity();
    void tickDeath();
    void fadeOutWeapon();
    void tickRunning();
    // Picks the nearest enemy in range and attacks it the way of the equipped weapon.
    void attackNearest();
    void showFiringFrame();

    // ---- hero combat: the pieces the steps above share (HeroCombat.cpp) ----------------
    // The nearest aimable enemy within range by the difference in x; null when none.
    unit_enemy* chooseTarget() const;
    // Whether this unit, alive and armed, could hit that enemy where it stands by its
    // own way of choosing targets (heroes by the difference in x, summons by distance).
    virtual bool canReach(const unit_enemy& en) const;
    // The slot of the first weapon of the list this hero can hold (-1: none).
    int firstUsableWeaponSlot() const;
    void tickReviveCountdown();
    rt::Object* findCountdownLabel() const;
    // The hero panel's attack-interval text for the selected hero.
    void refreshIntervalText();
    // Body sprite: prefix + look + suffix; weapon sprite: prefix + weapon key + suffix.
    void setBodySprite(std::string_view suffix);
    void setWeaponSprite(std::string_view suffix);

    std::string_view typeName() const override { return "unit_hero"; }
};
