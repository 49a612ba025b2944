// Hits and heals of every unit, death, damage numbers and the loot of dying enemies.
#include "battle/unit.h"

#include <algorithm>
#include <cmath>

#include "battle/DropItem.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Loot.h"
#include "strings/Ui.h"

namespace {

const big_int_tamsu& zeroAmount() {
    static const big_int_tamsu z = big_int_tamsu::fromText(strings::zeroAmount);
    return z;
}
const big_int_tamsu& oneAmount() {
    static const big_int_tamsu one = big_int_tamsu::fromText(strings::oneAmount);
    return one;
}

// Colours of the floating numbers.
constexpr rt::Color healColour{0.26f, 0.81f, 0, 1};
constexpr rt::Color parryColour{0.3f, 0.3f, 0.3f, 1};
constexpr rt::Color enemyColour{0.23f, 0.57f, 0.6f, 1};
constexpr rt::Color heroColour{0.6f, 0.23f, 0.23f, 1};
constexpr rt::Color criticalColour{1, 1, 0, 1};
constexpr rt::Color splashColour{0.15f, 0.37f, 0.39f, 1};
constexpr rt::Color hitTint{1, 0.45f, 0.45f, 1};

// The shield's overlay stays where it broke, grows and fades away.
void breakShield(unit& u) {
    rt::SpriteRenderer* overlay = u.overlaySprite;
    u.overlaySprite = nullptr;
    if (!overlay) return;
    rt::Object* o = overlay->object();
    if (!o || o->isBeingDestroyed()) return;
    auto* tb = o->getComponent<TouchButton>();
    if (!tb) tb = o->addComponent<TouchButton>();
    if (engine* e = engine::getInstance(); e && e->canvas_world) o->transform().setParent(&e->canvas_world->transform(), true);
    tb->destroyThis = true;
    tb->fadeTo(0, 0.7f, 0);
    tb->scaleTo(2, 0.7f, 0);
}

// One floating number: rises a little and fades, then goes back to its pool.
void showDamageNumber(unit& u, const big_int_tamsu& amount, unit* attacker, bool dodged, bool shieldBlocked) {
    engine* e = engine::getInstance();
    if (!e) return;
    rt::Object* n = e->acquireDamageNumber();
    if (!n) return;
    rt::Vec3 at = u.transform().localPosition();
    float y = (u.isWall && attacker) ? attacker->transform().localPosition().y : at.y;
    n->transform().setLocalPosition({at.x, y + 0.19f, 5});
    rt::Object* textObject = n->findChild(strings::ui::damageNumberText);
    rt::TextLabel* label = textObject ? textObject->getComponent<rt::TextLabel>() : nullptr;

    // Written into the label's own string, which keeps its room from show to show.
    if (label) {
        std::string& text = label->text;
        if (dodged) {
            text.assign(strings::loot::dodgeText);
        } else if (shieldBlocked) {
            text.assign(strings::loot::shieldBlockText);
        } else if (amount.isNegative()) {
            big_int_tamsu healed(-amount.storedInt);
            text.assign(strings::loot::healPrefix);
            text.append(healed.displayText().view());
        } else {
            text.assign(amount.displayText().view());
        }
    }

    rt::Color c = amount.isNegative() ? healColour
                  : u.abilityParry > 0 ? parryColour
                  : u.isEnemy          ? enemyColour
                                       : heroColour;
    auto* plate = n->getComponent<rt::SpriteRenderer>();
    if (plate) plate->color = c;
    // World text has no outline of its own: the text itself carries the outline's colour.
    if (label) label->color = c;

    auto* tb = n->getComponent<TouchButton>();
    if (!tb) tb = n->addComponent<TouchButton>();
    tb->destroyThis = false;
    tb->disableThis = true;
    tb->ignoreOtherProcess = true;
    rt::Vec3 world = n->transform().position();
    tb->glideTo(world.x, world.y + 0.2f, 1, 0);
    tb->fadeTo(0, 0.5f, 30);
    if (textObject) {
        auto* ttb = textObject->getComponent<TouchButton>();
        if (!ttb) ttb = textObject->addComponent<TouchButton>();
        ttb->disableThis = true;
        ttb->fadeTo(0, 0.5f, 30);
    }

    if (u.takeCriticalDamage) {
        u.takeCriticalDamage = false;
        n->transform().setLocalScale({1, 0.5f, 1});
        if (label) label->color = criticalColour;
        if (plate) plate->color = criticalColour;
        tb->scaleToXY(1.2f, 0.6f, 1, 0);
    } else if (u.takeAoeDamage) {
        u.takeAoeDamage = false;
        n->transform().setLocalScale({0.75f, 0.35f, 1});
        if (plate) plate->color = splashColour;
        if (label) label->color = splashColour;
    }
}

}  // namespace

