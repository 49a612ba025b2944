#pragma once
// A hero bullet: a hero's shot, one arrow of the hellfire volley or the Virtue bolt. It flies
// a straight path timed by play time, hits at most one enemy a frame and carries the shot's
// critical, knock-back, splash, pierce, bounce, freeze, instant-kill and gold-steal effects.
// Shots and arrows live on pooled objects (engine::getPooledBullet).
#include <string>

#include "battle/unit.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {
class SpriteRenderer;
}

class unit_enemy;

class unit_bullet : public unit {
public:
    enum BulletTypeEnum : int {
        bullet_normal = 0,
        bullet_pumpkin = 1,
        bullet_bat = 2,
        bullet_shuriken = 3,
        bullet_hellfireArrow = 4,
        bullet_thiefDagger = 5,
        bullet_mageIce = 6,
        bullet_magicGun = 7,
        bullet_virtue = 8,
    };
    static constexpr int bulletKindCount = 9;

    unit_bullet();
    ~unit_bullet() override;

    float flightSpeed = 4;
    float hitRadius = 20;  // hundredths of a world unit
    int lifetimeFrames = 0;
    BulletTypeEnum bulletType = bullet_normal;
    rt::Vec3 startPos{0, 0, 0};
    rt::Vec3 aimPos{0, 0, 0};
    float launchTime = 0;
    float flightDistance = 0;
    rt::Ref<unit> shooter;
    rt::Ref<unit> target;
    bool isDone = false;
    bool isFading = false;
    std::string hitSpriteName;
    rt::SpriteRenderer* bulletSprite = nullptr;
    float fadeScale = 1;
    int bouncesLeft = 0;
    bool spins = false;
    bool hitsWindwalkers = false;
    float goldStealPercent = 0;
    bool freezes = false;
    bool abilityInstantKill = false;
    rt::Ref<unit_enemy> lastHitEnemy;
    int batFrame = 0;
    int batFrameTimer = 0;

    void launch(unit* shooterUnit, unit* targetUnit, BulletTypeEnum kind);
    void launchHellfireArrow(unit* shooterUnit);
    void launchVirtueBolt(unit_enemy* enemy, const big_int_tamsu& damage);
    void rollMagicGunEffect();

    void onUpdate() override { onFrame(); }
    void onFrame();
    void resetState();
    void hitEnemy(unit_enemy* enemy);
    void animateBat();
    void retargetBat();
    void deactivate();

    // ---- hero bullets: shared pieces of the launches and hits (unit_bullet.cpp) ----------
    void copyShooterStats(const unit* from);
    // Under the world canvas at that local place, scale 1, unrotated.
    void placeOnField(rt::Vec3 local);
    // Start of a flight from here to aimPos, now.
    void startFlight();
    void showSprite(std::string_view key, bool mirrored);
    // A gold drop of the steal share of the enemy's gold drop, on an object of its own.
    void stealGold(unit_enemy* enemy);

    std::string_view typeName() const override { return "unit_bullet"; }
};
