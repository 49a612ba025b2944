// Cards in play: using a card, the timed effects and their countdowns, the overlays over the
// field and the auras on the heroes, giving a card, and the summoned units of cards and
// weapons.
#include <fmt/format.h>

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "battle/unit_summon.h"
#include "data/Card.h"
#include "data/GlobalConfig.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/GameData.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Cards.h"
#include "strings/Data.h"

namespace cs = strings::cards;
using namespace engine_util;

std::string strings::cards::logCardUsed(int slot, int kind, int countLeft) {
    return fmt::format("card used: slot {0}, kind {1}, {2} left", slot, kind, countLeft);
}
std::string strings::cards::logCandyRoll(int roll) { return fmt::format("candy roll {0}", roll); }

namespace {

// getCurrent builds the save state on first use, so the result is dereferenced without a null
// test.
Qwerty& save() { return *Qwerty::getCurrent(); }

// The heroes of slots 0-4 that are unlocked (objects that still exist).
template <class F>
void forUnlockedHeroes(F&& f) {
    // Stops at slot 4 although the list can go on: spawnSummon puts summoned units into empty
    // entries of the same list, and entries past slot 4 get no aura, revival or free level-up from
    // here.
    for (int slot = 0; slot < 5; ++slot) {
        unit_hero* h = save().userHeroes[slot].get();
        if (h && h->isUnlocked) f(*h);
    }
}

// Empties the target of each listed enemy, so that a choice made before the field changed does not
// stand. It runs when the freezing aura starts and ends, when the wall becomes invulnerable and
// when summons arrive.
void dropEnemyTargets(engine& e) {
    for (unit_enemy* en : e.arrayActiveEnemy)
        if (en) en->targetHero = {};
}

// One row ties a card kind to its countdown field and its aura. The pointer to member lets useCard
// start and tickCardEffects count down the cards of the table with the same code.
struct TimedCard {
    Qwerty::Cards kind;
    int engine::*countdown;
    const cs::HeroEffect* effect;  // null: an overlay card
    rt::Vec3 local;
};
// A new row is enough to have a card started, counted down and ended. useCard and tickCardEffects
// dereference the effect without a test, so each row here needs one, and its name must differ from
// the others because removal goes by name.
constexpr TimedCard kHeroEffectCards[] = {
    {Qwerty::cards_inspire, &engine::inspire_countdown, &cs::effectInspire, {0, -0.11f, 15}},
    {Qwerty::cards_eagleEye, &engine::eagleEye_countdown, &cs::effectEagleEye, {-0.006f, -0.065f, 16}},
    {Qwerty::cards_bearClaw, &engine::bearClaw_countdown, &cs::effectBearClaw, {-0.006f, -0.065f, 20}},
    {Qwerty::cards_batWing, &engine::batWing_countdown, &cs::effectBatWing, {-0.006f, -0.065f, 18}},
    {Qwerty::cards_gorillaHand, &engine::gorillaHand_countdown, &cs::effectGorillaHand, {0.002f, -0.028f, 18}},
    {Qwerty::cards_lionFace, &engine::lionFace_countdown, &cs::effectLionFace, {0.002f, -0.028f, -1}},
    {Qwerty::cards_cheetahLeg, &engine::cheetahLeg_countdown, &cs::effectCheetahLeg, {0.044f, -0.195f, 5}},
};

// Null means the kind has no row, which sends useCard to its switch.
const TimedCard* heroEffectCard(int kind) {
    for (const auto& c : kHeroEffectCards)
        if (c.kind == kind) return &c;
    return nullptr;
}

}  // namespace

// Selects the current hero again by icon name, so that the panel is rebuilt with values a card has
// just changed. Without a selection nothing happens.
void engine::refreshSelectedHeroPanel() {
    if (selectedHero) selectHero(gamedata::heroIconName(selectedHero));
}

// The caller keeps the returned object in its own field, since endCardOverlay needs that reference
// to fade it out. The result is null when the sprite cannot be made.
rt::Object* engine::createCardOverlay(std::string_view spriteKey, std::string_view name, float depth,
                                      float fadeSeconds) {
    rt::Object* o = createSprite(std::string(spriteKey), std::string(name), 160, 152, depth, canvas_world.get());
    if (!o) return nullptr;
    // Starts fully transparent, so that the fade below has something to bring up to full opacity.
    if (auto* r = o->getComponent<rt::SpriteRenderer>()) {
        r->color = {1, 1, 1, 0};
        r->sortingLayer = std::string(cs::overlayLayer);
    }
    if (auto* tb = o->getComponent<TouchButton>()) tb->fadeTo(1, fadeSeconds, 0);
    return o;
}

