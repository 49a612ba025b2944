// Hero bullets: shots, hellfire arrows and the Virtue bolt; flight, hits and their effects.
#include "battle/unit_bullet.h"

#include "battle/DropItem.h"
#include "battle/unit_enemy.h"
#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"
#include "strings/Heroes.h"
#include "strings/Ui.h"

namespace {

namespace hb = strings::heroes;

// Launches bullets, moves them each frame and applies what happens when they meet an enemy. Each
// launch clears the previous flight, fills in damage and looks, and sets a start point, an aim
// point and a start time. The frame step then runs one phase at a time: finished, waiting after a
// bounce, fading, or flying. In flight it first looks for an enemy to hit and moves only if there
// is none. Position is computed from play time, not added up per frame, so the start point,
// distance and launch time must be set together.
engine* controller() { return engine::getInstance(); }

float playTimeNow() {
    engine* e = controller();
    return e ? e->getPlayTime() : 0.f;
}

// An enemy on the field and alive.
bool present(const unit_enemy* en) { return en && !en->isDead && !en->isRemoved && en->object()->activeInHierarchy(); }

// Bullets meet enemies that are not invulnerable, and windwalkers only when they may.
bool hittable(const unit_enemy* en, bool windwalkersToo) {
    // Used when the bat picks a target. The scan in onFrame() spells out the same conditions in a
    // cheaper order, so a new condition belongs in both places.
    return present(en) && en->abilityInvulnerable <= 0 && (windwalkersToo || en->abilityWindwalk <= 0);
}

int guardianLevel(Qwerty::Guardians g) { return Qwerty::getCurrent()->getGuardianLevel(g); }

}  // namespace

unit_bullet::unit_bullet() = default;
unit_bullet::~unit_bullet() = default;

// ---- launches -------------------------------------------------------------------------------

void unit_bullet::resetState() {
    lifetimeFrames = 0;
    isDone = false;
    isFading = false;
    // Speed and radius here are the defaults for kinds that set none of their own. The radius is
    // in hundredths of a world unit, so 20 means 0.2.
    flightSpeed = 4;
    hitRadius = 20;
    fadeScale = 1;
    bouncesLeft = 0;
    spins = false;
    hitsWindwalkers = false;
    freezes = false;
    abilityInstantKill = false;
    goldStealPercent = 0;
    hitSpriteName.clear();  // keeps its buffer: a relaunch needs no new memory
    // Without this a relaunched bullet would pass through the enemy that its previous flight hit
    // last.
    lastHitEnemy.reset();
    batFrame = 0;
    batFrameTimer = 0;
    attackCooldown = 0;
}

void unit_bullet::copyShooterStats(const unit* from) {
    // These are effective values frozen at launch: a card that starts or ends while the bullet is
    // in the air does not change it.
    attack = from->getShotDamage();
    isEnemy = from->isEnemy;
    criticalChance = from->getCriticalChance();
    teleportChance = from->getTeleportChance();
    explosionChance = from->getExplosionChance();
    pierceChance = from->getPierceChance();
}

void unit_bullet::placeOnField(rt::Vec3 local) {
    rt::Transform& t = transform();
    engine* e = controller();
    if (e && e->canvas_world) t.setParent(&e->canvas_world->transform(), false);
    t.setLocalScale({1, 1, 1});
    // A bullet that spun on its last flight would otherwise start out tilted.
    t.setLocalRotation(0);
    t.setLocalPosition(local);
}

void unit_bullet::startFlight() {
    // Reads the current position, so both placeOnField() and the setting of aimPos must come
    // before it. The distance runs to the aim point, so flightSpeed is in world units per second
    // of play time: 2.33 units at speed 5 take about 0.47 s.
    startPos = transform().localPosition();
    flightDistance = SceneTools::planarDistance(startPos, aimPos);
    launchTime = playTimeNow();
}

