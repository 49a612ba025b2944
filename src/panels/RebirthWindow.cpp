// The rebirth window and the rebirth itself.
#include "panels/RebirthWindow.h"

#include <algorithm>
#include <limits>

#include "battle/DropItem.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace prog = strings::prog;
using namespace engine_util;

namespace rebirth {

float multiplierOf(int s) {
    float m;
    if (s <= 200) m = static_cast<float>(s / 50) * 0.5f;
    else if (s <= 400) m = static_cast<float>((s - 200) / 50 + 2);
    else m = static_cast<float>((s - 400) / 50) * 1.5f + 6.f;
    return m < 1.f ? 0.f : m;
}

int rewardOf(float multiplier, int stagePoints, int levelPoints) {
    float r = multiplier * static_cast<float>(static_cast<long long>(stagePoints) + levelPoints);
    // Cut toward zero into the int range (a reward past it only comes from an edited save).
    if (!(r > -2147483648.0f)) return r != r ? 0 : std::numeric_limits<int>::min();
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

int nextStageOf(int stage) {
    long long next = static_cast<long long>(stage) / 50 * 50 + 50;
    return static_cast<int>(std::clamp<long long>(next, 100, std::numeric_limits<int>::max()));
}

}  // namespace rebirth

namespace {

Qwerty& q() { return *Qwerty::getCurrent(); }

void setText(const rt::Ref<rt::Object>& o, const std::string& text) {
    if (o)
        if (auto* t = o->getComponent<rt::UiText>()) t->text = text;
}

void launchDrop(DropItem::DropType kind, const big_int_tamsu& amount) {
    rt::Object* o = rt::scene().createObject("DropItem");
    auto* drop = o->addComponent<DropItem>();
    drop->dropType = kind;
    drop->amount.assign(amount);
    drop->spawn(kind, amount, nullptr);
}

}  // namespace

void engine::initRebirthButton() {
    if (!buttonRebirth) buttonRebirth = findAnywhere(strings::ui::buttonRebirth);
}

void engine::openRebirthPanel() {
    isRebirthPanelOpen = true;
    RebirthWindow& w = rebirthWindow;
    if (!w.rebirthPanel) {
        rt::Object* panel = object()->scene().instantiate(prog::rebirthTemplate, canvas_popup.get());
        if (!panel) {
            rt::Log::errorf("rebirth window template {} is missing", prog::rebirthTemplate);
            isRebirthPanelOpen = false;
            return;
        }
        panel->transform().setLocalScale({1, 1, 1});
        panel->transform().setLocalPosition({0, -0.2f, 10});
        w.rebirthPanel = panel;
        w.rebirthPanelMover = panel->addComponent<TouchButton>();
        if (auto* close = panel->findChild(prog::closeButton)) makeTouchButton(close);
        w.buttonRebirthConfirm = panel->findChild(prog::rebirthConfirm);
        makeTouchButton(w.buttonRebirthConfirm.get());
        w.txtRebirthStagePoints = panel->findChild(prog::rebirthStagePointsChild);
        w.txtRebirthLevelPoints = panel->findChild(prog::rebirthLevelPointsChild);
        w.txtRebirthMultiplier = panel->findChild(prog::rebirthMultiplierChild);
        w.txtRebirthReward = panel->findChild(prog::rebirthRewardChild);
        w.txtRebirthNextStage = panel->findChild(prog::rebirthNextStageChild);
        w.txtRebirthLocked = panel->findChild(prog::rebirthLockedChild);
    } else {
        w.rebirthPanel->setActive(true);
    }
    refreshRebirthPanel();
}

void engine::refreshRebirthPanel() {
    RebirthWindow& w = rebirthWindow;
    computeRebirthReward();
    setText(w.txtRebirthStagePoints, std::to_string(w.rebirthStagePoints));
    setText(w.txtRebirthLevelPoints, std::to_string(w.rebirthLevelPoints));
    setText(w.txtRebirthMultiplier, prog::multiplierText(w.rebirthMultiplier));
    setText(w.txtRebirthReward, big_int_tamsu(static_cast<double>(w.rebirthTokenReward)).toDisplayText());
    setText(w.txtRebirthNextStage, prog::rebirthNextStage(rebirth::nextStageOf(q().userStage)));
    bool open = q().userStage >= 100;
    setActive(w.txtRebirthLocked, !open);
    setActive(w.buttonRebirthConfirm, open);
}

void engine::computeRebirthReward() {
    RebirthWindow& w = rebirthWindow;
    int stage = q().userStage;
    w.rebirthStagePoints = stage / 10;
    // Summed wide: five levels near the top of the int range do not fit one int.
    long long levels = 0;
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i)
        if (unit_hero* h = q().userHeroes[i].get()) levels += h->level;
    w.rebirthLevelPoints = static_cast<int>(std::min<long long>(levels / 10, std::numeric_limits<int>::max()));
    w.rebirthMultiplier = rebirth::multiplierOf(stage);
    w.rebirthTokenReward = rebirth::rewardOf(w.rebirthMultiplier, w.rebirthStagePoints, w.rebirthLevelPoints);
}

