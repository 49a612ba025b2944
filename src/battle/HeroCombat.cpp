// A hero on the field: activation, sprites, the frame step with its attack by weapon kind,
// death and the revive countdown, running in, curse and stun.
#include "battle/unit_hero.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "battle/unit_bullet.h"
#include "battle/unit_enemy.h"
#include "data/Qwerty.h"
#include "data/ResourceManager.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"
#include "strings/Heroes.h"
#include "strings/Data.h"

namespace {

namespace hb = strings::heroes;

constexpr rt::Color white{1, 1, 1, 1};
constexpr rt::Vec3 weaponLocalPosition{0.24f, 0.02f, 900};

engine* controller() { return engine::getInstance(); }

// The weapon in the hero's slot of the weapon list; none for a slot outside it.
int weaponInSlot(int slot) {
    if (slot < 0 || slot >= Qwerty::weaponSlots) return unit_hero::weapon_0_none;
    return Qwerty::getCurrent()->userWeapons[slot];
}

bool isSummonWeapon(int w) { return w == unit_hero::weapon_2_skeletonStaff || w == unit_hero::weapon_3_warfan; }

// The default weapon of each hero when it first comes onto the field.
unit_hero::Weapons defaultWeaponOf(const std::string& name) {
    if (name == strings::heroNameTed) return unit_hero::weapon_1_oldPistol;
    if (name == strings::heroNameClaire) return unit_hero::weapon_1_SMG;
    if (name == strings::heroNameSmith) return unit_hero::weapon_1_pumpShotgun;
    if (name == strings::heroNameLeon) return unit_hero::weapon_1_hunterRifle;
    if (name == strings::heroNameWall) return unit_hero::weapon_1_wallWood;
    rt::Log::error(hb::logNoDefaultWeapon(name));
    return unit_hero::weapon_1_oldPistol;
}

// An enemy that a hero may aim at: on the field, alive, neither windwalking nor invulnerable.
bool aimable(const unit_enemy* en) {
    return en && !en->isDead && !en->isRemoved && en->abilityWindwalk <= 0 && en->abilityInvulnerable <= 0 &&
           en->object()->activeInHierarchy();
}

void tint(rt::SpriteRenderer* r, rt::Color c) {
    if (r) r->color = c;
}

// Minutes and seconds of a countdown in frames at 60 frames a second: "MM:SS", the minutes
// without a leading zero from ten minutes on.
std::string countdownText(int frames) {
    const int minutes = frames / 3600;
    const int seconds = (frames % 3600) / 60;
    std::string text;
    if (frames < 36000) text += strings::zeroAmount;
    text += std::to_string(minutes);
    text += hb::timeSeparator;
    if (seconds < 10) text += strings::zeroAmount;
    text += std::to_string(seconds);
    return text;
}

// A rectangle on the 320 x 569 layout, in points, y down.
struct LayoutBox {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool overlaps(const LayoutBox& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    LayoutBox grown(float m) const { return {x - m, y - m, w + 2 * m, h + 2 * m}; }
    // How far apart two boxes are (0 when they touch or overlap).
    float gapTo(const LayoutBox& o) const {
        float dx = std::max({0.f, o.x - right(), x - o.right()});
        float dy = std::max({0.f, o.y - bottom(), y - o.bottom()});
        return std::sqrt(dx * dx + dy * dy);
    }
};

LayoutBox toLayout(const rt::Rect& r) {
    rt::Vec2 k = SceneTools::layoutFactors();
    if (!(k.x > 0 && k.y > 0)) return {};
    float x0 = (r.x / k.x + 1.6f) * 100.f, x1 = ((r.x + r.w) / k.x + 1.6f) * 100.f;
    float top = (2.845f - (r.y + r.h) / k.y) * 100.f, bottom = (2.845f - r.y / k.y) * 100.f;
    return {x0, top, x1 - x0, bottom - top};
}

// The revive countdown's font size: the five heroes stand within 80 points of the field's left
// edge, and a countdown of this size fits in the room above or beside each fallen body even
// when all of them are down.
constexpr int countdownFontSize = 11;
// The field's bottom edge on the layout (the dashboard starts there).
constexpr float fieldBottom = 229;

// Where the revive countdowns of the fallen heroes stand. A fallen hero lies across the lower
// half of its sprite; its countdown takes the free place nearest to that body, preferring
// one just above it and centred on it, clear of every fallen body and of the countdowns
// placed before it, inside the layout and above the dashboard. Laid out again, in slot order,
// whenever a hero falls or a countdown appears, so the places depend only on who is down.
void layOutCountdownLabels() {
    struct Fallen {
        rt::Object* label;
        rt::UiText* text;
        LayoutBox body;
    };
    std::array<Fallen, Qwerty::storedHeroSlots> fallen{};
    std::array<LayoutBox, 2 * Qwerty::storedHeroSlots> taken{};
    size_t nFallen = 0, nTaken = 0;
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i) {
        unit_hero* h = Qwerty::getCurrent()->userHeroes[static_cast<size_t>(i)].get();
        rt::Rect bounds;
        if (!h || !h->isUnlocked || !h->isDead || !h->heroSprite || !h->heroSprite->worldBounds(bounds)) continue;
        LayoutBox body = toLayout(bounds);
        body.y += body.h / 2;
        body.h /= 2;
        taken[nTaken++] = body.grown(1);
        rt::Object* label = h->findCountdownLabel();
        if (auto* text = label ? label->getComponent<rt::UiText>() : nullptr) fallen[nFallen++] = {label, text, body};
    }
    // The text as drawn (its box is far larger than the few digits it holds).
    rt::Camera* cam = rt::Camera::main();
    const float ppu = cam && cam->orthographicSize > 0 ? float(cam->pixelHeight()) / (2 * cam->orthographicSize) : 0;
    for (size_t n = 0; n < nFallen; ++n) {
        const Fallen& f = fallen[n];
        rt::Rect drawn;
        if (!(ppu > 0 && f.text->textWorldRect(ppu, drawn))) drawn = f.text->worldRect();
        const LayoutBox now = toLayout(drawn);
        const LayoutBox& b = f.body;
        const float w = now.w, h = now.h, centre = b.x + b.w / 2;
        LayoutBox best{centre - w / 2, b.y - 1 - h, w, h};
        float bestCost = std::numeric_limits<float>::infinity();
        for (float y = b.y - h - 24; y <= b.bottom() + 4; y += 1) {
            if (y < 0 || y + h > fieldBottom) continue;
            for (float x = b.x - w - 12; x <= b.right() + 40; x += 1) {
                if (x < 1 || x + w > 319) continue;
                LayoutBox c{x, y, w, h};
                bool clear = true;
                for (size_t t = 0; t < nTaken && clear; ++t) clear = !c.overlaps(taken[t]);
                if (!clear) continue;
                float cost = c.gapTo(b) + 0.01f * std::abs(x + w / 2 - centre) + 0.02f * std::abs(c.bottom() - b.y);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = c;
                }
            }
        }
        taken[nTaken++] = best;
        // Move the label by the step from where its text is drawn to the chosen place.
        rt::Vec2 k = SceneTools::layoutFactors();
        rt::Vec3 at = f.label->transform().position();
        f.label->transform().setPosition({at.x + (best.x - now.x) / 100.f * k.x, at.y - (best.y - now.y) / 100.f * k.y, at.z});
    }
}

}  // namespace

