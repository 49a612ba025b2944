// The guardian tab: the owned guardians' rows with their level-ups, the summon button with
// its token cost, and the pick window that offers up to four guardians not owned yet.
#include <algorithm>

#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "panels/PanelTools.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
namespace pn = strings::panels;
using namespace engine_util;
using namespace panel_tools;

namespace {

// Must match the number of names in the `candidates` array of onGuardianPickClick, which is
// indexed up to this value.
constexpr int candidateShown = 4;
// Descriptions break into lines of this many characters to fit the rows.
constexpr size_t descriptionWidth = 34;

// Used for owned rows and for the pick card alike, so both show a level in the same form: the
// level, the separator, then the maximum.
std::string levelText(int level, int maxLevel) {
    return std::string(pn::levelPrefix) + std::to_string(level) + std::string(pn::fractionSeparator) +
           std::to_string(maxLevel);
}

// Cost and button of a row: a level-up at its price, or a dimmed button that says the
// guardian is capped.
void setRowUpgrade(engine& e, rt::Object* row, int slot) {
    Qwerty* q = Qwerty::getCurrent();
    rt::Object* button = row->findChild(pn::guardianLevelUpButton);
    auto* b = button ? button->getComponent<rt::UiButton>() : nullptr;
    auto* img = button ? button->getComponent<rt::UiImage>() : nullptr;
    // A row is set up again after each level-up. Without this the old listener would stay beside
    // the new one, and a single tap would raise the level twice.
    if (b) b->removeAllListeners();
    // The slot is used as an index without a test, so callers must pass one between 0 and
    // guardianSlots - 1. A level above the maximum counts as capped too.
    bool atMax = q->userGuardianLevel[static_cast<size_t>(slot)] >= q->getGuardianMaxLevelInSlot(slot);
    if (atMax) {
        setChildText(row, pn::childCost, {});
        // A capped row also ends up without a listener, because only the other branch adds one.
        if (b) b->interactable = false;
        if (img) img->color = {0.45f, 0.45f, 0.5f, 1};
        if (button) setChildActive(button, pn::childTokenIcon, false);
        if (button) setChildActive(button, pn::childCapped, true);
    } else {
        setChildText(row, pn::childCost, q->getGuardianUpgradeCost(slot).toDisplayText());
        if (img) img->color = {1, 1, 1, 1};
        // Token icon and capped mark are set in both branches, since the row may have been in the
        // other state before.
        if (button) setChildActive(button, pn::childTokenIcon, true);
        if (button) setChildActive(button, pn::childCapped, false);
        if (b) {
            b->interactable = true;
            // The engine is captured by reference and must outlive the row; the slot is captured
            // by value, so each button keeps its own.
            b->addListener([&e, slot] { e.levelUpGuardian(slot); });
        }
    }
}

// Fills a row that was just created. levelUpGuardian does not come through here: it rewrites the
// level, description and price and leaves name and picture alone.
void fillRow(engine& e, rt::Object* row, int slot) {
    Qwerty* q = Qwerty::getCurrent();
    setChildText(row, pn::childLevel,
                 levelText(q->userGuardianLevel[static_cast<size_t>(slot)], q->getGuardianMaxLevelInSlot(slot)));
    setChildText(row, pn::childInfo, pn::wrapText(q->getGuardianDescriptionInSlot(slot), descriptionWidth));
    setChildText(row, pn::childName, q->getGuardianNameInSlot(slot));
    setChildPicture(row, pn::childPicture, q->getGuardianIconPathInSlot(slot));
    setRowUpgrade(e, row, slot);
}

// A missing label is logged and returned as null. The rest of the panel is still built, and
// refreshSummonCost tests for the null before it writes.
rt::TextLabel* displayText(rt::Object* display) {
    rt::TextLabel* l = childLabel(display, ui::counterText);
    if (!l) rt::Log::errorf("{} {}{}", display ? display->name() : std::string("?"), pn::msgTextChildMissing, ui::counterText);
    return l;
}

}  // namespace