// ---- the hit rule -----------------------------------------------------------------------

void unit::takeDamage(big_int_tamsu& amount, unit* attacker) {
    engine* e = engine::getInstance();
    Qwerty* q = Qwerty::getCurrent();
    bool dodged = false;
    bool shieldBlocked = false;  // the shield took this hit (and spends a charge for it)

    if (amount.isPositive()) {
        if (isWall && e && e->invulnerable_countdown >= 1) amount.assign(zeroAmount());
        if (_immuneCountdown > 0) amount.assign(zeroAmount());
        onIncomingHit();
        if (shieldCharges > 0) {
            // Only a hit that still lands is the shield's to block.
            shieldBlocked = amount.isPositive();
            amount.assign(zeroAmount());
        }
        if (abilityDodge > 0 && rt::Random::range(0, 99) <= abilityDodge) {
            amount.assign(zeroAmount());
            dodged = true;
            shieldBlocked = false;  // a dodged hit never reached the shield
        }
        if (abilityParry > 0) amount.multiplyFloor(1.0f - static_cast<float>(abilityParry) / 100.0f);
        // Defence: a hit below it still costs the one amount, a blocked one too.
        big_int_tamsu def = getDefense();
        if (amount.isAtLeast(def)) amount.subtract(def);
        else amount.assign(oneAmount());
    }

    currentHP.subtract(amount);

    // Hit points never stay above the maximum after a change: a kind that enters with more
    // (a non-boss with a factor above 1) keeps the extra only until its first hit, and a hit
    // that leaves it at the maximum does not flash.
    big_int_tamsu maxHp = getMaxHp();
    if (currentHP.isAtLeast(maxHp)) {
        currentHP = maxHp;
    } else if (currentHP.isZeroOrLess()) {
        currentHP.assign(zeroAmount());
        // Death happens once: a second blow in the same frame neither loots nor counts again.
        if (!isDead) {
            isDead = true;
            if (isEnemy) {
                if (e) e->refreshBossHpBar();
                dropLoot();
            } else {
                double base = static_cast<double>(level) * 1.2 + 5.0;
                reviveCountdown = static_cast<int>(base) * 60;
                float hadez = 1.0f - 0.04f * static_cast<float>(q->getGuardianLevel(Qwerty::guardian_Hadez));
                reviveCountdown = static_cast<int>(hadez * static_cast<float>(reviveCountdown));
                if (e) e->checkShootersDown();
            }
        }
    } else if (amount.isPositive()) {
        if (auto* sr = getComponent<rt::SpriteRenderer>()) sr->color = hitTint;
        hitFlashFrames = 8;
    }

    if (e && e->selectedHero && e->selectedHero->nama == nama) e->refreshHeroHpInfo();

    // A display option never changes combat: the charge goes the same way with or without
    // numbers.
    if (shieldBlocked) {
        shieldCharges -= 1;
        if (shieldCharges == 0) breakShield(*this);
    }
    if (!q->opt_damageNumber) return;
    showDamageNumber(*this, amount, attacker, dodged, shieldBlocked);
}

// ---- loot -------------------------------------------------------------------------------

void unit::dropOneItem(int dropKind) {
    engine* e = engine::getInstance();
    if (!e) return;
    if (DropItem* d = e->getPooledDrop()) d->spawn(static_cast<DropItem::DropType>(dropKind), oneAmount(), this);
}

void unit::dropMaterials() {
    Qwerty* q = Qwerty::getCurrent();
    const int s = q->userStage;
    if (s <= 10 || !canDropCard) return;
    int n = isBoss ? rt::Random::range(3, 13) : 1;
    int top = 999;
    if (rt::Random::range(0, 9999) < 100 * q->getGuardianLevel(Qwerty::guardian_Richie)) {
        n += 10;
        top = 799;
    }
    // Brackets by stage: each row's ranges end at their upper bound; beyond the last, nothing.
    struct Range {
        int upTo;
        DropItem::DropType kind;
    };
    struct Bracket {
        int below;
        std::array<Range, 4> ranges;
        int count;
    };
    using D = DropItem;
    const Bracket brackets[] = {
        {q->limit_stage_second_weapon, {{{500, D::drop_screw}, {800, D::drop_ironPiece}}}, 2},
        {q->limit_stage_third_weapon, {{{400, D::drop_screw}, {600, D::drop_ironPiece}, {800, D::drop_silverOre}}}, 3},
        {q->limit_stage_fourth_weapon, {{{300, D::drop_goldScrew}, {450, D::drop_silverOre}, {600, D::drop_goldDust}}}, 3},
        {q->limit_stage_fifth_weapon,
         {{{200, D::drop_goldScrew}, {500, D::drop_goldDust}, {620, D::drop_dragonScale}, {740, D::drop_warriorSoul}}},
         4},
        {q->limit_stage_sixth_weapon,
         {{{200, D::drop_dragonScale}, {500, D::drop_warriorSoul}, {620, D::drop_dogBone}, {740, D::drop_woodenBoard}}},
         4},
        {q->limit_stage_seventh_weapon,
         {{{200, D::drop_dogBone}, {500, D::drop_woodenBoard}, {620, D::drop_terraScrew}, {740, D::drop_terraStar}}},
         4},
    };
    for (int i = 0; i < n; ++i) {
        int x = rt::Random::range(0, top);
        for (const Bracket& b : brackets) {
            if (!(s < b.below)) continue;
            for (int r = 0; r < b.count; ++r) {
                if (x <= b.ranges[r].upTo) {
                    dropOneItem(b.ranges[r].kind);
                    break;
                }
            }
            break;
        }
    }
}