void unit_bullet::showSprite(std::string_view key, bool mirrored) {
    if (!bulletSprite) bulletSprite = object()->getComponent<rt::SpriteRenderer>();
    if (!bulletSprite) bulletSprite = object()->addComponent<rt::SpriteRenderer>();
    bulletSprite->sortingLayer = hb::battleSortingLayer;
    bulletSprite->sprite = SceneTools::loadSprite(key);
    bulletSprite->flipX = mirrored;
    // A reused bullet has faded out and would stay invisible without full alpha.
    bulletSprite->color = {1, 1, 1, 1};
}

void unit_bullet::launch(unit* shooterUnit, unit* targetUnit, BulletTypeEnum kind) {
    resetState();
    if (!shooterUnit || !targetUnit) {
        rt::Log::error(hb::logBulletWithoutShooter);
        // A failed launch ends in the same state as a finished flight, so the frame step leaves it
        // alone.
        isDone = true;
        deactivate();
        return;
    }
    copyShooterStats(shooterUnit);
    object()->setName(std::string(hb::heroShotObject));
    bulletType = kind;
    shooter = shooterUnit;
    target = targetUnit;
    // Counted in frames: an effective range of 400 gives 100 frames. The bat replaces this value
    // below.
    lifetimeFrames = shooterUnit->getRange() / 4;

    const rt::Vec3 from = shooterUnit->transform().localPosition();
    placeOnField({from.x + 0.17f, from.y + 0.02f, 20});
    const rt::Vec3 to = targetUnit->transform().localPosition();
    // The bullet aims as far beyond the target as the target is from the shooter.
    aimPos = {from.x + 2 * (to.x - from.x), from.y + 2 * (to.y - from.y), 0};
    startPos = transform().localPosition();
    // Measured to the target, not to the aim point beyond it, so the bullet covers the longer path
    // in the time worked out for the shorter one. With the shooter at x 0 and the target at x 1 on
    // the same height, it starts at 0.17 and aims at 2; the distance is about 0.83, so speed 4
    // takes about 0.21 s for the full 1.83.
    flightDistance = SceneTools::planarDistance(to, startPos);
    launchTime = playTimeNow();

    bool mirrored = false;
    switch (kind) {
        case bullet_pumpkin:
            flightSpeed = 1;
            spins = true;
            break;
        case bullet_bat:
            flightSpeed = 2;
            hitRadius = 30;
            lifetimeFrames = 999999;
            // Three bounces allow four hits, as the fade begins on the hit that finds none left. A
            // pierce uses up no bounce and so adds one more.
            bouncesLeft = 3;
            break;
        case bullet_shuriken:
            flightSpeed = 1.2f;
            spins = true;
            break;
        case bullet_thiefDagger:
            flightSpeed = 1.2f;
            spins = true;
            goldStealPercent = 10;
            break;
        case bullet_mageIce:
            flightSpeed = 1.1f;
            freezes = true;
            mirrored = true;
            break;
        case bullet_magicGun:
            flightSpeed = 1.2f;
            mirrored = true;
            break;
        default:
            break;
    }
    // A kind outside the tables gets the sprites of bullet_normal instead of reading past their
    // ends.
    const int k = (kind >= 0 && kind < bulletKindCount) ? kind : bullet_normal;
    hitSpriteName.assign(strings::heroBulletHitSprites[k]);
    showSprite(strings::heroBulletSprites[k], mirrored);
}

void unit_bullet::launchHellfireArrow(unit* shooterUnit) {
    resetState();
    if (!shooterUnit) {
        rt::Log::error(hb::logBulletWithoutShooter);
        isDone = true;
        deactivate();
        return;
    }
    copyShooterStats(shooterUnit);
    object()->setName(std::string(hb::arrowObject));
    lifetimeFrames = 99999;
    bulletType = bullet_hellfireArrow;
    shooter = shooterUnit;
    target.reset();
    hitsWindwalkers = true;
    hitRadius = 60;
    // The random speed spreads the landings: for a fall of 2.33 units, speed 2 takes about 1.2 s
    // and speed 6 about 0.4 s.
    flightSpeed = rt::Random::range(2.f, 6.f);
    const float ax = rt::Random::range(-0.644f, 1.382f);
    const float ay = rt::Random::range(0.718f, 1.744f);
    aimPos = {ax, ay, 0};
    // The arrow falls straight down from above the field.
    placeOnField({ax, 3.33f, 20});
    startFlight();
    hitSpriteName.assign(strings::heroBulletHitSprites[bullet_hellfireArrow]);
    showSprite(strings::heroBulletSprites[bullet_hellfireArrow], false);
}

