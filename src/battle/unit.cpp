// Stats of a unit with the bonuses of guardians, running cards, the costume worn and the
// saved double-attack event. All factors are single-precision floats; amounts are floored.
#include "battle/unit.h"

#include <algorithm>
#include <cmath>

#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/render/SpriteRenderer.h"
#include "strings/Data.h"

// Turns a unit's stored base values into effective ones, computed afresh on every call and never
// stored back. Each getter starts from a base field and applies guardian levels, then, where they
// count, running cards, the costume and the saved event. Percentages are added into a single
// factor before multiplying, so bonuses stack by addition and not on top of each other. Card
// countdowns come from the current engine and guardian levels from the current Qwerty, so the same
// unit can give other results a frame later.
int unit::reviveImmunityFrames = 300;

namespace {

int guardian(Qwerty::Guardians kind) { return Qwerty::getCurrent()->getGuardianLevel(kind); }

// Card countdowns of the controller; all off while there is none.
struct Cards {
    // The zeros are what the getters see without a controller, and zero means not running. The
    // struct is a copy taken when it is built, so call cards() again rather than keep one across
    // frames.
    int inspire = 0, eagleEye = 0, bearClaw = 0, batWing = 0, gorillaHand = 0, lionFace = 0, cheetahLeg = 0;
    explicit Cards(const engine* e) {
        if (!e) return;
        inspire = e->inspire_countdown;
        eagleEye = e->eagleEye_countdown;
        bearClaw = e->bearClaw_countdown;
        batWing = e->batWing_countdown;
        gorillaHand = e->gorillaHand_countdown;
        lionFace = e->lionFace_countdown;
        cheetahLeg = e->cheetahLeg_countdown;
    }
};
Cards cards() { return Cards(engine::getInstance()); }

float lvl(Qwerty::Guardians kind) { return static_cast<float>(guardian(kind)); }

}  // namespace

unit::unit() : nama(strings::defaultUnitName), images(strings::defaultUnitName) {}
unit::~unit() = default;

// A costume bonus applies only to its own hero wearing it.
static bool wears(const unit& u, std::string_view hero, std::string_view look) {
    return u.nama == hero && u.images == look;
}

big_int_tamsu unit::getDefense() const {
    big_int_tamsu d = defense;
    // Only the Wall gains here; heroes, summons and enemies return the stored defense unchanged.
    if (!isEnemy && isWall) d.multiplyFloor(1.0f + 0.03f * lvl(Qwerty::guardian_Atlas));
    return d;
}

big_int_tamsu unit::getMaxHp() const {
    float f = 1.0f;
    // The enemy test comes first, so an enemy gets no guardian bonus even with isWall set.
    // Example: the Wall with Oracle at level 10 has a factor of 1.5, and a maxHP of 1001 becomes
    // 1501.
    if (isEnemy) f = 1.0f;
    else if (isWall) f = 1.0f + 0.05f * lvl(Qwerty::guardian_Oracle);
    else f = 1.0f + 0.05f * lvl(Qwerty::guardian_Cupid);
    if (wears(*this, strings::heroNameTed, strings::costumeT1) || wears(*this, strings::heroNameClaire, strings::costumeC1) ||
        wears(*this, strings::heroNameLeon, strings::costumeL1))
        f = f + 0.1f;
    // This adds ten whole multiples: with no guardian level the factor is 11, and with Cupid at
    // level 10 it is 11.5.
    if (wears(*this, strings::heroNameLeon, strings::costumeL4)) f = f + 10.0f;
    big_int_tamsu hp = maxHP;
    hp.multiplyFloor(f);
    return hp;
}

int unit::getRange() const {
    if (!engine::getInstance()) rt::Log::error(strings::logNoController("range"));
    int r = range;
    // Integer arithmetic drops the fraction before the card factor comes in. Range 150 at level 3
    // gains 450 / 100 = 4, giving 154, and a running eagleEye makes that 308.
    if (isShooter()) r = r + (r * guardian(Qwerty::guardian_Artemis)) / 100;
    float f = 1.0f;
    if (isShooter() && cards().eagleEye > 0) f = 2.0f;
    if (wears(*this, strings::heroNameTed, strings::costumeT1) || wears(*this, strings::heroNameTed, strings::costumeT2) ||
        wears(*this, strings::heroNameClaire, strings::costumeC1) ||
        wears(*this, strings::heroNameClaire, strings::costumeC2) ||
        wears(*this, strings::heroNameLeon, strings::costumeL1) || wears(*this, strings::heroNameLeon, strings::costumeL2))
        f = f + 0.1f;
    return static_cast<int>(f * static_cast<float>(r));
}

