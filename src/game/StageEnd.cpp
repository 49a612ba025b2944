// The end of a stage: clear, defeat and the rebirth sequence, the emptying of the field and
// the end of a challenge's scenery.
#include "game/engine.h"

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Loot.h"

namespace {

Qwerty& save() { return *Qwerty::getCurrent(); }

// The unlocked heroes of the five fixed slots (the Wall, Ted, Claire, Smith, Leon).
template <class F>
void forEachUnlockedHero(F f) {
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i) {
        unit_hero* h = save().userHeroes[i].get();
        if (h && h->isUnlocked) f(*h);
    }
}

void tint(const rt::Ref<rt::Object>& o, rt::Color c) {
    if (!o) return;
    if (auto* r = o->getComponent<rt::SpriteRenderer>()) r->color = c;
}

}  // namespace

// ---- stage clear ----------------------------------------------------------------------------

void engine::onStageCleared() {
    // A defeat under way owns the end of this stage.
    if (defeatState != 0) return;
    stageClearDone = true;
    Qwerty& q = save();
    const bool normalPlay = _gameChallengeActive.empty();
    if (normalPlay) {
        runStageFiveScript();
        addQuestProgress(quest_advance_stages);
        if (q.userStage > q.getEvent(Qwerty::event_achievement_highest_stage))
            q.incrementEvent(Qwerty::event_achievement_highest_stage);
    }
    switch (q.userStage) {
        case 1: startTutorial(Qwerty::event_tutorial_levelup); break;
        case 10: startTutorial(Qwerty::event_tutorial_guardian); break;
        case 11: startTutorial(Qwerty::event_tutorial_crafting); break;
        case 45: startTutorial(Qwerty::event_tutorial_challenge); break;
        default: break;
    }
    if (isBossStage) moveBossBar(false, false);
    takeEnemiesOffField(1.0f);
    forEachUnlockedHero([](unit_hero& h) {
        if (h.isDead) {
            h.revive();
        } else {
            big_int_tamsu heal = h.getMaxHp();
            heal.storedInt = -heal.storedInt;
            h.takeDamage(heal, nullptr);
        }
        h.placeSprite();
        h.setCursed(false);
    });
    q.saveStage();
    q.saveEnemyHp();
    if (q.userStage == q.limit_stage_second_weapon || q.userStage == q.limit_stage_third_weapon ||
        q.userStage == q.limit_stage_fourth_weapon)
        addCraftingBadge();
    if (!normalPlay && _gameChallengeStage >= _gameChallengeMaxStage) {
        endChallengeVisuals();
        showGoButton();
        addQuestProgress(quest_finish_challenge);
        q.incrementEvent(Qwerty::event_achievement_challenge_finished_count);
        return;
    }
    if (q.opt_autoAdvance) startNextStage();
    else showGoButton();
}

// ---- defeat -----------------------------------------------------------------------------------

void engine::checkShootersDown() {
    if (defeatState != 0) return;
    // A stage already cleared cannot be lost any more; the next stage's start (which puts
    // enemies on the field again) lifts the block.
    if (stageClearDone) {
        if (enemiesLeft <= 0) return;
        stageClearDone = false;
    }
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i) {
        unit_hero* h = save().userHeroes[i].get();
        if (h && h->isUnlocked && !h->isDead && !h->isWall) return;
    }
    defeatState = 1;
    defeatWait = 30;
}

rt::Object* engine::createStageFade(std::string_view spriteKey, float depth, rt::Color colour) {
    rt::Object* fade =
        createSprite(std::string(spriteKey), std::string(strings::loot::fadeObjectName), 160, 152, depth, canvas_popup.get());
    // At twice its sprite's size the fade covers the whole screen, bars and tabs included,
    // from its place in the upper half.
    fade->transform().setLocalScale({2, 2, 1});
    if (auto* r = fade->getComponent<rt::SpriteRenderer>()) {
        r->color = colour;
        r->sortingLayer = std::string(strings::loot::fadeSortingLayer);
    }
    return fade;
}

// The stage is lost at full fade: back one or two stages (or out of the challenge), the
// heroes up again and the field empty.
void engine::loseStage() {
    if (_gameChallengeActive.empty()) {
        stepStage(false);
        if (save().userStage % 10 != 0) stepStage(false);
    } else {
        endChallengeVisuals();
    }
    forEachUnlockedHero([](unit_hero& h) {
        h.revive();
        h.placeSprite();
    });
    clearEnemies();
    showGoButton();
}