void unit::dropLoot() {
    engine* e = engine::getInstance();
    Qwerty* q = Qwerty::getCurrent();
    if (!e) return;
    const int g = q->getGuardianLevel(Qwerty::guardian_Goldia);
    if (!e->_gameChallengeActive.empty()) {
        // A challenge pays its own currency only.
        DropItem::DropType currency = DropItem::drop_pumpkin;
        float b = 0, c = 0;
        if (e->_gameChallengeActive == strings::ui::challengeKey1) currency = DropItem::drop_pumpkin, b = 1.4f, c = 20;
        else if (e->_gameChallengeActive == strings::ui::challengeKey2) currency = DropItem::drop_sengoku_coin, b = 1.2f, c = 20;
        else if (e->_gameChallengeActive == strings::ui::challengeKey3) currency = DropItem::drop_magicOrb, b = 1.2f, c = 14;
        else {
            // No currency belongs to an unknown challenge: nothing drops.
            rt::Log::error(strings::loot::logUnknownChallenge(e->_gameChallengeActive));
            return;
        }
        float f = c * std::pow(b, static_cast<float>(e->_gameChallengeStage)) * (1.0f + 0.1f * static_cast<float>(g));
        int r = rt::Random::range(0, 99);
        // The challenges have at most a dozen stages; a bound keeps a wild value harmless.
        f = std::min(f, 100000.0f);
        int count = static_cast<int>(f / 100.0f);
        if (std::fmod(f, 100.0f) >= static_cast<float>(r)) count += 1;
        if (e->midasTouch_countdown > 0) count += 1;
        for (int i = 0; i < count; ++i) dropOneItem(currency);
        return;
    }

    const int s = q->userStage;
    // The gold drop's item is taken first.
    DropItem* goldDrop = e->getPooledDrop();
    if (isBoss && canDropToken) {
        big_int_tamsu tokens = oneAmount();
        tokens.add(big_int_tamsu(static_cast<double>(s < 500 ? s / 20 : (s - 500) / 10 + 25)));
        if (DropItem* d = e->getPooledDrop()) d->spawn(DropItem::drop_token, tokens, this);
        if (rt::Random::range(0, 99) <= 50)
            if (DropItem* d = e->getPooledDrop())
                d->spawn(DropItem::drop_card, big_int_tamsu(static_cast<double>(Qwerty::cards_jackpot)), this);
    }
    if (canDropCard && s > 10) {
        int r = rt::Random::range(0, 9999);
        if (isBoss) r *= 2;
        if (r < q->cardDropChancePlus + 1) {
            q->cardDropChancePlus = 0;
            if (DropItem* d = e->getPooledDrop())
                d->spawn(DropItem::drop_card, big_int_tamsu(static_cast<double>(e->randomCardKind())), this);
            e->startTutorial(Qwerty::event_tutorial_cards);
        } else {
            q->cardDropChancePlus = static_cast<int>(static_cast<float>(q->cardDropChancePlus + 1) * 1.2f);
        }
    }
    dropMaterials();
    if (goldDrop) goldDrop->spawn(DropItem::drop_gold, drop, this);
    if (e->midasTouch_countdown >= 1)
        if (DropItem* d = e->getPooledDrop()) d->spawn(DropItem::drop_gold, drop, this);
    const int fortuna = q->getGuardianLevel(Qwerty::guardian_Fortuna);
    if (fortuna >= 1 && !isBoss && rt::Random::range(0, 9999) < 25 * fortuna)
        for (int i = 0; i < 10; ++i)
            if (DropItem* d = e->getPooledDrop()) d->spawn(DropItem::drop_gold, drop, this);
}
