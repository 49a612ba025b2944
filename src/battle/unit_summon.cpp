// Summoned skeletons and shields.
#include "battle/unit_summon.h"

#include <cmath>

#include "battle/unit_enemy.h"
#include "data/Qwerty.h"
#include "data/ResourceManager.h"
#include "game/engine.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"
#include "strings/Cards.h"

namespace cs = strings::cards;

unit_summon::unit_summon() = default;
unit_summon::~unit_summon() = default;

namespace {

// The controller's resource manager is asked first; with no controller or no manager, the sprite
// is loaded straight from the hero folder.
std::shared_ptr<rt::Sprite> heroSpriteNamed(const std::string& name) {
    engine* e = engine::getInstance();
    if (e && e->resourceManager) return e->resourceManager->findHeroSprite(name);
    return SceneTools::loadSprite(std::string("sprites/hero/") + name);
}

}  // namespace

// The steps depend on their order: the name sets the sprite key and the base hit points, the
// summoner then scales those points, and only after that is current HP filled. An unknown name
// leaves the lifetime at 0, so the first running update marks the summon dead.
void unit_summon::initSummon(std::string_view summonName, unit_hero* summoner, float x, float y) {
    // 1
    nama = std::string(summonName);
    _imageHeroesState = 0;
    object()->setName(nama);
    isSummonUnit = true;
    // 2
    big_int_tamsu base;
    bool known = true;
    if (summonName == cs::summonSkeleton) {
        images = nama;
        base = big_int_tamsu::fromText(cs::skeletonHp);
        range = 50;
        speed = 4;
    } else if (summonName == cs::summonShield) {
        images = nama;
        base = big_int_tamsu::fromText(cs::shieldHp);
        range = 0;
        // Speed 0 is what keeps a shield from attacking: onUpdate and canReach both demand a speed
        // above 0.
        speed = 0;
    } else {
        known = false;
    }
    if (known) {
        int px = rt::Random::range(83, 197);
        int py = rt::Random::range(114, 209);
        spritePosition = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(py)};
        summonLifetime = 1800;
    }
    // 3
    if (summoner) {
        // Attack and defence are set once, here; nothing in this class refreshes them when the
        // summoner changes later.
        attack = summoner->getShotDamage();
        defense = summoner->getDefense();
        bool fromWeapon =
            summoner->imageWeapons == strings::weaponSpriteKeys[unit_hero::weapon_2_skeletonStaff] ||
            summoner->imageWeapons == strings::weaponSpriteKeys[unit_hero::weapon_3_warfan];
        // With either of these two weapons the summon gets the summoner's full maximum. Otherwise
        // the preset is multiplied by the summoner's level, so level 20 gives 20 times the preset.
        if (fromWeapon) {
            maxHP = summoner->getMaxHp();
        } else {
            maxHP = base;
            maxHP.multiplyFloor(static_cast<float>(summoner->level));
        }
    } else {
        maxHP = base;
    }
    // 4
    currentHP = getMaxHp();
    // 5
    heroSprite = object()->getComponent<rt::SpriteRenderer>();
    if (!heroSprite) heroSprite = object()->addComponent<rt::SpriteRenderer>();
    heroSprite->sprite = heroSpriteNamed(std::string(strings::heroSpritePrefix) + images);
    heroSprite->sortingLayer = std::string(cs::summonSortingLayer);
    // 6
    engine* e = engine::getInstance();
    if (e && e->canvas_world && object()->transform().parent() != &e->canvas_world->transform())
        object()->transform().setParent(&e->canvas_world->transform(), false);
    object()->transform().setLocalScale({1, 1, 1});
    // A position of exactly 0, 0 means none was given, and the random design point chosen above is
    // used. In both cases z repeats y.
    if (x != 0 || y != 0) object()->transform().setLocalPosition({x, y, y});
    else SceneTools::placeAtDesignPoint(object(), spritePosition.x, spritePosition.y, spritePosition.z);
}

// Repeats the range test of onUpdate's target search, so the two must change together. Distances
// are local units times 100: a range of 50 reaches targets less than 0.5 units away.
bool unit_summon::canReach(const unit_enemy& en) const {
    if (isDead || !(speed > 0) || !object()->activeInHierarchy()) return false;
    const float d = SceneTools::planarDistance(transform().localPosition(), en.transform().localPosition()) * 100;
    return d < static_cast<float>(getRange());
}

