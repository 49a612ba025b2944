#pragma once
// An enemy bullet: a ranged enemy's shot, or the car a car rider throws when it dies. Each
// lives on its own scene object, flies a straight path timed by play time, hits at most one
// hero a frame (walls by their line only) and destroys its object two seconds after it is done.
#include <string>

#include "battle/unit.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {
class SpriteRenderer;
}

class unit_hero;

class unit_bullet_enemy : public unit {
public:
    enum EnemyBulletTypeEnum : int {
        bullet_ice = 0,
        bullet_pumpkin = 1,
        bullet_black_magic = 2,
        bullet_ammo = 3,
        bullet_spitter = 4,
        bullet_shuriken = 5,
        bullet_axe = 6,
        bullet_bluelaser = 7,
        bullet_arrow = 8,
        bullet_goldenAxe = 9,
        bullet_stunner = 10,
        bullet_mageFire = 11,
        bullet_mageIce = 12,
        bullet_mageArcane = 13,
        bullet_mageGhost = 14,
    };
    static constexpr int bulletKindCount = 15;

    unit_bullet_enemy();
    ~unit_bullet_enemy() override;

    float flightSpeed = 1.2f;
    float hitRadius = 30;  // hundredths of a world unit
    int lifetimeFrames = 0;
    EnemyBulletTypeEnum bulletType = bullet_ice;
    rt::Vec3 startPos{0, 0, 0};
    rt::Vec3 aimPos{0, 0, 0};
    float launchTime = 0;
    float flightDistance = 0;
    rt::Ref<unit> shooter;
    rt::Ref<unit> target;
    bool isDone = false;
    bool isFading = false;
    std::string hitSpriteName;
    rt::SpriteRenderer* spriteBullet = nullptr;
    float fadeScale = 1;
    bool spins = false;
    bool abilityStun = false;
    bool abilityIgnoreWall = false;
    bool abilityPierce = false;
    rt::Ref<unit_hero> lastHitHero;

    void launch(unit* shooterUnit, unit* targetUnit, EnemyBulletTypeEnum kind);
    void launchCar(unit* shooterUnit, unit* targetUnit);

    void onUpdate() override { onFrame(); }
    void onFrame();
    void hitHero(unit_hero* hero);
    // Asks once for the object's destroy two seconds later; later calls do nothing. A shot
    // from the controller's pool is not destroyed but leaves play (its object deactivated)
    // after the same two seconds, to be handed out again.
    void destroyLater();
    bool destroyRequested = false;

    // ---- enemies: the pooled shot (EnemyBullet.cpp) --------------------------------------
    bool pooled = false;
    int retireFrames = 0;  // frames until a done pooled shot leaves play

    std::string_view typeName() const override { return "unit_bullet_enemy"; }
};
