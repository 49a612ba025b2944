// Enemy bullets: the shots of ranged enemies and the thrown cars.
#include "battle/unit_bullet_enemy.h"

#include <algorithm>
#include <array>

#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Enemies.h"

namespace {

struct Flight {
    // onFrame scales elapsed play time by this over flightDistance. The path runs to aimPos, about
    // twice as far as the target, so a distance of 3 at 1.2 takes 2.5 to complete and passes the
    // target near 1.25.
    float speed;
    bool spins;
};
// By bullet kind: flight speed and whether it turns in the air.
constexpr std::array<Flight, unit_bullet_enemy::bulletKindCount> flights = {{
    {1.2f, false}, {0.5f, true}, {1.2f, false}, {1.2f, false}, {1.2f, false},  // ice .. spitter
    {0.6f, true},  {0.6f, true}, {1.2f, false}, {1.2f, false}, {0.6f, true},   // shuriken .. golden axe
    {1.2f, false}, {1.0f, false}, {1.0f, false}, {1.0f, false}, {0.2f, false},  // stunner .. mage ghost
}};

void setAlpha(rt::SpriteRenderer* r, float a) {
    if (r) r->color = {1, 1, 1, a};
}

}  // namespace

unit_bullet_enemy::unit_bullet_enemy() = default;
unit_bullet_enemy::~unit_bullet_enemy() = default;

// Start point, timing and aim of a flight from where the object now is.
static void aimFlight(unit_bullet_enemy& b, unit* shooterUnit, unit* targetUnit) {
    auto& t = b.transform();
    engine* e = engine::getInstance();
    rt::Vec3 from = t.position();
    rt::Vec3 to = targetUnit->transform().position();
    // Distance to the target itself, not to aimPos below, which lies further out; onFrame uses it
    // only for timing.
    b.flightDistance = SceneTools::planarDistance(to, from);
    b.startPos = from;
    b.launchTime = e ? e->getPlayTime() : 0;
    rt::Vec3 s = shooterUnit->transform().position();
    // The target is the midpoint between shooter and aim, so a shot that misses flies on past it.
    // Shooter x 5 and target x 2 give 5 + 2 * (2 - 5) = -1.
    b.aimPos = {s.x + 2 * (to.x - s.x), s.y + 2 * (to.y - s.y), 0};
    // Shots at a wall fly level.
    if (targetUnit->isWall) b.aimPos.y = b.startPos.y;
}

// pooled is still false on a bullet's first trip through here, so the reset block runs only on
// reuse. launch does not touch the ability flags, hitRadius, isDone or lastHitHero, so they are
// reset here, and a caller must set abilities after this call.
unit_bullet_enemy* engine::getPooledEnemyBullet() {
    unit_bullet_enemy* b = takePooled(array_unit_bullet_enemy, strings::enemies::enemyBulletName);
    if (b->pooled) {
        // Back to the state of a new shot; the renderer and the texts keep their storage.
        b->attack = big_int_tamsu();
        b->flightSpeed = 1.2f;
        b->hitRadius = 30;
        b->lifetimeFrames = 0;
        b->isDone = false;
        b->isFading = false;
        b->fadeScale = 1;
        b->spins = false;
        b->abilityStun = false;
        b->abilityIgnoreWall = false;
        b->abilityPierce = false;
        b->lastHitHero = nullptr;
        b->destroyRequested = false;
        b->retireFrames = 0;
        b->transform().setLocalRotation(0);
        if (b->spriteBullet) b->spriteBullet->color = {1, 1, 1, 1};
    }
    b->pooled = true;
    return b;
}

// Without a shooter or a target it returns before touching the bullet. A kind out of range becomes
// bullet_ammo, because it indexes flights and both sprite tables below.
void unit_bullet_enemy::launch(unit* shooterUnit, unit* targetUnit, EnemyBulletTypeEnum kind) {
    if (!shooterUnit || !targetUnit) return;
    attack = shooterUnit->getShotDamage();
    isEnemy = shooterUnit->isEnemy;
    object()->setName(std::string(strings::enemies::enemyBulletName));
    shooter = shooterUnit;
    target = targetUnit;
    lifetimeFrames = 120;
    if (kind < 0 || kind >= bulletKindCount) kind = bullet_ammo;
    bulletType = kind;

    auto& t = transform();
    engine* e = engine::getInstance();
    t.setParent(e && e->canvas_world ? &e->canvas_world->transform() : nullptr, false);
    t.setLocalScale({1, 1, 1});
    rt::Vec3 from = shooterUnit->transform().localPosition();
    t.setLocalPosition({from.x + 0.17f, from.y + 0.02f, 20});
    // Must follow the move above, since aimFlight takes the bullet's present position as the start
    // of the path.
    aimFlight(*this, shooterUnit, targetUnit);

    auto k = static_cast<size_t>(kind);
    flightSpeed = flights[k].speed;
    spins = flights[k].spins;
    hitSpriteName.assign(strings::enemyBulletHitSprites[k]);
    if (!spriteBullet) {
        spriteBullet = object()->addComponent<rt::SpriteRenderer>();
        spriteBullet->sortingLayer = std::string(strings::enemies::battleSortingLayer);
    }
    spriteBullet->sprite = SceneTools::loadSprite(strings::enemyBulletSprites[k]);
    spriteBullet->flipX = kind == bullet_ammo;
}