void unit_bullet::launchVirtueBolt(unit_enemy* enemy, const big_int_tamsu& damage) {
    resetState();
    if (!enemy) {
        isDone = true;
        deactivate();
        return;
    }
    // The damage comes from the caller, not from a shooter's stats. With the shooter cleared,
    // hitEnemy() passes takeDamage() a null attacker.
    attack = damage;
    shooter.reset();
    target.reset();
    object()->setName(std::string(hb::virtueObject));
    hitsWindwalkers = true;
    lifetimeFrames = 99999;
    bulletType = bullet_virtue;
    flightSpeed = 5;
    hitRadius = 25;
    const rt::Vec3 at = enemy->transform().localPosition();
    aimPos = {at.x, at.y, 0};
    placeOnField({at.x, 3.33f, 20});
    startFlight();
    hitSpriteName.assign(strings::heroBulletHitSprites[bullet_virtue]);
    showSprite(strings::heroBulletSprites[bullet_virtue], false);
}

void unit_bullet::rollMagicGunEffect() {
    // Must run after launch(), which clears the instant kill and freeze flags and overwrites the
    // chances set here. The values 0 to 5 kill, 6 to 30 make the hit critical, 31 to 55 explode,
    // 56 to 80 teleport, and the rest freeze.
    const int r = rt::Random::range(0, 89);
    unit* s = shooter.get();
    if (r <= 5) {
        abilityInstantKill = true;
        if (s) s->ability_store_death_magicGun = 0;
        return;
    }
    // The stored value grows by half on each roll without a kill, for example 2, 3, 4.5, and goes
    // back to 0 on a kill. From 0 it stays 0 until other code raises it.
    if (s) s->ability_store_death_magicGun *= 1.5f;
    if (r <= 30) criticalChance = 100;
    else if (r <= 55) explosionChance = 100;
    else if (r <= 80) teleportChance = 100;
    else freezes = true;
}

// ---- the frame step --------------------------------------------------------------------------

void unit_bullet::onFrame() {
    engine* e = controller();
    if (!e || e->isPaused || !e->isGameStarted) return;
    if (bulletType == bullet_bat) animateBat();
    if (isDone) return;
    if (attackCooldown > 0) {
        // The bat has hung still since its hit. Dropping the target makes retargetBat() choose
        // again on the next frame.
        if (--attackCooldown == 0) target.reset();
        return;
    }
    rt::Transform& t = transform();
    if (isFading) {
        // From full alpha this takes about 20 frames while the sprite grows to about double size.
        // Without a renderer alpha is 0 and the bullet ends at once.
        float alpha = bulletSprite ? bulletSprite->color.a - 0.05f : 0.f;
        fadeScale += 0.05f;
        if (bulletSprite) bulletSprite->color = {1, 1, 1, alpha};
        t.setLocalScale({fadeScale, fadeScale, fadeScale});
        if (alpha <= 0) {
            isDone = true;
            deactivate();
        }
        return;
    }

    // Has to run before the scan, because choosing a new target also clears lastHitEnemy, which
    // the scan skips.
    if (bulletType == bullet_bat) retargetBat();

    // One pass over the enemies, the first in slot order within the hit radius is hit. The
    // cheap tests come first: this runs for every bullet against every enemy each frame.
    const rt::Vec3 here = t.localPosition();
    const unit_enemy* last = lastHitEnemy.get();
    for (unit_enemy* en : e->arrayActiveEnemy) {
        if (!en || en == last || en->isDead || en->isRemoved || en->abilityInvulnerable > 0) continue;
        if (en->abilityWindwalk > 0 && !hitsWindwalkers) continue;
        if (SceneTools::planarDistance(en->transform().localPosition(), here) * 100.f > hitRadius) continue;
        if (!en->object()->activeInHierarchy()) continue;
        // At most one enemy is hit directly per frame, and the bullet does not move in that frame.
        // A piercing bullet loses no ground, since its next position follows from play time.
        hitEnemy(en);
        return;
    }

    // With no distance to cover, the bullet goes straight to the aim point. Otherwise the share is
    // held between 0 and 1, so a long frame cannot carry it past its aim.
    float progress = 1;
    if (flightDistance > 0) {
        progress = (e->getPlayTime() - launchTime) * flightSpeed / flightDistance;
        progress = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
    }
    const rt::Vec3 now = startPos + (aimPos - startPos) * progress;
    t.setLocalPosition(now);
    const float left = SceneTools::planarDistance(now, aimPos);
    if (spins) t.setLocalRotation(t.localRotation() - 7.f);
    --lifetimeFrames;
    // Arrival or the end of the lifetime finishes the flight, whichever comes first. A bat with
    // bounces left is kept, as it may still find another enemy.
    if ((left * 100.f <= 0.01f || lifetimeFrames <= 0) && bouncesLeft <= 0) {
        isDone = true;
        if (bulletSprite) bulletSprite->color = {1, 1, 1, 0};
        deactivate();
    }
}