// Refuses or plays the card first, and only then spends it. An early return leaves the count, the
// quest progress and the saved cards as they were, while clearing usedUp skips the same steps
// after the switch.
void engine::useCard(int slot) {
    // 1
    if (isBlockingWindowOpen()) return;
    Qwerty& q = save();
    // Nothing to play: a slot outside the list, an empty slot or a slot with no card left.
    if (slot < 0 || slot >= Qwerty::cardSlots) return;
    int kind = q.userCardList[slot];
    if (kind == Qwerty::cards_none || q.userCardNumber[slot] <= 0) return;

    // 2
    bool usedUp = true;
    if (const TimedCard* c = heroEffectCard(kind)) {
        // A running effect refuses a second card of its kind: the time is not extended, the card
        // is kept, and no second aura is stacked under the same name.
        if (this->*c->countdown >= 1) {
            showMessage(std::string(cs::stillRunning));
            return;
        }
        // Counted in calls of tickCardEffects, not in seconds. It is set before the panel is
        // refreshed, so the panel is rebuilt with the effect already running.
        this->*c->countdown = 1800;
        refreshSelectedHeroPanel();
        attachCardEffect(c->effect->templatePath, c->effect->name, c->local.x, c->local.y, c->local.z);
    } else {
        switch (kind) {
            case Qwerty::cards_midasTouch:
                if (midasTouch_countdown >= 1) {
                    showMessage(std::string(cs::stillRunning));
                    return;
                }
                midasTouch_countdown = 1800;
                midasTouchEffect = createCardOverlay(strings::overlayMidas, cs::midasOverlayName, 1, 1);
                break;
            case Qwerty::cards_freezingAura:
                if (freezingAura_countdown >= 1) {
                    showMessage(std::string(cs::stillRunning));
                    return;
                }
                freezingAura_countdown = 1800;
                freezingAuraEffect = createCardOverlay(strings::overlayFreezing, cs::freezingOverlayName, 2, 0.5f);
                if (q.opt_particle) {
                    rt::Object* p = object()->scene().instantiate(cs::freezingParticleTemplate, canvas_world.get());
                    if (p) {
                        p->setName(std::string(cs::freezingParticleName));
                        p->transform().setLocalScale({1, 1, 1});
                        p->transform().setLocalPosition({0, 2.98f, 15});
                    }
                    // Kept apart from the overlay because the two end differently: the overlay
                    // fades out, while the particles are stopped and destroyed after a delay.
                    freezingAuraParticles = p;
                }
                dropEnemyTargets(*this);
                break;
            case Qwerty::cards_invulnerable: {
                if (invulnerable_countdown >= 1) {
                    showMessage(std::string(cs::stillRunning));
                    return;
                }
                invulnerable_countdown = 600;
                unit_hero* wall = q.findHero(strings::heroNameWall);
                // Stays at the origin when there is no wall, so the overlay still gets a position.
                rt::Vec3 at{0, 0, 0};
                if (wall) at = wall->object()->transform().localPosition();
                // There is no isDead test, so a standing wall goes through revive as well as a
                // fallen one.
                if (wall) {
                    wall->revive();
                    wall->_immuneCountdown = 0;
                }
                invulnerableEffect =
                    createCardOverlay(strings::overlayInvulnerable, cs::invulnerableOverlayName, 0, 0.5f);
                // Replaces the position createCardOverlay gave, so that the overlay sits on the
                // wall, one unit of depth away from it.
                if (auto* o = invulnerableEffect.get()) o->transform().setLocalPosition({at.x, at.y, at.z - 1});
                dropEnemyTargets(*this);
                break;
            }
            case Qwerty::cards_phoenixFeather: {
                int revived = 0;
                forUnlockedHeroes([&](unit_hero& h) {
                    if (h.isWall || !h.isDead) return;
                    h.revive();
                    ++revived;
                    // The revival is counted before this test, so the card is spent even when
                    // particles are switched off.
                    if (!q.opt_particle) return;
                    // Runs once per revived hero over all unlocked heroes but the wall, so the
                    // particles multiply: two revived among four such heroes make eight.
                    forUnlockedHeroes([&](unit_hero& shooter) {
                        if (shooter.isWall) return;
                        rt::Object* p = object()->scene().instantiate(cs::reviveParticleTemplate, shooter.object());
                        if (!p) return;
                        p->transform().setLocalScale({1, 1, 1});
                        p->transform().setLocalPosition({0, -0.173f, -1});
                        object()->scene().destroy(p, 4);
                    });
                });
                // With nobody to revive the player gets a message and keeps the card.
                if (revived == 0) {
                    showMessage(std::string(cs::noFallenHero));
                    usedUp = false;
                }
                break;
            }
            case Qwerty::cards_teleporter:
                for (unit_enemy* en : arrayActiveEnemy)
                    if (en && !en->isDead) en->_teleportState = 1;
                break;
            case Qwerty::cards_chargeForward:
                // Takes no gold, unlike gamedata::payLevelUp, and includes the wall, which the
                // phoenix card and the auras leave out.
                forUnlockedHeroes([&](unit_hero& h) {
                    h.levelUp();
                    refreshSelectedHeroPanel();
                });
                break;
            case Qwerty::cards_lottery: {
                int got = randomCardKind();
                // The played card is still in its slot at this point. The spend after the switch
                // subtracts from the live count, so a card added to that same slot is not lost.
                q.addCard(static_cast<Qwerty::Cards>(got));
                const Card* card = globalConfig ? globalConfig->findCard(got) : nullptr;
                if (card) showNotice(cs::obtainedPrefix, card->name, card->imagePath);
                break;
            }
            case Qwerty::cards_jackpot: {
                // The cards won are lottery cards, to be played one by one later. A roll of 80,
                // for example, gives 4 of them.
                int n = jackpotCardCount(rt::Random::range(0, 101));
                for (int i = 0; i < n; ++i) q.addCard(Qwerty::cards_lottery);
                const Card* jackpot = globalConfig ? globalConfig->findCard(Qwerty::cards_jackpot) : nullptr;
                if (jackpot)
                    showNotice(std::string(cs::obtainedPrefix) + std::to_string(n) + std::string(cs::jackpotLink) +
                                   jackpot->name,
                               jackpot->imagePath);
                break;
            }
            case Qwerty::cards_candy: {
                int roll = rt::Random::range(0, 99);
                rt::Log::debug(cs::logCandyRoll(roll));
                unit_hero* leon = q.findHero(strings::heroNameLeon);
                unit_hero* claire = q.findHero(strings::heroNameClaire);
                unit_hero* chosen = nullptr;
                // A locked hero passes the roll on down the chain. A roll of 10 goes to Leon, else
                // to Claire as 10 is also within 49, else to Ted as it is below 75. From 75 up it
                // is the wall.
                if (roll <= 24 && leon && leon->isUnlocked) chosen = leon;
                else if (roll <= 49 && claire && claire->isUnlocked) chosen = claire;
                else chosen = q.findHero(roll < 75 ? strings::heroNameTed : strings::heroNameWall);
                if (chosen) chosen->levelUp();
                refreshSelectedHeroPanel();
                break;
            }
            case Qwerty::cards_summonSkeleton: {
                unit_hero* ted = q.findHero(strings::heroNameTed);
                for (int i = 0; i < 5; ++i) spawnSummon(std::string(cs::summonSkeleton), ted, 0, 0);
                dropEnemyTargets(*this);
                break;
            }
            case Qwerty::cards_summonShield: {
                unit_hero* ted = q.findHero(strings::heroNameTed);
                // The shields stand in a column at x -0.51, 0.25 apart, with y going from 1.805
                // down to 0.805.
                for (int i = 0; i < 5; ++i)
                    spawnSummon(std::string(cs::summonShield), ted, -0.51f, 1.805f - 0.25f * static_cast<float>(i));
                dropEnemyTargets(*this);
                break;
            }
            // A gem does nothing when played here and stays in the list.
            case Qwerty::cards_gem:
                usedUp = false;
                break;
            default:  // the fly card and anything else: nothing, but the card is spent
                break;
        }
    }
    if (!usedUp) return;

    // 3: spend it; an emptied slot closes the gap so the list stays contiguous.
    q.userCardNumber[slot] -= 1;
    // Logged before the gap is closed, while the slot still belongs to the played card.
    rt::Log::debug(cs::logCardUsed(slot, kind, q.userCardNumber[slot]));
    addQuestProgress(quest_use_cards, 1);
    q.incrementEvent(Qwerty::event_achievement_cards_used_count);
    if (q.userCardNumber[slot] <= 0) {
        q.userCardNumber[slot] = 0;
        q.userCardList[slot] = Qwerty::cards_none;
        // One forward pass is enough because there is a single gap, which each move pushes one
        // slot to the right. With slots 0 to 3 filled and slot 1 emptied, card 2 moves to 1, card
        // 3 to 2, and slot 3 ends up empty.
        for (int i = 0; i + 1 < Qwerty::cardSlots; ++i) {
            if (q.userCardList[i] == Qwerty::cards_none && q.userCardList[i + 1] != Qwerty::cards_none) {
                q.userCardList[i] = q.userCardList[i + 1];
                q.userCardNumber[i] = q.userCardNumber[i + 1];
                q.userCardList[i + 1] = Qwerty::cards_none;
                q.userCardNumber[i + 1] = 0;
            }
        }
    }
    // 4
    q.saveCards();
    refreshCardList();
    playThrough(toggleCard, strings::clipCardUse);
}