// ---- appearance ---------------------------------------------------------------------------

void unit_hero::activate() {
    if (heroSprite) return;
    rt::Object* o = object();
    if (!o) return;
    o->setActive(true);
    isUnlocked = true;
    heroSprite = o->addComponent<rt::SpriteRenderer>();
    heroSprite->sortingLayer = std::string(hb::battleSortingLayer);
    showBodySprite();
    if (engine* e = controller(); e && e->canvas_world) {
        o->transform().setParent(&e->canvas_world->transform(), true);
        o->transform().setLocalScale({1, 1, 1});
    }

    if (heroWeaponIndex == -1) {
        Qwerty* q = Qwerty::getCurrent();
        const Weapons w = defaultWeaponOf(nama);
        int slot = q->addWeapon(w);
        if (slot < 0) {
            // The weapon list is full: the hero takes the first weapon of the list that it
            // can hold, so it never equips a slot that is not there.
            slot = firstUsableWeaponSlot();
            rt::Log::error(hb::logWeaponListFull(nama, slot));
        }
        equipWeapon(slot);
        q->saveHeroes();
    } else {
        equipWeapon(heroWeaponIndex);
    }
    showWeaponSprite();

    engine* e = controller();
    if (!e) return;
    rt::Object* icon = nullptr;
    if (images == strings::heroNameTed) icon = e->HeroIconTed.get();
    else if (images == strings::heroNameClaire) icon = e->HeroIconClaire.get();
    else if (images == strings::heroNameSmith) icon = e->HeroIconSmith.get();
    else if (images == strings::heroNameLeon) icon = e->HeroIconLeon.get();
    else if (images == strings::heroNameWall) icon = e->HeroIconWall.get();
    if (icon) icon->setActive(true);
}

