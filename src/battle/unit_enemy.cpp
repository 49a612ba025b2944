// Set-up of an enemy: the kind's row of the kind table turned into stats, drop, sprites,
// overlays and a place on the right edge of the field.
#include "battle/unit_enemy.h"

#include <nlohmann/json.hpp>

#include <string>

#include "battle/EnemyKinds.h"
#include "battle/unit_bullet_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "data/ResourceManager.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Enemies.h"

namespace {

float guardianLevel(Qwerty::Guardians g) { return static_cast<float>(Qwerty::getCurrent()->getGuardianLevel(g)); }

// The two amount texts, read once.
const big_int_tamsu& amountOf(std::string_view text) {
    // Any text other than oneAmount yields zero, so this helper cannot read other amounts; a text
    // from the kind's row goes through fromText instead.
    static const big_int_tamsu zero = big_int_tamsu::fromText(strings::zeroAmount);
    static const big_int_tamsu one = big_int_tamsu::fromText(strings::oneAmount);
    return text == strings::oneAmount ? one : zero;
}

// A uniform draw between the row's bounds; equal bounds draw nothing.
float drawBetween(float lo, float hi) { return lo == hi ? lo : rt::Random::range(lo, hi); }

// A child object of the enemy with a sprite from the enemy list, in the battle layer.
rt::SpriteRenderer* addOverlay(rt::Object* enemy, std::string_view spriteName, std::string_view objectName,
                               rt::Vec3 local) {
    // The new object becomes a child of the enemy, so local is an offset from the enemy and not a
    // place on the field. Without an engine or resource manager the overlay is still created, just
    // with no sprite set.
    rt::Object* o = rt::scene().createObject(std::string(objectName), enemy);
    o->transform().setLocalScale({1, 1, 1});
    o->transform().setLocalPosition(local);
    auto* r = o->addComponent<rt::SpriteRenderer>();
    if (auto* e = engine::getInstance(); e && e->resourceManager) r->sprite = e->resourceManager->findEnemySprite(spriteName);
    r->sortingLayer = std::string(strings::enemies::battleSortingLayer);
    return r;
}

}  // namespace

unit_enemy::unit_enemy() = default;
unit_enemy::~unit_enemy() = default;

// Counts the unlocked heroes that are not walls and skips empty slots. Death is not looked at, so
// a fallen shooter still counts when initKind picks a lane.
int unit_enemy::countShooters() {
    int n = 0;
    for (const auto& slot : Qwerty::getCurrent()->userHeroes)
        if (unit_hero* h = slot.get(); h && h->isUnlocked && !h->isWall) ++n;
    return n;
}