void engine::attachCardEffect(std::string_view templatePath, std::string_view effectName, float x, float y,
                              float z) {
    // Only the auras depend on the option; the countdown runs without them.
    if (!Qwerty::getCurrent()->opt_particle) return;
    forUnlockedHeroes([&](unit_hero& h) {
        if (h.isWall) return;
        rt::Object* fx = rt::scene().instantiate(templatePath, h.object());
        if (!fx) return;
        fx->setName(std::string(effectName));
        fx->transform().setLocalScale({1, 1, 1});
        fx->transform().setLocalPosition({x, y, z});
    });
}

// Does not ask for the particle option, so auras attached before it was switched off are still
// removed. Heroes without the aura are skipped.
void engine::removeCardEffect(std::string_view effectName) {
    forUnlockedHeroes([&](unit_hero& h) {
        rt::Object* fx = h.object()->findChild(effectName);
        if (!fx || fx->isBeingDestroyed()) return;
        if (auto* ps = fx->getComponent<rt::ParticleSystem>()) ps->stop();
        // Renamed so a later use of the same card attaches a new aura and this one is not found again.
        fx->setName(std::string(effectName) + "_ending");
        rt::scene().destroy(fx, 5);
    });
}

// Takes the engine's field by reference and clears it at once, so the field is free for the next
// overlay while the old one is still fading.
void engine::endCardOverlay(rt::Ref<rt::Object>& overlay) {
    if (auto* o = overlay.get()) {
        if (auto* tb = o->getComponent<TouchButton>()) {
            tb->destroyThis = true;
            tb->fadeTo(0, 1, 0);
        } else {
            o->scene().destroy(o);
        }
    }
    overlay = {};
}