void engine::onRebirthPanelClick(const std::string& name) {
    if (name == prog::closeButton) {
        isRebirthPanelOpen = false;
        setActive(rebirthWindow.rebirthPanel, false);
        playThrough(buttonRebirth, strings::clipClose);
    } else if (name == prog::rebirthConfirm) {
        // A rebirth already under way is not confirmed again (the sequence refuses a second
        // start too).
        if (rebirthState != 0) return;
        // The window may have been open while the stage fell: its numbers are taken again
        // and the stage tested once more.
        refreshRebirthPanel();
        if (q().userStage < 100) return;
        if (!startRebirthSequence()) return;
        isRebirthPanelOpen = false;
        setActive(rebirthWindow.rebirthPanel, false);
        // The rebirth is counted (quests, achievements) when it happens, at full fade, in the
        // same frame as its reset and its reward: a game stopped before then has neither.
        playThrough(buttonRebirth, strings::clipRebirth);
    }
}

void engine::dropRebirthTokens() {
    int& reward = rebirthWindow.rebirthTokenReward;
    big_int_tamsu pack = big_int_tamsu::fromText(prog::tokenPackNumber);
    for (int n = 10; reward > 0 && n >= 1; --n) {
        if (n < 2 || reward < 15) {
            launchDrop(DropItem::drop_token, big_int_tamsu(static_cast<double>(reward)));
            reward = 0;
        } else {
            launchDrop(DropItem::drop_token, pack);
            reward -= 15;
        }
    }
}

void engine::performRebirth() {
    Qwerty& s = q();
    s.userStage = 10 * s.getGuardianLevel(Qwerty::guardian_Freyja);
    s.userGold.setFromText(strings::zeroAmount);
    refreshHud();
    dropRebirthTokens();
    int cards = s.getGuardianLevel(Qwerty::guardian_Valkyrie);
    for (int i = 0; i < cards; ++i)
        launchDrop(DropItem::drop_card, big_int_tamsu(static_cast<double>(rt::Random::range(1, 14))));
    if (stage_bg)
        if (auto* r = stage_bg->getComponent<rt::SpriteRenderer>()) r->sprite = SceneTools::loadSprite(getStageBgPath());
    if (stage_floor)
        if (auto* r = stage_floor->getComponent<rt::SpriteRenderer>()) r->sprite = SceneTools::loadSprite(getStageFloorPath());
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i) {
        unit_hero* h = s.userHeroes[i].get();
        if (!h || !h->isUnlocked) continue;
        h->level = 1;
        h->levelup_cost.setFromText(strings::startingLevelUpCost);
        h->equipWeapon(h->heroWeaponIndex);
    }
    selectHero(std::string(strings::ui::heroIconTed));
    refreshWeaponList();
    s.userEnemyHP.setFromText(strings::newGameEnemyHp);
    addQuestProgress(quest_rebirth);
    s.incrementEvent(Qwerty::event_achievement_rebirth_count);
    // The count, the reset and the reward (the drops in flight are pending in it) in one save.
    s.saveAll();
    refreshHud();
    // The store's offers follow the new stage (the rebirth-token offer goes).
    buildStoreRows();
    // A window opened again while the screen faded shows what a rebirth pays from here on.
    if (isRebirthPanelOpen) refreshRebirthPanel();
}