int unit_hero::firstUsableWeaponSlot() const {
    const Qwerty* q = Qwerty::getCurrent();
    for (int i = 0; i < Qwerty::weaponSlots; ++i) {
        const int w = q->userWeapons[i];
        if (w != weapon_0_none && isWallWeapon(w) == isWall) return i;
    }
    return -1;
}

void unit_hero::showBodySprite() {
    if (isDead || !isUnlocked) return;
    setBodySprite({});
    placeSprite();
}

void unit_hero::setBodySprite(std::string_view suffix) {
    if (!heroSprite) return;
    engine* e = controller();
    if (!e || !e->resourceManager) return;
    static std::string name;  // kept, as the weapon's key below
    name.assign(strings::heroSpritePrefix);
    name += images;
    name += suffix;
    heroSprite->sprite = e->resourceManager->findHeroSprite(name);
}

void unit_hero::setWeaponSprite(std::string_view suffix) {
    if (!weaponSprite) return;
    static std::string key;  // kept: a firing frame builds its key without an allocation
    key.assign(strings::weaponSpritePrefix);
    key += imageWeapons;
    key += suffix;
    weaponSprite->sprite = SceneTools::loadSprite(key);
}

void unit_hero::showWeaponSprite() {
    if (isWall) return;
    if (weaponSprite && _imageWeaponState == 11 && !isDead) {
        // A new weapon in the middle of the fade-in after a revive: it shows whole and in
        // the hand, not stuck half faded where the fade left it.
        weaponSprite->color.a = 1;
        weaponSprite->transform().setLocalPosition(weaponLocalPosition);
    }
    _imageWeaponState = 0;
    firingFrames = 0;
    if (!weaponSprite) {
        rt::Object* o = object();
        if (!o) return;
        std::string name(hb::weaponObjectPrefix);
        name += images;
        rt::Object* w = o->scene().createObject(name);
        weaponSprite = w->addComponent<rt::SpriteRenderer>();
        weaponSprite->sortingLayer = std::string(hb::battleSortingLayer);
        // In front of its own hero's body.
        weaponSprite->sortingOrder = 1;
        w->transform().setParent(&o->transform(), false);
        w->transform().setLocalScale({1, 1, 1});
        w->transform().setLocalPosition(weaponLocalPosition);
    }
    setWeaponSprite({});
}

void unit_hero::placeSprite() {
    if (object()) SceneTools::placeAtDesignPoint(object(), spritePosition.x, spritePosition.y, spritePosition.z);
}

// ---- life and death -----------------------------------------------------------------------