// Each call takes one step off the running countdowns and ends the effects that reach zero.
void engine::tickCardEffects() {
    auto tick = [](int& c) {
        // True only on the step from 1 to 0, so the ending runs once per use: a countdown of 1800
        // reports on its 1800th call and then rests at 0.
        if (c <= 0) return false;
        return --c == 0;
    };
    if (tick(midasTouch_countdown)) endCardOverlay(midasTouchEffect);
    for (const TimedCard& c : kHeroEffectCards) {
        if (tick(this->*c.countdown)) {
            refreshSelectedHeroPanel();
            removeCardEffect(c.effect->name);
        }
    }
    if (tick(freezingAura_countdown)) {
        endCardOverlay(freezingAuraEffect);
        if (auto* p = freezingAuraParticles.get()) {
            if (auto* ps = p->getComponent<rt::ParticleSystem>()) ps->stop();
            p->scene().destroy(p, 5);
        }
        freezingAuraParticles = {};
        // Targets are dropped at the end of the aura too, not just at its start.
        dropEnemyTargets(*this);
    }
    if (tick(invulnerable_countdown)) endCardOverlay(invulnerableEffect);
}

// Each bound belongs to the lower prize: 50 gives 2, 51 gives 3, 89 gives 6, 95 gives 7, and
// anything above 98 gives 10. The result is never below 2.
int engine::jackpotCardCount(int roll) {
    return roll <= 50 ? 2 : roll <= 75 ? 3 : roll <= 88 ? 4 : roll <= 94 ? 6 : roll <= 98 ? 7 : 10;
}

// A card kind for a card drop or a lottery: inspire to lottery (1 to 14).
int engine::randomCardKind() { return rt::Random::range(Qwerty::cards_inspire, Qwerty::cards_lottery); }

unit_summon* engine::spawnSummon(const std::string& summonName, unit_hero* owner, float x, float y) {
    rt::Object* o = rt::scene().createObject(summonName);
    if (canvas_world) o->transform().setParent(&canvas_world->transform(), false);
    o->transform().setLocalScale({1, 1, 1});
    auto* s = o->addComponent<unit_summon>();
    s->initSummon(summonName, owner, x, y);
    auto& heroes = save().userHeroes;
    // Takes the first empty entry and stops, so the unit is listed once. When no entry is empty,
    // the summon is still returned but is not in the list.
    for (size_t i = 0; i < heroes.size(); ++i) {
        if (!heroes[i]) {
            heroes[i] = s;
            break;
        }
    }
    return s;
}

// For cards that come from outside the card list. The lottery and jackpot cases call addCard
// directly instead, because useCard refreshes the list itself at its end.
void engine::giveCard(int kind) {
    Qwerty& q = save();
    q.addCard(static_cast<Qwerty::Cards>(kind));
    refreshCardList();
    const Card* card = globalConfig ? globalConfig->findCard(kind) : nullptr;
    // A kind without a table entry has already been added by now; only its notice is replaced by a
    // log line.
    if (card) showNotice(cs::obtainedPrefix, card->name, card->imagePath);
    else rt::Log::errorf("card kind {} is not in the card table", kind);
    addCardBadge();
}