// Unlike launch, it keeps the object's world position and looks for a renderer already on it, so
// the car sets off from where it stood.
void unit_bullet_enemy::launchCar(unit* shooterUnit, unit* targetUnit) {
    if (!shooterUnit) return;
    attack = shooterUnit->getShotDamage();
    flightSpeed = 0.4f;
    isEnemy = shooterUnit->isEnemy;
    object()->setName(std::string(strings::enemies::enemyBulletName));
    shooter = shooterUnit;
    target = targetUnit;
    lifetimeFrames = 120;
    auto& t = transform();
    engine* e = engine::getInstance();
    t.setParent(e && e->canvas_world ? &e->canvas_world->transform() : nullptr, true);
    t.setLocalScale({1, 1, 1});
    spriteBullet = object()->getComponent<rt::SpriteRenderer>();
    hitSpriteName.clear();
    if (!targetUnit) {
        // No hero left to aim at: the car only fades where it is.
        attack = big_int_tamsu::fromText(strings::zeroAmount);
        isFading = true;
        return;
    }
    aimFlight(*this, shooterUnit, targetUnit);
}

void unit_bullet_enemy::onFrame() {
    engine* e = engine::getInstance();
    if (!e || e->isPaused || !e->isGameStarted) return;
    if (isDone) {
        // Countdown started by destroyLater. It comes after the pause check, so a paused game
        // halts it.
        if (pooled && retireFrames > 0 && --retireFrames == 0) object()->setActive(false);
        return;
    }
    // The lifetime counts frames while progress runs on the play clock, so a slow or distant shot
    // can end before it reaches aimPos.
    lifetimeFrames -= 1;
    if (lifetimeFrames <= 0) {
        isDone = true;
        setAlpha(spriteBullet, 0);
        destroyLater();
        return;
    }
    auto& t = transform();
    if (isFading) {
        // From alpha 1 the fade takes about 20 frames, while the scale grows to about 2. Without a
        // renderer it ends on its first frame.
        float alpha = (spriteBullet ? spriteBullet->color.a : 0) - 0.05f;
        fadeScale += 0.05f;
        setAlpha(spriteBullet, alpha);
        t.setLocalScale({fadeScale, fadeScale, fadeScale});
        if (alpha <= 0) {
            isDone = true;
            destroyLater();
        }
        return;
    }

    // One hero a frame at most; a wall by its line alone.
    rt::Vec3 here = t.localPosition();
    // Skipped below, or a piercing shot would hit the same hero again on the next frame while
    // still within the radius.
    unit_hero* last = lastHitHero.get();
    for (const auto& slot : Qwerty::getCurrent()->userHeroes) {
        unit_hero* h = slot.get();
        if (!h || !h->object()->activeInHierarchy() || (abilityIgnoreWall && h->isWall) || h->isDead || h == last)
            continue;
        rt::Vec3 p = h->transform().localPosition();
        float d = h->isWall ? SceneTools::absDiff(p.x, here.x) : SceneTools::planarDistance(p, here);
        // hitRadius is in hundredths of a unit: 30 means 0.3. The first hero in slot order that is
        // near enough takes the hit, not the nearest one.
        if (d * 100 <= hitRadius) {
            hitHero(h);
            return;
        }
    }

    // At zero distance the division is skipped and the bullet goes straight to aimPos.
    float progress = 1;
    if (flightDistance > 0)
        progress = std::clamp(static_cast<float>(e->playTime - static_cast<double>(launchTime)) * flightSpeed / flightDistance,
                              0.0f, 1.0f);
    rt::Vec3 now = startPos + (aimPos - startPos) * progress;
    t.setPosition(now);
    float left = SceneTools::planarDistance(now, aimPos);
    if (spins) t.setLocalRotation(t.localRotation() + 8);
    if (left * 100 <= 0.1f) {
        isDone = true;
        setAlpha(spriteBullet, 0);
        destroyLater();
    }
}

void unit_bullet_enemy::hitHero(unit_hero* hero) {
    if (!hero) return;
    lastHitHero = hero;
    big_int_tamsu damage = attack;
    // A stunning shot stuns instead of dealing damage.
    if (abilityStun) hero->setStunned(true);
    else hero->takeDamage(damage, shooter.get());
    if (abilityPierce) {
        // It flies on once, with a small remainder of its damage.
        isFading = false;
        abilityPierce = false;
        // An attack of 1000 becomes 40. With abilityPierce now cleared, the next hit goes on to
        // the fade below.
        attack.multiplyFloor(0.04f);
        return;
    }
    isFading = true;
    if (!hitSpriteName.empty() && spriteBullet) {
        if (auto s = SceneTools::loadSprite(hitSpriteName)) spriteBullet->sprite = s;
    }
}

void unit_bullet_enemy::destroyLater() {
    // A second call would restart the countdown or queue another destroy. Callers set isDone
    // first, because onFrame runs the pooled countdown only in that branch.
    if (destroyRequested) return;
    destroyRequested = true;
    if (pooled) retireFrames = 120;
    else rt::scene().destroy(object(), 2.0f);
}