void engine::tickDefeat() {
    switch (defeatState) {
        case 1:
            defeatWait -= 1;
            if (defeatWait <= 0) defeatState = 2;
            break;
        case 2:
            defeatFade = createStageFade(strings::fadeDefeat, 16, {1, 1, 1, 0});
            defeatFadeAlpha = 0;
            defeatState = 3;
            break;
        case 3:
            defeatFadeAlpha += 0.005f;
            tint(defeatFade, {1, 1, 1, defeatFadeAlpha});
            if (defeatFadeAlpha >= 1) {
                loseStage();
                defeatState = 4;
                defeatWait = 20;
            }
            break;
        case 4:
            defeatWait -= 1;
            if (defeatWait <= 0) defeatState = 5;
            break;
        case 5:
            defeatFadeAlpha -= 0.01f;
            tint(defeatFade, {1, 1, 1, defeatFadeAlpha});
            if (defeatFadeAlpha <= 0) {
                defeatState = 0;
                if (defeatFade) object()->scene().destroy(defeatFade.get(), 1.0f);
                isPaused = false;
                refreshHud();
                if (!startTutorial(Qwerty::event_tutorial_gameOver)) startTutorial(Qwerty::event_tutorial_gameOver_2);
            }
            break;
        default:
            break;
    }
}

// A rebirth ends a defeat under way: its fade goes, nothing is retreated from the new run,
// and the heroes stand up again.
void engine::cancelDefeat() {
    if (defeatState == 0) return;
    defeatState = 0;
    defeatWait = 0;
    defeatFadeAlpha = 0;
    if (defeatFade) object()->scene().destroy(defeatFade.get());
    defeatFade = nullptr;
    forEachUnlockedHero([](unit_hero& h) {
        h.revive();
        h.placeSprite();
    });
}

// ---- rebirth ----------------------------------------------------------------------------------

bool engine::startRebirthSequence() {
    if (rebirthState != 0) {
        rt::Log::debug(strings::loot::logRebirthRunning);
        return false;
    }
    rebirthState = 1;
    rebirthWait = 30;
    return true;
}

void engine::tickRebirth() {
    constexpr float r = 1, g = 0.85f, b = 0;
    switch (rebirthState) {
        case 1:
            rebirthWait -= 1;
            if (rebirthWait <= 0) rebirthState = 2;
            break;
        case 2:
            rebirthFade = createStageFade(strings::fadeRebirth, -5, {r, g, b, 0});
            rebirthFadeAlpha = 0;
            rebirthState = 3;
            break;
        case 3:
            rebirthFadeAlpha += 0.005f;
            tint(rebirthFade, {r, g, b, rebirthFadeAlpha});
            if (rebirthFadeAlpha >= 1) {
                cancelDefeat();
                performRebirth();
                if (enemiesLeft > 0) clearEnemies();
                showGoButton();
                rebirthState = 4;
                rebirthWait = 40;
            }
            break;
        case 4:
            rebirthWait -= 1;
            if (rebirthWait <= 0) rebirthState = 5;
            break;
        case 5:
            rebirthFadeAlpha -= 0.01f;
            tint(rebirthFade, {r, g, b, rebirthFadeAlpha});
            if (rebirthFadeAlpha <= 0) {
                rebirthState = 0;
                if (rebirthFade) object()->scene().destroy(rebirthFade.get(), 1.0f);
                refreshHud();
            }
            break;
        default:
            break;
    }
}

// ---- the field and the challenge's scenery ------------------------------------------------------

void engine::clearEnemies() {
    enemiesLeft = 0;
    // Off the field at once: a cleared enemy neither acts nor counts in its last 0.2 s.
    takeEnemiesOffField(0.2f);
    spawnQueue.fill(0);
    if (isBossStage) moveBossBar(false, true);
    // The label would otherwise go on showing the enemies of the emptied field.
    refreshEnemiesLeftLabel();
}

void engine::endChallengeVisuals() {
    if (_gameChallengeActive.empty()) return;
    _gameChallengeActive.clear();
    for (rt::Ref<rt::Object>* scenery : {&_gameChallenge_bg, &_gameChallenge_floor}) {
        rt::Object* o = scenery->get();
        if (!o) continue;
        auto* tb = o->getComponent<TouchButton>();
        if (!tb) tb = o->addComponent<TouchButton>();
        tb->destroyThis = true;
        tb->fadeTo(0, 1.5f, 5);
    }
    refreshHud();
}