// Sprite timer, hit flash, lifetime and stun advance on every running frame, even while spawning
// or cooling down. After them each state returns early, in the order faded, dying, spawning,
// cooling down, so an attack happens only when none applies.
void unit_summon::onUpdate() {
    engine* e = engine::getInstance();
    if (!e || !e->isGameStarted || e->isPaused) return;
    // 1-3
    endAttackFrame();
    tickHitFlash();
    summonLifetime -= 1;
    if (summonLifetime <= 0) isDead = true;
    // A summon's stun wears off like a hero's, and its end gives back the summon's colours;
    // a dying summon keeps fading instead.
    if (stunCountdown > 0 && --stunCountdown <= 0 && !isDead) setStunned(false);
    // 4
    if (fadeDone) {
        // Updates can go on until the delayed destroy takes effect, so the flag keeps the request
        // to one. The hero slot is emptied at once and does not wait for the destroy.
        if (!destroyRequested_) {
            destroyRequested_ = true;
            auto& heroes = Qwerty::getCurrent()->userHeroes;
            for (auto& ref : heroes)
                if (ref.get() == this) ref = {};
            object()->scene().destroy(object(), 2);
        }
        return;
    }
    if (isDead) {
        if (heroSprite) {
            // From full alpha the fade takes about ten frames, while the sprite drifts left and
            // widens. The slot is released on the frame after fadeDone is set.
            heroSprite->color.a -= 0.1f;
            auto& tr = object()->transform();
            rt::Vec3 p = tr.position();
            tr.setPosition({p.x - 0.01f, p.y, p.z});
            rt::Vec3 s = tr.localScale();
            tr.setLocalScale({s.x + 0.02f, s.y, s.z});
            if (heroSprite->color.a <= 0) fadeDone = true;
        } else {
            fadeDone = true;
        }
        return;
    }
    if (spawnAnimState > 0) {
        tickSpawnAnimation();
        return;
    }
    if (attackCooldown > 0) {
        // The frame that brings the count to 0 still returns: a cooldown of 60 skips 60 frames and
        // the next hit can come on the 61st.
        --attackCooldown;
        return;
    }
    // The cooldown has already run by here, so a summon whose stun ends may strike without a
    // further wait.
    if (isCursed || !(speed > 0) || stunCountdown > 0) return;
    unit_enemy* target = nullptr;
    float best = 9999;
    rt::Vec3 me = object()->transform().localPosition();
    for (unit_enemy* en : e->arrayActiveEnemy) {
        if (!en || en->isDead) continue;
        float d = SceneTools::planarDistance(me, en->object()->transform().localPosition()) * 100;
        // The strict comparison lets the earlier enemy in the list win a tie.
        if (d < best && d < static_cast<float>(getRange())) {
            best = d;
            target = en;
        }
    }
    // Without a target no cooldown is set, and the search runs again on the next frame.
    if (!target) return;
    // Seconds become frames at 60 per second, truncated: 0.33 gives 19.
    attackCooldown = static_cast<int>(getAttackInterval() * 60);
    big_int_tamsu hit = getShotDamage();
    target->takeDamage(hit, this);
    showAttackFrame();
}

void unit_summon::showAttackFrame() {
    summonAnimFrame = 10;
    if (heroSprite)
        heroSprite->sprite = heroSpriteNamed(std::string(strings::heroSpritePrefix) + images +
                                             std::string(strings::summonAttackSuffix));
    attackFrameTimer = 15;
}

void unit_summon::endAttackFrame() {
    if (summonAnimFrame != 10) return;
    // The attack sprite goes back to idle on the 15th call after the hit; a new hit before then
    // starts the count again.
    if (--attackFrameTimer > 0) return;
    summonAnimFrame = 1;
    if (heroSprite) heroSprite->sprite = heroSpriteNamed(std::string(strings::heroSpritePrefix) + images);
}

// The first call sets the scale to 2 by 0, then each call moves both axes by 0.1, so ten more
// calls reach 1 by 1.
void unit_summon::tickSpawnAnimation() {
    auto& tr = object()->transform();
    if (spawnAnimState == 1) {
        tr.setLocalScale({2, 0, 1});
        spawnAnimState = 2;
        spawnAnimTimer = 10;
        return;
    }
    rt::Vec3 s = tr.localScale();
    s.x -= 0.1f;
    s.y += 0.1f;
    // Repeated steps of 0.1 do not land exactly on 1, hence the tolerance and the final exact
    // scale.
    if (std::abs(s.x - 1) < 0.01f) {
        spawnAnimState = 0;
        tr.setLocalScale({1, 1, 1});
    } else {
        tr.setLocalScale({s.x, s.y, 1});
    }
}