void unit_hero::revive() {
    currentHP = getMaxHp();
    reviveCountdown = 0;
    isDead = false;
    _immuneCountdown = reviveImmunityFrames;
    countdownChangeWeapon = isWall ? 0 : 200;
    if (rt::Object* label = findCountdownLabel()) label->scene().destroy(label);
    _imageHeroesState = 0;
    _imageWeaponState = 11;
    setBodySprite({});
    tint(heroSprite, white);
    engine* e = controller();
    if (e && e->selectedHero) e->selectHero(e->selectedHero->nama);
}

rt::Object* unit_hero::findCountdownLabel() const {
    engine* e = controller();
    if (!e || !e->canvas_menu) return nullptr;
    std::string name(hb::countdownObjectPrefix);
    name += nama;
    return e->canvas_menu->findChild(name);
}

void unit_hero::tickDeath() {
    switch (_imageHeroesState) {
        case 1:
            if (--deathAnimFrames <= 0) {
                _imageHeroesState = 2;
                deathAnimFrames = 40;
                setBodySprite(strings::heroDeathSuffix2);
            }
            break;
        case 2:
            if (--deathAnimFrames <= 0) _imageHeroesState = 3;
            break;
        case 3:
            tickReviveCountdown();
            break;
        default:
            // Alive until now (standing, or running in: a hero that dies while running shows
            // the same death).
            _imageHeroesState = 1;
            deathAnimFrames = 50;
            setCursed(false);
            setBodySprite(strings::heroDeathSuffix1);
            // Countdowns already up make room for this body.
            layOutCountdownLabels();
            break;
    }
}

void unit_hero::tickReviveCountdown() {
    --reviveCountdown;
    rt::Object* label = findCountdownLabel();
    engine* e = controller();
    if (!label && e && e->canvas_menu && object()) {
        tint(heroSprite, {0.3f, 0.3f, 0.3f, 1});
        std::string name(hb::countdownObjectPrefix);
        name += nama;
        label = object()->scene().createObject(name);
        label->transform().setParent(&object()->transform(), false);
        label->transform().setLocalPosition({0, -0.11f, 0});
        label->transform().setLocalScale({0.01f, 0.01f, 0.01f});
        label->transform().setParent(&e->canvas_menu->transform(), true);
        auto* text = label->addComponent<rt::UiText>();
        text->font = rt::Resources::loadFont(hb::countdownFontPath);
        text->alignment = rt::UiText::Align::MiddleCenter;
        text->fontSize = countdownFontSize;
        text->outline = true;
        text->outlineColor = {0, 0, 0, 1};
        text->sortingLayer = std::string(hb::countdownSortingLayer);
        text->text = countdownText(reviveCountdown);
        layOutCountdownLabels();
    }
    if (label)
        if (auto* text = label->getComponent<rt::UiText>()) text->text = countdownText(reviveCountdown);
    if (reviveCountdown <= 0) revive();
}

void unit_hero::fadeOutWeapon() {
    if (isWall || !weaponSprite || _imageWeaponState > 9) return;
    weaponSprite->color.a -= 0.01f;
    rt::Transform& t = weaponSprite->transform();
    t.setPosition(t.position() + rt::Vec3{0.00001f, 0.0005f, 0});
    if (weaponSprite->color.a <= 0) {
        rt::Log::debug(hb::logWeaponFadedOut(nama));
        _imageWeaponState = 11;
    }
}

void unit_hero::animateWeaponSwap() {
    if (isWall) return;
    if (_imageWeaponState == 11 && _imageHeroesState == 0) {
        bool done = true;
        if (weaponSprite) {
            weaponSprite->color.a += 0.02f;
            rt::Transform& t = weaponSprite->transform();
            t.setPosition(t.position() + rt::Vec3{-0.00002f, -0.001f, 0});
            rt::Log::debug(hb::logWeaponFadingIn(nama));
            done = weaponSprite->color.a >= 0.9f;
        }
        if (done) {
            _imageWeaponState = 0;
            _imageHeroesState = 0;
            tint(weaponSprite, white);
            if (weaponSprite) weaponSprite->transform().setLocalPosition(weaponLocalPosition);
            currentHP = getMaxHp();
            countdownChangeWeapon = 0;
        }
    } else if (_imageWeaponState == 2) {
        if (--firingFrames <= 0) {
            firingFrames = 0;
            _imageWeaponState = 0;
            setWeaponSprite({});
        }
    }
}