void unit_enemy::initKind(int kind) {
    const EnemyKindRow* row = enemy_kinds::find(kind);
    Qwerty& q = *Qwerty::getCurrent();
    // 1-3: the stage's base enemy hit points in every amount.
    isEnemy = true;
    level = q.userStage;
    _enemyType = kind;
    currentHP = q.userEnemyHP;
    maxHP = q.userEnemyHP;
    rt::Log::debug(std::string(strings::enemies::logEnemyHp) + currentHP.toDisplayText());
    attack = currentHP;
    defense = currentHP;
    // An unknown kind stops here with the stage's plain amounts: it gets no body sprite, drop or
    // lane. showLook and showSprite return early for it because bodySprite is still null.
    if (!row) {
        rt::Log::errorf("unknown enemy kind {}", kind);
        return;
    }

    // 4: the kind's row.
    nama = row->nama;
    images = row->images;
    if (row->randomLook) images = std::string(strings::enemyVariantPrefix) + std::to_string(rt::Random::range(1, strings::enemyVariantCount));
    range = row->range;
    speed = row->interval;
    isBoss = row->boss;
    float hpFactor = drawBetween(row->hpMin, row->hpMax);
    float attackFactor = drawBetween(row->attackMin, row->attackMax);
    moveSpeed = drawBetween(row->moveSpeedMin, row->moveSpeedMax);
    // One drawn factor serves both fields, but maxHP takes it only for bosses and hpBothFields
    // rows. With a stage amount of 1000 and a factor of 3, another kind starts with currentHP 3000
    // and maxHP 1000.
    currentHP.multiplyFloor(hpFactor);
    if (isBoss || row->hpBothFields) maxHP.multiplyFloor(hpFactor);
    attack.multiplyFloor(attackFactor);
    // A defence text in the row wins over its factor. Otherwise a positive factor scales the
    // stage's hit points, and a factor of zero or less leaves no defence.
    if (!row->defenceText.empty()) defense = big_int_tamsu::fromText(row->defenceText);
    else if (row->defence > 0) defense.multiplyFloor(row->defence);
    else defense = amountOf(strings::zeroAmount);

    // Copies the whole EnemyAbilities part of the row at once, overwriting what this enemy held
    // there. The row's own set-up function must therefore run after it.
    static_cast<EnemyAbilities&>(*this) = *row;
    isCharger = row->isCharger;
    shieldCharges = row->shieldCharges;
    abilityParry = row->abilityParry;
    abilityDodge = row->abilityDodge;
    canDropCard = row->canDropCard;
    canDropToken = row->canDropToken;
    if (jumps) jumpTimer = rt::Random::range(row->jumpDelayMin, row->jumpDelayMax);
    if (wallPuller) pullFramesLeft = 999;
    // Runs before the guardian steps, so a change it makes to moveSpeed or currentHP still passes
    // through Celsius, the gold drop and Nergal.
    if (row->special) row->special(*this);

    // 5: Celsius slows every walker.
    moveSpeed = moveSpeed + moveSpeed * (-0.03f * guardianLevel(Qwerty::guardian_Celsius));

    // 6: gold from the hit points after the kind's factor, before Nergal.
    drop = currentHP;
    // With 1000 hit points the drop is 90, then 91 after the added one, and Plutus at level 4
    // makes it 109 (91 x 1.2, floored). The added one keeps tiny enemies from starting this sum at
    // nothing.
    drop.multiplyFloor(0.09f);
    drop.add(amountOf(strings::oneAmount));
    drop.multiplyFloor(1.0f + 0.05f * guardianLevel(Qwerty::guardian_Plutus));
    if (row->goldFactor != 1) drop.multiplyFloor(row->goldFactor);

    // 7: Nergal weakens the hit points only.
    float nergal = 1.0f - 0.02f * guardianLevel(Qwerty::guardian_Nergal);
    // Must stay below the drop calculation, or Nergal would cut the gold too. At level 10 both
    // fields are multiplied by 0.8.
    currentHP.multiplyFloor(nergal);
    maxHP.multiplyFloor(nergal);

    // 8: the body sprite.
    object()->setName(nama);
    bodySprite = object()->addComponent<rt::SpriteRenderer>();
    bodySprite->sortingLayer = std::string(strings::enemies::battleSortingLayer);
    // Needs bodySprite to exist already, and images to be final for this kind, since the call
    // looks up the sprites for that name.
    showLook(Look::walk1);
    if (abilityWindwalk >= 1) bodySprite->color = {1, 1, 1, 0.6f};
    baseImages = images;

    // 9: what the kind carries.
    if (carriesBox) overlaySprite = addOverlay(object(), strings::enemyBoxSprite, strings::enemies::boxOverlayName, {0, 0.08f, -1});
    // The box, the car and the shield share the one overlaySprite field. If a kind had several,
    // each would stay as a child object but the field would point to the last one made.
    if (ridesCar) overlaySprite = addOverlay(object(), strings::enemyCarSprite1, strings::enemies::carOverlayName, {0, -0.03f, -1});
    if (shieldCharges >= 1) overlaySprite = addOverlay(object(), strings::enemyShieldSprite, strings::enemyShieldSprite, {0, 0, -1});

    // 10: a lane at the right edge; fewer shooters keep the enemies higher up the field.
    int shooters = countShooters();
    // This full range stands for four or more shooters and also for none; one to three shooters
    // draw again from a narrower range.
    int y = rt::Random::range(108, 228);
    if (shooters == 1) y = rt::Random::range(108, 121);
    else if (shooters == 2) y = rt::Random::range(108, 165);
    else if (shooters == 3) y = rt::Random::range(108, 199);
    auto fy = static_cast<float>(y);
    // The third value falls as the lane moves down: y 108 gives 192 and y 228 gives 72, so lanes
    // differ in depth as well as height.
    SceneTools::placeAtDesignPoint(object(), 350, fy, 300 - fy);
}