float unit::getAttackInterval() const {
    float s = speed;
    // Bonuses divide the interval, so higher levels shorten it with shrinking returns and it never
    // reaches zero. Speed 1.0 with Chrono at level 5 gives 1 / 1.1 = 0.909; cheetahLeg halves it
    // to 0.4545, which rounds to 0.45.
    if (isShooter()) s = s / (1.0f + 0.02f * lvl(Qwerty::guardian_Chrono));
    if (speed_shinobi_boost > 0) s = s / (1.0f + 0.01f * speed_shinobi_boost);
    if (isShooter() && cards().cheetahLeg >= 1) s = s * 0.5f;
    // Two decimals, a value halfway between going to the even neighbour.
    return std::nearbyint(s * 100.0f) / 100.0f;
}

big_int_tamsu unit::getShotDamage() const {
    big_int_tamsu d = attack;
    // The base interval: a shooter's attack is damage per second.
    if (speed > 0 && !isEnemy) d.multiplyFloor(speed);
    float m = 1.0f;
    if (isShooter()) {
        m = 1.0f + 0.01f * lvl(Qwerty::guardian_Ares);
        // One of the two guardians counts at a time: Amaterasu on even stages, Tsukuyomi on odd
        // ones.
        if (Qwerty::getCurrent()->userStage % 2 == 0) m = m + 0.02f * lvl(Qwerty::guardian_Amaterasu);
        else m = m + 0.02f * lvl(Qwerty::guardian_Tsukuyomi);
    }
    if (!isEnemy) {
        if (nama == strings::heroNameTed) m = m + 0.05f * lvl(Qwerty::guardian_Fortitude);
        else if (nama == strings::heroNameClaire) m = m + 0.05f * lvl(Qwerty::guardian_Justice);
        else if (nama == strings::heroNameLeon) m = m + 0.05f * lvl(Qwerty::guardian_Prudence);
    }
    if (isShooter() && cards().inspire > 0) m = m + 1.0f;
    if (wears(*this, strings::heroNameTed, strings::costumeT3)) m = m + 0.1f;
    if (wears(*this, strings::heroNameTed, strings::costumeT4)) m = m - 0.4f;
    if (wears(*this, strings::heroNameClaire, strings::costumeC3)) m = m + 0.1f;
    if (wears(*this, strings::heroNameLeon, strings::costumeL3)) m = m + 0.1f;
    // Added like the other bonuses: inspire and the event together make a factor of 1 into 3, not
    // 4.
    if (Qwerty::getCurrent()->userEvent[Qwerty::event_premium_item_double_attack] > 0) m = m + 1.0f;
    d.multiplyFloor(m);
    return d;
}

// Explosion and pierce share their costume bonuses.
static int costumeBlastBonus(const unit& u) {
    int b = 0;
    if (wears(u, strings::heroNameTed, strings::costumeT2)) b += 5;
    // The counterpart of the 0.4 this costume takes from the shot damage factor.
    if (wears(u, strings::heroNameTed, strings::costumeT4)) b += 40;
    if (wears(u, strings::heroNameClaire, strings::costumeC2)) b += 5;
    if (wears(u, strings::heroNameLeon, strings::costumeL2)) b += 5;
    return b;
}

static int chance(const unit& u, int base, Qwerty::Guardians g, int costume, int cardCountdown) {
    int v = base;
    if (u.isShooter()) v += guardian(g);
    v += costume;
    // A running card replaces the sum instead of adding to it, so it must come after the
    // additions. Without a card, base 90 plus guardian level 15 makes 105, which the cap brings to
    // 100. Enemies and the Wall get neither guardian nor card.
    if (u.isShooter() && cardCountdown > 0) v = 100;
    return std::min(v, 100);
}

int unit::getCriticalChance() const {
    return chance(*this, criticalChance, Qwerty::guardian_Bhaal, 0, cards().bearClaw);
}
int unit::getTeleportChance() const {
    return chance(*this, teleportChance, Qwerty::guardian_Travelor, 0, cards().batWing);
}
int unit::getExplosionChance() const {
    return chance(*this, explosionChance, Qwerty::guardian_Exploda, costumeBlastBonus(*this), cards().gorillaHand);
}
int unit::getPierceChance() const {
    return chance(*this, pierceChance, Qwerty::guardian_Breaker, costumeBlastBonus(*this), cards().lionFace);
}

void unit::tickHitFlash() {
    // Leaving at zero means the colour is written once, on the step from 1 to 0, and other code's
    // tint is not overwritten each frame afterwards.
    if (hitFlashFrames <= 0) return;
    hitFlashFrames -= 1;
    if (hitFlashFrames == 0)
        if (auto* sr = getComponent<rt::SpriteRenderer>()) sr->color = rt::Color(1, 1, 1, 1);
}
