#pragma once
// The base of everything that fights: heroes, the Wall, summons, enemies and bullets. It holds
// the shared combat values and turns the stored base values into the effective ones through
// guardian levels, running cards, the costume worn and the saved double-attack event.
#include <string>

#include "data/big_int_tamsu.h"
#include "runtime/core/Object.h"

namespace rt {
class SpriteRenderer;
}

class unit : public rt::Component {
public:
    unit();
    ~unit() override;

    std::string nama;    // unit name: a hero name, an enemy name, a summon name
    std::string images;  // base name of the unit's sprites (for a hero: the look worn)
    int level = 0;
    big_int_tamsu attack;
    big_int_tamsu defense;
    big_int_tamsu currentHP;
    big_int_tamsu maxHP;
    int range = 0;      // hundredths of a world unit
    float speed = 0;    // base attack interval in seconds
    int criticalChance = 0;
    int teleportChance = 0;
    int explosionChance = 0;
    int pierceChance = 0;
    int attackCooldown = 0;
    int hitFlashFrames = 0;
    bool isWall = false;
    int reviveCountdown = 0;
    bool isCursed = false;
    float ability_store_death_magicGun = 0;
    float speed_shinobi_boost = 0;  // percent, 0 to 30
    int speed_shinobi_countup = 0;
    int _immuneCountdown = 0;
    static int reviveImmunityFrames;  // 300
    int immuneBlinkFrames = 0;
    int immuneBlinkOn = 0;
    bool isEnemy = false;
    bool isBoss = false;
    int _enemyType = 0;  // a unit_enemy::EnemyType value; 0 = no kind
    bool canDropCard = true;
    bool canDropToken = true;
    big_int_tamsu drop;
    int shieldCharges = 0;
    rt::SpriteRenderer* overlaySprite = nullptr;
    int abilityDodge = 0;
    int abilityParry = 0;
    bool isCharger = false;
    int countLoop = 0;
    bool isDead = false;
    bool takeCriticalDamage = false;
    bool takeAoeDamage = false;

    // A shooter is neither an enemy nor the Wall (the shooting heroes and the summons).
    bool isShooter() const { return !isEnemy && !isWall; }

    // Effective values. Each returns a fresh value and changes nothing.
    big_int_tamsu getDefense() const;
    big_int_tamsu getMaxHp() const;
    int getRange() const;
    float getAttackInterval() const;
    big_int_tamsu getShotDamage() const;
    int getCriticalChance() const;
    int getTeleportChance() const;
    int getExplosionChance() const;
    int getPierceChance() const;

    // One hit (positive) or heal (negative); the amount is changed in place.
    void takeDamage(big_int_tamsu& amount, unit* attacker);
    void dropLoot();
    virtual void onIncomingHit() {}

protected:
    // Once per frame: the red hit tint counts down and turns white again at the end.
    void tickHitFlash();
    // Loot of a dying enemy (Damage.cpp): the crafting-material rolls and one drop of a
    // DropItem::DropType kind with the one amount, placed at this unit.
    void dropMaterials();
    void dropOneItem(int dropKind);
};