// ---- curse, stun, running -----------------------------------------------------------------

void unit_hero::setCursed(bool on) {
    isCursed = on;
    const rt::Color c = on ? rt::Color{0.1f, 0.1f, 0.1f, 1} : white;
    tint(heroSprite, c);
    tint(weaponSprite, c);
}

void unit_hero::setStunned(bool on) {
    stunCountdown = on ? 120 : 0;
    const rt::Color c = on ? rt::Color{0.11f, 0.69f, 0.88f, 1} : white;
    tint(heroSprite, c);
    tint(weaponSprite, c);
}

void unit_hero::startRunning(int frames) {
    isRunning = true;
    timeLimitRunning = frames;
    runFrameLength = 20;
    if (isDead) return;
    _imageHeroesState = 11;
    deathAnimFrames = 20;
    if (weaponSprite) weaponSprite->object()->setActive(false);
}

void unit_hero::tickRunning() {
    if (--timeLimitRunning <= 0) {
        timeLimitRunning = 0;
        isRunning = false;
        _imageHeroesState = 0;
        setBodySprite({});
        if (weaponSprite) weaponSprite->object()->setActive(true);
        return;
    }
    if (--deathAnimFrames > 0) return;
    deathAnimFrames = runFrameLength;
    switch (_imageHeroesState) {
        case 11:
            _imageHeroesState = 12;
            setBodySprite(strings::heroRunSuffix1);
            break;
        case 12:
            _imageHeroesState = 13;
            setBodySprite(strings::heroRunSuffix2);
            break;
        case 13:
            _imageHeroesState = 14;
            setBodySprite(strings::heroRunSuffix1);
            break;
        default:
            _imageHeroesState = 11;
            setBodySprite(strings::heroRunSuffix3);
            break;
    }
}

// ---- the frame step -------------------------------------------------------------------------

void unit_hero::onUpdate() {
    engine* e = controller();
    if (!e || !e->isGameStarted || e->isPaused) return;
    tickShinobiBoost();
    animateWeaponSwap();
    tickHitFlash();
    tickImmunity();
    if (isDead) {
        tickDeath();
        fadeOutWeapon();
    } else if (isRunning) {
        tickRunning();
    } else if (countdownChangeWeapon > 0) {
        rt::Log::debug(hb::logWeaponSwapDelay(nama, countdownChangeWeapon));
        --countdownChangeWeapon;
    } else if (attackCooldown > 0) {
        --attackCooldown;
    } else if (stunCountdown > 0) {
        if (--stunCountdown <= 0) setStunned(false);
    } else {
        attackNearest();
    }
}

void unit_hero::refreshIntervalText() {
    engine* e = controller();
    if (e && e->selectedHero) e->setHeroInfoText(hb::intervalText(e->selectedHero->getAttackInterval()));
}

void unit_hero::tickShinobiBoost() {
    if (speed_shinobi_boost <= 0) return;
    if (++speed_shinobi_countup >= 260) {
        speed_shinobi_boost = 0;
        speed_shinobi_countup = 0;
        refreshIntervalText();
    }
}

void unit_hero::tickImmunity() {
    if (_immuneCountdown <= 0) return;
    --_immuneCountdown;
    if (--immuneBlinkFrames <= 0) {
        immuneBlinkFrames = 30;
        immuneBlinkOn = immuneBlinkOn ? 0 : 1;
        tint(heroSprite, immuneBlinkOn ? rt::Color{1, 1, 1, 0.5f} : white);
        if (immuneBlinkOn) rt::Log::debugf(hb::logBlinkOn, nama);
        else rt::Log::debugf(hb::logBlinkOff, nama);
    }
    if (_immuneCountdown == 0 && immuneBlinkOn) {
        // Immunity over: the hero never stays see-through.
        immuneBlinkOn = 0;
        immuneBlinkFrames = 0;
        tint(heroSprite, white);
    }
}