// Can be run again: objects are looked up or created only while their reference is empty, while
// the positions, the rows and the cost are renewed on each run.
void engine::buildGuardianPanel() {
    // 1
    if (!scrollViewGuardian) scrollViewGuardian = findAnywhere(ui::scrollViewGuardian);
    if (rt::Object* v = scrollViewGuardian.get()) SceneTools::placeAtDesignPoint(v, 160, 402, 9);
    // 2
    if (!tokenDisplay) tokenDisplay = findAnywhere(ui::tokenDisplay);
    if (rt::Object* t = tokenDisplay.get()) {
        SceneTools::placeAtDesignPoint(t, 298, 293.5f, 10);
        txtToken = displayText(t);
    }
    // 3
    if (!buttonSummonGuardian) {
        rt::Object* b = createButton(std::string(strings::spriteButtonSummon), std::string(ui::buttonSummonGuardian), 191,
                                     516, 8, canvas_menu.get());
        if (auto* r = b->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer = std::string(ui::uiLayer);
            r->sortingOrder = 9;
        }
        // 4
        rt::Object* caption = object()->scene().createObject(std::string(pn::summonCaption));
        SceneTools::attachTo(caption, b);
        // At this scale one point of text is 0.01 of the button's units, so the box of 71 by 26
        // set below covers 0.71 by 0.26 of them.
        caption->transform().setLocalScale({0.01f, 0.01f, 1});
        // Right of the sparkle at the art's left end: the caption's box is the rest of the button.
        caption->transform().setLocalPosition({0.115f, 0, -1});
        auto* l = caption->addComponent<rt::TextLabel>();
        l->anchor = rt::TextLabel::Anchor::MiddleCenter;
        l->alignment = rt::TextLabel::Align::Center;
        l->fontSize = 14;
        l->font = rt::Resources::loadFont(pn::fontEntry);
        l->color = {1, 1, 1, 0.9f};
        l->text = std::string(pn::summonCaptionText);
        l->box = {71, 26};
        l->sortingLayer = std::string(ui::uiLayer);
        // One above the button's own 9 in the same layer; otherwise the art could cover the
        // caption.
        l->sortingOrder = 10;
        // This reference is the guard of the whole block, so a later run neither creates a second
        // button nor a second caption.
        buttonSummonGuardian = b;
    }
    // 5
    if (!summonCostDisplay) summonCostDisplay = findAnywhere(ui::summonCostDisplay);
    if (rt::Object* d = summonCostDisplay.get()) {
        SceneTools::placeAtDesignPoint(d, 130, 516, 8);
        guardianWindow.txtSummonCost = displayText(d);
    }
    // 6
    refreshGuardianList();
    // Needs `txtSummonCost`, which the step above sets; with no label the call does nothing.
    refreshSummonCost();
}

void engine::refreshGuardianList() {
    rt::Object* content = scrollViewGuardian ? scrollViewGuardian->findChild(pn::scrollContent) : nullptr;
    if (!content) return;
    // The list is always rebuilt from the slots and never patched, so a new guardian appears
    // simply by calling this after it was added.
    destroyChildren(content);
    Qwerty* q = Qwerty::getCurrent();
    auto& sc = object()->scene();
    for (int slot = Qwerty::guardianSlots - 1; slot >= 0; --slot) {
        if (q->userGuardianList[static_cast<size_t>(slot)] == Qwerty::guardian_none) continue;
        rt::Object* row = sc.instantiate(pn::guardianRowTemplate, content);
        if (!row) {
            rt::Log::errorf("guardian row template {} is missing", pn::guardianRowTemplate);
            // The other slots use the same template and would fail in the same way, so the loop
            // stops after one log entry.
            return;
        }
        // levelUpGuardian finds the row again by this name. It carries the slot and not the
        // position in the list, because empty slots get no row.
        row->setName(std::string(pn::guardianRowPrefix) + std::to_string(slot));
        row->transform().setLocalScale({1, 1, 1});
        fillRow(*this, row, slot);
    }
}