void unit_bullet::hitEnemy(unit_enemy* enemy) {
    engine* e = controller();
    lastHitEnemy = enemy;
    big_int_tamsu damage = attack;
    // Four separate rolls, so one hit can be critical, explode and pierce together. A chance of
    // 100 passes every time and a chance of 0 never does.
    const int rc = rt::Random::range(0, 99);
    const int rt_ = rt::Random::range(0, 99);
    const int re = rt::Random::range(0, 99);
    const int rp = rt::Random::range(0, 99);

    if (rc < criticalChance) {
        // Happens before the splash is copied, so a critical hit also makes a critical explosion.
        // With BigBang at level 5 the factor is 3.5, and 100 damage becomes 350.
        damage.multiplyFloor(3.f + 0.1f * static_cast<float>(guardianLevel(Qwerty::guardian_BigBang)));
        enemy->takeCriticalDamage = true;
    }
    if (rt_ < teleportChance && !enemy->isBoss) enemy->_teleportState = 1;

    if (re < explosionChance) {
        big_int_tamsu splash = damage;
        splash.multiplyFloor(1.f);
        // In world units, unlike hitRadius: level 4 widens 0.33 to about 0.4.
        const float radius = 0.33f * (1.f + 0.05f * static_cast<float>(guardianLevel(Qwerty::guardian_AOA)));
        const rt::Vec3 here = transform().localPosition();
        if (Qwerty::getCurrent()->opt_particle && e && e->canvas_world) {
            if (rt::Object* fx = object()->scene().instantiate(strings::ui::fxExplosionTemplate, e->canvas_world.get())) {
                fx->transform().setLocalScale({1, 1, 1});
                fx->transform().setLocalPosition(here);
                fx->scene().destroy(fx, 3.0f);
            }
        }
        if (e) {
            // Goes by index and reads the size on each pass, so the loop holds no iterator that a
            // change to the array during takeDamage() could invalidate.
            for (size_t i = 0; i < e->arrayActiveEnemy.size(); ++i) {
                unit_enemy* other = e->arrayActiveEnemy[i];
                if (other == enemy || !present(other)) continue;
                if (SceneTools::planarDistance(other->transform().localPosition(), here) > radius) continue;
                other->takeAoeDamage = true;
                // takeDamage() changes the amount it is given, so each neighbour needs its own
                // copy or one hit would alter the next.
                big_int_tamsu hit = splash;
                other->takeDamage(hit, shooter.get());
                if (rt_ < teleportChance && !other->isDead) other->_teleportState = 1;
                if (freezes && !other->isDead) other->setFrozen(true);
            }
        }
    }

    if (rp < pierceChance) {
        isFading = false;
        pierceChance = 0;  // a bullet pierces once
        const int twice = guardianLevel(Qwerty::guardian_Twice);
        // Strengthens later hits only, since this hit's damage was copied from attack at the top.
        // With Twice at level 10 an attack of 100 hits the next enemy with 150.
        if (twice >= 1) attack.multiplyFloor(1.f + 0.05f * static_cast<float>(twice));
    } else if (bouncesLeft > 0) {
        --bouncesLeft;
        // The bat waits 50 frames in place before it looks for its next target.
        attackCooldown = 50;
    } else {
        isFading = true;
        if (bulletSprite) bulletSprite->sprite = SceneTools::loadSprite(hitSpriteName);
    }

    if (abilityInstantKill) {
        // Replaces the damage for the enemy that was struck; neighbours in an explosion have
        // already taken the normal splash.
        enemy->killInstantly();
    } else {
        enemy->takeDamage(damage, shooter.get());
    }
    // Checked after the damage so that an enemy killed by this hit is not frozen.
    if (freezes && !enemy->isDead) enemy->setFrozen(true);

    if (goldStealPercent > 0 && !enemy->isBoss && e && e->_gameChallengeActive.empty()) stealGold(enemy);
}