unit_enemy* unit_hero::chooseTarget() const {
    engine* e = controller();
    if (!e) return nullptr;
    const float x = transform().localPosition().x;
    const float reach = static_cast<float>(getRange());
    float best = 9999;
    unit_enemy* found = nullptr;
    for (unit_enemy* en : e->arrayActiveEnemy) {
        if (!aimable(en)) continue;
        const float d = std::fabs(en->transform().localPosition().x - x) * 100.f;
        if (d < best && d < reach) {
            best = d;
            found = en;
        }
    }
    return found;
}

bool unit_hero::canReach(const unit_enemy& en) const {
    if (isDead || !object()->activeInHierarchy()) return false;
    if (!attack.isPositive() && !isSummonWeapon(weaponInSlot(heroWeaponIndex))) return false;
    const float d = std::fabs(en.transform().localPosition().x - transform().localPosition().x) * 100.f;
    return d < static_cast<float>(getRange());
}

void unit_hero::attackNearest() {
    if (isCursed) return;
    const int w = weaponInSlot(heroWeaponIndex);
    // The two summon weapons have no attack of their own and fire all the same.
    if (!attack.isPositive() && !isSummonWeapon(w)) return;
    unit_enemy* target = chooseTarget();
    if (!target) return;
    engine* e = controller();
    attackCooldown = static_cast<int>(getAttackInterval() * 60.f);

    if (isSummonWeapon(w)) {
        target->targetHero = nullptr;
        const rt::Vec3 at = target->transform().localPosition();
        if (w == weapon_2_skeletonStaff)
            e->spawnSummon(std::string(strings::lookSkeleton), this, at.x - 0.3f, at.y);
        else
            e->spawnSummon(std::string(strings::lookShield), this, -0.51f, at.y);
        target->warnShot = true;
        showFiringFrame();
        return;
    }

    if (w == weapon_3_hellfireBow) {
        for (int i = 0; i < 10; ++i)
            if (unit_bullet* b = e->getPooledBullet()) b->launchHellfireArrow(this);
    } else {
        unit_bullet::BulletTypeEnum kind = unit_bullet::bullet_normal;
        switch (w) {
            case weapon_2_batStaff: kind = unit_bullet::bullet_bat; break;
            case weapon_2_jackOLantern: kind = unit_bullet::bullet_pumpkin; break;
            case weapon_3_shuriken: kind = unit_bullet::bullet_shuriken; break;
            case weapon_3_thiefDagger: kind = unit_bullet::bullet_thiefDagger; break;
            case weapon_4_magicGun: kind = unit_bullet::bullet_magicGun; break;
            case weapon_4_iceStaff: kind = unit_bullet::bullet_mageIce; break;
            default: break;
        }
        if (unit_bullet* b = e->getPooledBullet()) {
            b->launch(this, target, kind);
            if (kind == unit_bullet::bullet_magicGun) b->rollMagicGunEffect();
        }
    }

    if (abilityShuriken && --countAbilityShuriken <= 0) {
        attackCooldown = 120;
        countAbilityShuriken = 6;
    }
    if (w == weapon_2_Machete && !target->isBoss) target->_knockbackState = 1;
    if (nama == strings::heroNameClaire && images == strings::costumeC4) {
        speed_shinobi_countup = 0;
        if (speed_shinobi_boost < 30) speed_shinobi_boost = std::fmin(30.f, speed_shinobi_boost + 1);
        refreshIntervalText();
    }
    target->warnShot = true;
    showFiringFrame();
}

void unit_hero::showFiringFrame() {
    if (isWall) return;
    const int r = rt::Random::range(0, 99);
    setWeaponSprite(r < 50 ? strings::weaponFireSuffix1 : strings::weaponFireSuffix2);
    _imageWeaponState = 2;
    firingFrames = 14;
}