void engine::refreshSummonCost() {
    if (auto* t = guardianWindow.txtSummonCost.get())
        t->text = std::string(pn::summonCostPrefix) + Qwerty::getCurrent()->guardianSummonCost.toDisplayText();
}

// Only opens the choice. The tokens are tested here but taken in onGuardianPickClick, when the
// player confirms a candidate.
void engine::summonGuardian() {
    Qwerty* q = Qwerty::getCurrent();
    GuardianWindow& w = guardianWindow;
    // 1
    if (q->userToken.isLessThan(q->guardianSummonCost)) {
        showMessage(std::string(pn::msgNotEnoughTokens));
        return;
    }
    // 2
    w.guardianCandidates.fill(Qwerty::guardian_none);
    int count = 0;
    // The bound itself is left out. At stage 99 the kinds numbered below guardian_Kleptomania can
    // be offered, from stage 100 on those below guardian_Temperance.
    const int bound = q->userStage < 100 ? Qwerty::guardian_Kleptomania : Qwerty::guardian_Temperance;
    // A level of 0 is the test for a guardian not owned. Matches are packed from index 0 without
    // gaps, which the shuffle and the shown four rely on. The array has 99 places and kinds start
    // at 1, so guardianKindCount must not exceed 100.
    for (int kind = 1; kind < Qwerty::guardianKindCount; ++kind)
        if (kind < bound && q->getGuardianLevel(static_cast<Qwerty::Guardians>(kind)) == 0)
            w.guardianCandidates[static_cast<size_t>(count++)] = kind;
    w.guardianCandidateCount = count;
    // 3
    if (count == 0) {
        showMessage(std::string(pn::msgAllGuardiansOwned));
        return;
    }
    // 4
    isGuardianPickOpen = true;
    auto& sc = object()->scene();
    if (!w.guardianPickPanel) {
        w.guardianPickPanel = sc.instantiate(pn::guardianPickTemplate, canvas_popup.get());
        if (!w.guardianPickPanel) {
            rt::Log::errorf("guardian pick template {} is missing", pn::guardianPickTemplate);
            // Without this reset levelUpGuardian and changeWeapon would stay blocked by a window
            // that never appeared.
            isGuardianPickOpen = false;
            return;
        }
        w.guardianPickPanel->transform().setLocalScale({1, 1, 1});
        w.guardianPickPanel->transform().setLocalPosition({0, 0, -1});
    }
    rt::Object* panel = w.guardianPickPanel.get();
    // 5
    for (int i = 0; i < 200; ++i) {
        // Only the first `count` places are mixed, so the empty ones behind them never move to the
        // front. The return above guarantees at least one candidate, which keeps the upper bound
        // from going below 0. Drawing the same place twice is harmless.
        int a = rt::Random::range(0, count - 1);
        int b = rt::Random::range(0, count - 1);
        std::swap(w.guardianCandidates[static_cast<size_t>(a)], w.guardianCandidates[static_cast<size_t>(b)]);
    }
    // 6
    for (int i = 0; i < candidateShown && i < count; ++i) {
        std::string key =
            Qwerty::getGuardianIconPath(static_cast<Qwerty::Guardians>(w.guardianCandidates[static_cast<size_t>(i)]));
        // The medals stand 53 design units apart, at 79.5, 132.5, 185.5 and 238.5. With two
        // candidates left only the first two places are filled. The name carries the index, by
        // which later steps find the medal.
        rt::Object* c = createButton(key, std::string(pn::guardianCandidatePrefix) + std::to_string(i),
                                     79.5f + 53.f * static_cast<float>(i), 292, 7, panel);
        if (auto* r = c->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer = std::string(ui::popupSortingLayer);
            r->sortingOrder = 6;
        }
        // The image takes the taps over the window's background; the sprite renderer draws.
        auto* img = c->addComponent<rt::UiImage>();
        img->sprite = SceneTools::loadSprite(key);
        img->size = {0.48f, 0.48f};
        img->color = {1, 1, 1, 0};
        img->sortingLayer = std::string(ui::popupSortingLayer);
        img->sortingOrder = 6;
        // Marks the candidate on show (in place of an outline).
        rt::Object* mark = createSprite(std::string(strings::spriteSelectFrame), std::string(pn::candidateMark), 0, 0, 0, c);
        mark->transform().setLocalPosition({0, 0, -1});
        mark->transform().setLocalScale({1, 1, 1});
        if (auto* r = mark->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer = std::string(ui::popupSortingLayer);
            r->sortingOrder = 7;
        }
        // Hidden until selectGuardianCandidate, called at the end of this method, switches on the
        // mark of the first candidate.
        mark->setActive(false);
        // The selection sets the medal's scale itself, to 1.3 or 1, so the button's own scaling is
        // switched off.
        if (auto* tb = c->getComponent<TouchButton>()) tb->enableScalingButton = false;
    }
    // 7
    rt::Object* card = sc.instantiate(pn::guardianRowTemplate, panel);
    if (card) {
        card->setName(std::string(pn::guardianPickCardName));
        card->transform().setLocalScale({1, 1, 1});
        SceneTools::placeAtDesignPoint(card, 160, 402, 10);
        setChildActive(card, pn::guardianLevelUpButton, false);
        setChildActive(card, pn::childCost, false);
        moveToSortingLayer(card, std::string(ui::popupSortingLayer));
    }
    w.guardianPickCard = card;
    // 8
    selectGuardianCandidate(std::string(pn::guardianCandidatePrefix) + "0", 0);
}