void unit_bullet::stealGold(unit_enemy* enemy) {
    // The steal percent stays as the dagger was launched with: every hit of a dagger that
    // pierced steals the same share.
    big_int_tamsu gold = enemy->drop;
    // Works on a copy, so the enemy's own drop is not reduced. At 10 percent a drop of 255 yields
    // 25.
    gold.multiplyFloor(goldStealPercent / 100.f);
    rt::Object* o = object()->scene().createObject(std::string(hb::stolenGoldObject));
    auto* d = o->addComponent<DropItem>();
    d->spawn(DropItem::drop_gold, gold, this);
}

// ---- the bat -----------------------------------------------------------------------------------

void unit_bullet::animateBat() {
    // The picture changes on every fifth call, so the four steps make a loop of 20 frames.
    // batFrame holds the step to show next.
    if (++batFrameTimer <= 4) return;
    batFrameTimer = 0;
    std::string_view key;
    switch (batFrame) {
        case 0: key = strings::batWingSpriteA; batFrame = 1; break;
        case 1: key = strings::batWingSpriteB; batFrame = 2; break;
        case 2: key = strings::batWingSpriteA; batFrame = 3; break;
        default: key = strings::heroBulletSprites[bullet_bat]; batFrame = 0; break;
    }
    bulletSprite = object()->getComponent<rt::SpriteRenderer>();
    if (!bulletSprite) return;
    bulletSprite->sortingLayer = hb::battleSortingLayer;
    bulletSprite->sprite = SceneTools::loadSprite(key);
}

void unit_bullet::retargetBat() {
    // A living target is kept and its aim point is not updated, so the bat flies to where the
    // enemy was when chosen.
    if (unit* t = target.get(); t && !t->isDead) return;
    target.reset();
    // Lets the bat strike the same enemy again, which matters when only one is left.
    lastHitEnemy.reset();
    engine* e = controller();
    if (!e) return;
    const rt::Vec3 here = transform().localPosition();
    float best = 9999;
    unit_enemy* found = nullptr;
    for (unit_enemy* en : e->arrayActiveEnemy) {
        if (!hittable(en, hitsWindwalkers)) continue;
        const float d = SceneTools::planarDistance(en->transform().localPosition(), here);
        // The strict comparison gives a tie to the enemy in the earlier slot.
        if (d < best) {
            best = d;
            found = en;
        }
    }
    if (!found) {
        isFading = true;
        return;
    }
    target = found;
    // Starts a new leg from the current place and time. If any of these kept its old value,
    // progress would still be measured along the previous leg and the bat would jump.
    startPos = here;
    launchTime = e->getPlayTime();
    flightDistance = best;
    const rt::Vec3 at = found->transform().localPosition();
    aimPos.x = at.x;
    aimPos.y = at.y;
}

void unit_bullet::deactivate() {
    rt::Object* o = object();
    if (!o) return;
    if (bulletType == bullet_virtue) {
        // The Virtue bolt lives on an object of its own, outside the pool.
        o->scene().destroy(o);
        return;
    }
    // The object stays in place for a later launch, which is why resetState() has to clear so
    // much. Callers set isDone beforehand and do not touch the bullet after this call.
    o->setActive(false);
}