const EnemyKindRow* unit_enemy::kindRow() const { return enemy_kinds::find(_enemyType); }

void unit_enemy::showLook(Look which) {
    if (!bodySprite) return;
    // The flag is needed because images and lookImages_ may both be empty at first and would
    // compare equal. Failed lookups are cached too, so a missing sprite is not searched for again
    // until images changes.
    if (!lookLoaded_ || lookImages_ != images) {
        lookImages_ = images;
        lookLoaded_ = true;
        auto* e = engine::getInstance();
        ResourceManager* rm = e ? e->resourceManager : nullptr;
        const std::string_view suffixes[3] = {strings::enemyWalkSuffix1, strings::enemyWalkSuffix2, strings::enemyAttackSuffix};
        for (int i = 0; i < 3; ++i) lookSprites_[i] = rm ? rm->findEnemySprite(images + std::string(suffixes[i])) : nullptr;
    }
    // A look missing from the list keeps the sprite shown (the list has logged the name).
    if (const auto& s = lookSprites_[static_cast<int>(which)]) bodySprite->sprite = s;
}

// Unlike showLook this searches the list on each call and takes any suffix. It leaves the cached
// looks alone, so the next showLook replaces what is shown here.
void unit_enemy::showSprite(std::string_view suffix) {
    if (!bodySprite) return;
    auto* e = engine::getInstance();
    if (!e || !e->resourceManager) return;
    if (auto s = e->resourceManager->findEnemySprite(images + std::string(suffix))) bodySprite->sprite = s;
}

// The lost target and the stun of 180 apply to every enemy this is called on; only bosses go past
// the isBoss check.
void unit_enemy::prepareBoss() {
    targetHero = nullptr;
    stunCountdown = 180;
    if (!isBoss) return;
    object()->transform().setLocalScale({2, 2, 2});
    auto* e = engine::getInstance();
    int n = e ? e->normalEnemyCount() : 0;
    // Fifteen normal enemies add fifteen times the stage's base hit points, while fourteen add
    // nothing. The bonus ignores the kind's factor and Nergal, and a second call would add it
    // again.
    if (n > 14) {
        big_int_tamsu bonus = Qwerty::getCurrent()->userEnemyHP;
        bonus.multiplyFloor(static_cast<float>(n));
        currentHP.add(bonus);
        maxHP.add(bonus);
    }
}

int unit_enemy::bulletKindOf(int kind) {
    const EnemyKindRow* row = enemy_kinds::find(kind);
    return row ? row->bulletKind : unit_bullet_enemy::bullet_ammo;
}

void unit_enemy::dumpTo(nlohmann::json& out) const {
    unit::dumpTo(out);
    out["kind"] = _enemyType;
    out["boss"] = isBoss;
    out["hp"] = currentHP.storedInt;
    out["maxHp"] = maxHP.storedInt;
    out["attack"] = attack.storedInt;
    out["dead"] = isDead;
    out["removed"] = isRemoved;
    out["stun"] = stunCountdown;
    out["cooldown"] = attackCooldown;
    out["animFrame"] = animFrame;
}