void engine::selectGuardianCandidate(const std::string& name, int index) {
    GuardianWindow& w = guardianWindow;
    // The lower of the two limits counts: with two candidates, indexes 0 and 1 pass and 2 is
    // refused, because the places behind them hold guardian_none.
    if (index < 0 || index >= std::min(candidateShown, w.guardianCandidateCount)) return;
    w.guardianPickIndex = index;
    rt::Object* panel = w.guardianPickPanel.get();
    // Goes over all the medals and not just the chosen one, so that the previous choice loses its
    // size and mark.
    for (int i = 0; i < candidateShown && panel; ++i) {
        rt::Object* c = panel->findChild(std::string(pn::guardianCandidatePrefix) + std::to_string(i));
        if (!c) continue;
        // The highlight goes by name while the card goes by index, so callers must pass a name and
        // an index that belong together.
        bool on = c->name() == name;
        c->transform().setLocalScale(on ? rt::Vec3{1.3f, 1.3f, 1} : rt::Vec3{1, 1, 1});
        setChildActive(c, pn::candidateMark, on);
    }
    auto kind = static_cast<Qwerty::Guardians>(w.guardianCandidates[static_cast<size_t>(index)]);
    if (rt::Object* card = w.guardianPickCard.get()) {
        // The guardian has no slot yet, so the card asks by kind and shows the values for level 1.
        setChildText(card, pn::childLevel, levelText(1, Qwerty::getGuardianMaxLevel(kind)));
        setChildText(card, pn::childInfo, pn::wrapText(Qwerty::getGuardianDescription(kind, 1), descriptionWidth));
        setChildText(card, pn::childName, Qwerty::getGuardianName(kind));
        setChildPicture(card, pn::childPicture, Qwerty::getGuardianIconPath(kind));
    }
    playThrough(toggleGuardian, strings::clipSelect);
}

void engine::onGuardianPickClick(const std::string& name) {
    GuardianWindow& w = guardianWindow;
    static constexpr std::string_view candidates[] = {pn::guardianCandidate0, pn::guardianCandidate1,
                                                      pn::guardianCandidate2, pn::guardianCandidate3};
    for (int i = 0; i < candidateShown; ++i)
        if (name == candidates[i]) {
            selectGuardianCandidate(name, i);
            return;
        }
    // Any other name is ignored; from here on the purchase is made.
    if (name != pn::guardianConfirm) return;
    Qwerty* q = Qwerty::getCurrent();
    // The tokens may have gone elsewhere since the summon: the price is tested again here.
    if (q->userToken.isLessThan(q->guardianSummonCost)) {
        showMessage(std::string(pn::msgNotEnoughTokens));
        return;
    }
    // Within the offered candidates, since summonGuardian starts with index 0 and
    // selectGuardianCandidate stores only indexes that pass its range test.
    int index = w.guardianPickIndex;
    auto kind = static_cast<Qwerty::Guardians>(w.guardianCandidates[static_cast<size_t>(index)]);
    // Paid before the guardian is added, so the price taken is the very one tested above.
    q->userToken.subtract(q->guardianSummonCost);
    q->addGuardian(kind);
    q->saveToken();
    // The chosen medal flies to the list and bursts.
    rt::Object* panel = w.guardianPickPanel.get();
    if (rt::Object* chosen = panel ? panel->findChild(std::string(pn::guardianCandidatePrefix) + std::to_string(index)) : nullptr) {
        // The medal is a child of the window and would be destroyed with it below, so it moves to
        // the popup canvas first and finishes its flight there.
        chosen->transform().setParent(canvas_popup ? &canvas_popup->transform() : nullptr, true);
        setChildActive(chosen, pn::candidateMark, false);
        if (auto* tb = chosen->getComponent<TouchButton>()) {
            // Keeps the medal from being tapped while it flies.
            tb->buttonEnabled = false;
            tb->destroyThis = true;
            tb->particleUponDestroy = std::string(pn::fxSummon);
            tb->glideTo(0, -1.28f, 0.5f, 20);
            tb->fadeTo(0, 0.5f, 20);
        }
    }
    if (panel) object()->scene().destroy(panel);
    // With the references empty, the next summon creates a new window and a new set of medals
    // instead of adding to this one.
    w.guardianPickPanel.reset();
    w.guardianPickCard.reset();
    isGuardianPickOpen = false;
    isPaused = false;
    refreshGuardianList();
    refreshSummonCost();
    refreshHud();
    playThrough(toggleGuardian, strings::clipClick);
}

void engine::levelUpGuardian(int slot) {
    // The rows stay under the pick window: no level-up while it is open.
    if (isGuardianPickOpen) return;
    if (slot < 0 || slot >= Qwerty::guardianSlots) return;
    Qwerty* q = Qwerty::getCurrent();
    // Held as a value read before the level rises, so the amount tested and the amount subtracted
    // are the same.
    big_int_tamsu cost = q->getGuardianUpgradeCost(slot);
    if (q->userToken.isLessThan(cost)) {
        showMessage(std::string(pn::msgGuardianLevelUpRefused));
        return;
    }
    q->userToken.subtract(cost);
    q->userGuardianLevel[static_cast<size_t>(slot)] += 1;
    // Both saves follow both changes, so neither file of the pair is written with the level-up
    // half done.
    q->saveToken();
    q->saveGuardians();
    refreshHud();
    // Only this guardian's row is rewritten; the other rows do not depend on its level. If the row
    // can't be found the level-up still stands.
    rt::Object* content = scrollViewGuardian ? scrollViewGuardian->findChild(pn::scrollContent) : nullptr;
    if (rt::Object* row = content ? content->findChild(std::string(pn::guardianRowPrefix) + std::to_string(slot)) : nullptr) {
        setChildText(row, pn::childLevel,
                     levelText(q->userGuardianLevel[static_cast<size_t>(slot)], q->getGuardianMaxLevelInSlot(slot)));
        setChildText(row, pn::childInfo, pn::wrapText(q->getGuardianDescriptionInSlot(slot), descriptionWidth));
        // Shows the price of the next level, or the capped state if this step reached the maximum.
        setRowUpgrade(*this, row, slot);
    }
    playThrough(toggleGuardian, strings::clipGuardianLevelUp);
}
