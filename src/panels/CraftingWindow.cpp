// The crafting window: the weapons of the newest tier the stage has reached and of the tier
// before, the selected weapon's recipe with the owned and needed materials, and the craft.
#include <array>

#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "panels/PanelTools.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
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

// The materials held of one kind: every slot that holds it counts.
int materialHave(const Qwerty& q, int item) {
    // Summed in 64 bits because several large slots together can pass the range of int: two slots
    // of 2000000000 make 4000000000 here and come back as 2147483647, where an int sum would
    // overflow.
    long long have = 0;
    for (int i = 0; i < Qwerty::inventorySlots; ++i)
        if (q.userInventoryList[static_cast<size_t>(i)] == item) have += q.userInventoryNumber[static_cast<size_t>(i)];
    return have > 0x7fffffff ? 0x7fffffff : static_cast<int>(have);
}

// Takes `count` of the material from the slots that hold it, in slot order; no slot goes
// below 0.
void takeMaterial(Qwerty& q, int item, int count) {
    // With 3 and 5 in two slots and a count of 4, the first slot gives 3 and the second gives 1,
    // which ends the loop. If the slots hold less than the count they are emptied and the rest is
    // dropped without a report, so the caller has to test the amounts first.
    for (int i = 0; i < Qwerty::inventorySlots && count > 0; ++i) {
        if (q.userInventoryList[static_cast<size_t>(i)] != item) continue;
        int& n = q.userInventoryNumber[static_cast<size_t>(i)];
        // A slot at or below 0 gives nothing and leaves both numbers alone; without that test a
        // negative amount would raise the count still to be taken.
        int take = n < count ? (n > 0 ? n : 0) : count;
        n -= take;
        count -= take;
    }
}

// A weapon that crafting can make: a kind with at least one material in its recipe.
bool hasRecipe(int weapon) {
    // The range is tested before the cast and the look-up. It also turns away -1, the mark of an
    // unfilled place in `craftableWeapons`, and 0, the value of `selectedCraftWeapon` before
    // anything is selected.
    if (weapon <= unit_hero::weapon_0_none || weapon >= unit_hero::weaponCount) return false;
    return Qwerty::getCraftingRecipe(static_cast<unit_hero::Weapons>(weapon))[0] >= 0;
}

// A recipe is four pairs laid flat: the material at 2 * p and the needed amount at 2 * p + 1, with
// a negative material for an unused pair. The first pair that is short decides the answer; unused
// pairs are skipped.
bool recipeSuffices(const Qwerty& q, int weapon) {
    if (!hasRecipe(weapon)) return false;
    auto recipe = Qwerty::getCraftingRecipe(static_cast<unit_hero::Weapons>(weapon));
    for (int p = 0; p < 4; ++p) {
        int item = recipe[static_cast<size_t>(2 * p)];
        if (item < 0) continue;
        if (materialHave(q, item) < recipe[static_cast<size_t>(2 * p + 1)]) return false;
    }
    return true;
}

// One row per tier. The limits are pointers to members, so they are read from the current Qwerty
// each time the list is built and the constant table holds no copy of them.
struct Band {
    int Qwerty::*upper;  // the band holds the stages below this limit
    int tier;
    int first, before;   // first weapon of the newest tier, and of the tier before (0: none)
    int Qwerty::*next;   // the stage at which the list changes next (null: none announced)
};

// The rows must stay in rising order of their limits, because buildCraftableWeapons takes the
// first row whose limit lies above the stage. With limits of 50 and 90, for example, stage 70
// skips the first row and gets tier 3, with the kinds of tier 2 behind it.
const std::array<Band, 6> bands = {{
    {&Qwerty::limit_stage_second_weapon, 2, unit_hero::weapon_2_revolver, 0, &Qwerty::limit_stage_second_weapon},
    {&Qwerty::limit_stage_third_weapon, 3, unit_hero::weapon_3_taurusGun, unit_hero::weapon_2_revolver,
     &Qwerty::limit_stage_third_weapon},
    {&Qwerty::limit_stage_fourth_weapon, 4, unit_hero::weapon_4_desertEagle, unit_hero::weapon_3_taurusGun,
     &Qwerty::limit_stage_fourth_weapon},
    {&Qwerty::limit_stage_fifth_weapon, 5, unit_hero::weapon_5_megaPistol, unit_hero::weapon_4_desertEagle,
     &Qwerty::limit_stage_fifth_weapon},
    {&Qwerty::limit_stage_sixth_weapon, 6, unit_hero::weapon_6_gigaPistol, unit_hero::weapon_5_megaPistol,
     &Qwerty::limit_stage_sixth_weapon},
    {&Qwerty::limit_stage_seventh_weapon, 7, unit_hero::weapon_7_terraPistol, unit_hero::weapon_6_gigaPistol, nullptr},
}};

// Entries are named by their index in `craftableWeapons`, so the one ending in 0 belongs to
// `craftableWeapons[0]`; callers pass the two on together. The result is null when the list has
// not been found or has no such entry.
rt::Object* firstEntry(const CraftingWindow& w) {
    rt::Object* list = w.craftingWeaponList.get();
    return list ? list->findChild(std::string(pn::weaponEntryPrefix) + "0") : nullptr;
}

// The button and the info text take turns: exactly one of them is switched on, so a weapon that
// can't be crafted shows the text about the next tier instead.
void showCraftButton(CraftingWindow& w, bool show) {
    if (TouchButton* b = w.craftingCraftButton.get()) b->object()->setActive(show);
    if (rt::TextLabel* info = w.txtCraftingInfo.get()) info->object()->setActive(!show);
}

}  // namespace

void engine::initCraftingButton() {
    // The tint only shows the lock. openCraftingPanel tests the same event itself and refuses with
    // a message, so the lock holds even if the button has no sprite renderer to darken.
    if (!buttonCrafting) buttonCrafting = findAnywhere(ui::buttonCrafting);
    if (Qwerty::getCurrent()->getEvent(Qwerty::event_craftingLocked) == 0 && buttonCrafting)
        if (auto* r = buttonCrafting->getComponent<rt::SpriteRenderer>()) r->color = {0.3f, 0.3f, 0.3f, 1};
}

void engine::openCraftingPanel() {
    CraftingWindow& w = craftingWindow;
    // 1
    if (Qwerty::getCurrent()->getEvent(Qwerty::event_craftingLocked) == 0) {
        showMessage(std::string(pn::msgCraftingLocked));
        return;
    }
    // 2
    isCraftingPanelOpen = true;
    // This has to come before the tier comparison further down: it moves the previous tier into
    // `craftingTierShown` and sets `craftingTier` from the current stage.
    buildCraftableWeapons();
    removeCraftingBadge();
    // Stays true for a new window and for a tier that has changed. A window reopened in the same
    // tier keeps its entries.
    bool rebuild = true;
    if (!w.craftingPanel) {
        // 3
        rt::Object* panel = object()->scene().instantiate(pn::craftingTemplate, canvas_popup.get());
        if (!panel) {
            rt::Log::errorf("crafting window template {} is missing", pn::craftingTemplate);
            // The flag was raised before the window existed and must be taken back here. Left set,
            // it would make isBlockingWindowOpen report an open window, and changeWeapon would
            // refuse every change.
            isCraftingPanelOpen = false;
            return;
        }
        panel->transform().setLocalScale({1, 1, 1});
        w.craftingPanel = panel;
        w.craftingPanelMover = panel->addComponent<TouchButton>();
        // May be empty when the template has no marker; selectCraftWeapon then creates one at the
        // first selection.
        w.craftingPanelPart = panel->findChild(pn::craftingMarker);
        if (rt::Object* close = panel->findChild(pn::craftingClose)) {
            auto* tb = close->getComponent<TouchButton>();
            if (!tb) tb = close->addComponent<TouchButton>();
            tb->enableClicks();
        }
        if (rt::Object* craft = panel->findChild(pn::craftingCraft)) w.craftingCraftButton = craft->getComponent<TouchButton>();
        if (rt::Object* pic = panel->findChild(pn::craftingPicture)) w.craftingWeaponImage = pic->getComponent<rt::UiImage>();
        w.txtCraftingName = childLabel(panel, pn::craftingName);
        w.txtCraftingInfo = childLabel(panel, pn::craftingInfo);
    } else {
        // 4
        w.craftingPanel->setActive(true);
        // The same tier means the same offer, so the old entries are kept and the last selection
        // is run again. That repeat is needed because the materials may have changed while the
        // window was hidden.
        if (w.craftingTierShown == w.craftingTier) {
            selectCraftWeapon(w.selectedCraftWeapon, w.selectedCraftEntry.get());
            rebuild = false;
        }
    }
    if (rebuild) {
        // 5
        showCraftableWeapons();
        if (rt::Object* first = firstEntry(w)) selectCraftWeapon(craftableWeapons[0], first);
    }
    // 6
    w.craftingPanel->transform().setLocalPosition({0, 0.1f, 10});
    if (TouchButton* mover = w.craftingPanelMover.get()) mover->moveFlatTo(0, 0, 0.3f, 0);
}

void engine::buildCraftableWeapons() {
    CraftingWindow& w = craftingWindow;
    // Cleared first because the lowest tier fills only six places; the others would keep kinds
    // from an earlier build. showCraftableWeapons skips the -1 entries.
    std::fill(craftableWeapons.begin(), craftableWeapons.end(), -1);
    // Saved before the loop overwrites it. On the first opening the pair becomes 0 and 2; opened
    // again in that tier it is 2 and 2 and the list is reused; after the next limit it is 2 and 3
    // and the list is rebuilt.
    w.craftingTierShown = w.craftingTier;
    const Qwerty& q = *Qwerty::getCurrent();
    for (const Band& b : bands) {
        // A stage equal to the limit already belongs to the next row. The return at the end of the
        // body makes the first matching row the only one used.
        if (!(q.userStage < q.*b.upper)) continue;
        w.craftingTier = b.tier;
        size_t i = 0;
        // Counts on the six kinds of a tier having consecutive numbers in the Weapons enum. The
        // newest tier takes places 0 to 5 and the tier before takes 6 to 11, so the array needs
        // room for at least twelve.
        for (int k = 0; k < 6; ++k) craftableWeapons[i++] = b.first + k;
        if (b.before > 0)
            for (int k = 0; k < 6; ++k) craftableWeapons[i++] = b.before + k;
        w.craftingNextTierStage = b.next ? q.*b.next : -1;
        return;
    }
    // From the last limit on nothing is offered and the tier keeps its value.
    w.craftingNextTierStage = -1;
}

void engine::showCraftableWeapons() {
    CraftingWindow& w = craftingWindow;
    if (rt::TextLabel* info = w.txtCraftingInfo.get())
        info->text = w.craftingNextTierStage == -1 ? std::string(pn::allTiersText) : pn::nextTierText(w.craftingNextTierStage);
    if (!w.craftingWeaponList && w.craftingPanel)
        if (rt::Object* view = w.craftingPanel->findChild(pn::craftingScrollView))
            w.craftingWeaponList = view->findChild(pn::scrollContent);
    rt::Object* list = w.craftingWeaponList.get();
    if (!list) return;
    destroyChildren(list);
    // Nothing is selected until an entry is: no craft button meanwhile.
    showCraftButton(w, false);
    auto& sc = object()->scene();
    const int uiLayer = rt::Layers::nameToLayer(ui::uiLayer);
    for (size_t i = 0; i < craftableWeapons.size(); ++i) {
        int weapon = craftableWeapons[i];
        // A skipped place uses up its index all the same, so the number in an entry's name is
        // always its index in `craftableWeapons`.
        if (weapon <= 0) continue;
        rt::Object* entry = sc.createObject(std::string(pn::weaponEntryPrefix) + std::to_string(i));
        if (uiLayer >= 0) entry->setLayer(uiLayer);
        entry->transform().setParent(&list->transform(), false);
        auto* image = entry->addComponent<rt::UiImage>();
        image->sprite = SceneTools::loadSprite(Qwerty::getWeaponIconPath(static_cast<unit_hero::Weapons>(weapon)));
        image->size = {0.46f, 0.46f};
        image->sortingLayer = std::string(ui::popupSortingLayer);
        // One below the selection marker, which is put at 8 in the same layer when it is created
        // here and so is drawn over the icon.
        image->sortingOrder = 7;
        auto* button = entry->addComponent<rt::UiButton>();
        // The listener keeps a Ref and not the raw pointer, since the list can be rebuilt after
        // this. selectCraftWeapon tests what the Ref yields before using it.
        rt::Ref<rt::Object> ref(entry);
        button->addListener([this, weapon, ref] {
            playThrough(buttonCrafting, strings::clipSelect);
            selectCraftWeapon(weapon, ref.get());
        });
    }
}

// Called from a tap, from a reopened window and from the periodic tick, so it has to be
// repeatable: it works out the marker, picture, recipe rows and button afresh from the weapon and
// the current holdings, and adds nothing on a second run.
void engine::selectCraftWeapon(int weapon, rt::Object* entry) {
    CraftingWindow& w = craftingWindow;
    // 1
    if (!entry || !entry->isAlive() || entry->isBeingDestroyed()) return;
    // 2
    w.selectedCraftEntry = entry;
    w.selectedCraftWeapon = weapon;
    // 3
    if (!w.craftingPanelPart) {
        rt::Object* marker = createSprite(std::string(strings::spriteCraftingMarker), std::string(pn::craftingMarker), 0, 0,
                                          -15, w.craftingPanel.get());
        marker->transform().setLocalScale({1, 1, 1});
        if (auto* r = marker->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer = std::string(ui::popupSortingLayer);
            r->sortingOrder = 8;
        }
        w.craftingPanelPart = marker;
    }
    // 4
    w.craftingPanelPart->setActive(true);
    // One marker serves the whole list by becoming a child of the selected entry, which also lets
    // it scroll along. Its local position is set again after the move so that it sits on the new
    // parent.
    w.craftingPanelPart->transform().setParent(&entry->transform(), false);
    w.craftingPanelPart->transform().setLocalPosition({0, 0, -15});
    // 5 (the picture and the recipe's heading wait for the first selection)
    auto kind = static_cast<unit_hero::Weapons>(weapon);
    if (rt::UiImage* img = w.craftingWeaponImage.get()) {
        img->sprite = SceneTools::loadSprite(Qwerty::getWeaponIconPath(kind));
        img->object()->setActive(true);
    }
    setChildActive(w.craftingPanel.get(), pn::craftingSubtitle, true);
    if (rt::TextLabel* name = w.txtCraftingName.get()) name->text = Qwerty::getWeaponName(kind);
    // 6
    const Qwerty& q = *Qwerty::getCurrent();
    auto recipe = Qwerty::getCraftingRecipe(kind);
    // Starts from hasRecipe and not from true: a weapon whose four pairs are all unused never
    // reaches the amount test below and would otherwise count as affordable.
    bool allEnough = hasRecipe(weapon);
    rt::Object* panel = w.craftingPanel.get();
    for (int p = 0; p < 4 && panel; ++p) {
        // The panel's children are numbered from 1 and the pairs from 0. Pair 0 fills the children
        // ending in 1 from recipe places 0 and 1; pair 3 fills those ending in 4 from places 6 and
        // 7.
        std::string r = std::to_string(p + 1);
        rt::Object* icon = panel->findChild(std::string(pn::recipeIconPrefix) + r);
        rt::Object* name = panel->findChild(std::string(pn::recipeNamePrefix) + r);
        rt::Object* amount = panel->findChild(std::string(pn::recipeAmountPrefix) + r);
        int item = recipe[static_cast<size_t>(2 * p)];
        bool used = item >= 0;
        // Set both ways, because the same children serve every weapon: a row hidden for a
        // two-material recipe must come back for one with four.
        for (rt::Object* o : {icon, name, amount})
            if (o) o->setActive(used);
        if (!used) continue;
        int have = materialHave(q, item), need = recipe[static_cast<size_t>(2 * p + 1)];
        bool enough = have >= need;
        // The loop goes on after a shortage, since the remaining rows still have to show their own
        // material and amounts.
        if (!enough) allEnough = false;
        auto material = static_cast<Qwerty::Items>(item);
        if (auto* sr = icon ? icon->getComponent<rt::SpriteRenderer>() : nullptr) {
            sr->color = enough ? rt::Color{1, 1, 1, 1} : rt::Color{0.8f, 0.25f, 0.25f, 1};
            sr->sprite = SceneTools::loadSprite(Qwerty::getItemIconPath(material));
        }
        if (auto* l = labelOf(name)) l->text = Qwerty::getItemName(material);
        if (auto* l = labelOf(amount))
            l->text = std::string(pn::amountPrefix) + std::to_string(have) + std::string(pn::fractionSeparator) +
                      std::to_string(need) + std::string(pn::amountSuffix);
    }
    // 7
    showCraftButton(w, allEnough);
}

void engine::tickCraftingPanel() {
    // A refresh every twentieth frame picks up materials gained while the window is open without
    // searching the panel's children on each frame.
    if (!isCraftingPanelOpen || frameCount % 20 != 0) return;
    CraftingWindow& w = craftingWindow;
    // If the selected entry is gone or going, the selection falls back to the first entry of the
    // list.
    if (rt::Object* entry = w.selectedCraftEntry.get(); entry && !entry->isBeingDestroyed())
        selectCraftWeapon(w.selectedCraftWeapon, entry);
    else if (rt::Object* first = firstEntry(w))
        selectCraftWeapon(craftableWeapons[0], first);
}

void engine::onCraftingPanelClick(const std::string& name) {
    if (name == pn::craftingClose) {
        isCraftingPanelOpen = false;
        // The window is hidden and not destroyed, so openCraftingPanel can show it again with its
        // list and selection.
        setActive(craftingWindow.craftingPanel, false);
        playThrough(buttonCrafting, strings::clipClose);
    } else if (name == pn::craftingCraft) {
        craftWeapon();
        // The crafting sound follows a craft that was made (it closed the window).
        if (!isCraftingPanelOpen) playThrough(buttonCrafting, strings::clipCraft);
    }
}

void engine::craftWeapon() {
    // The three tests come before the first change, so a refused craft leaves inventory and
    // weapons untouched. A craft that succeeds closes the window, which is how
    // onCraftingPanelClick learns of it.
    CraftingWindow& w = craftingWindow;
    Qwerty& q = *Qwerty::getCurrent();
    const int weapon = w.selectedCraftWeapon;
    // No selection, or a selection with no recipe: nothing to craft.
    if (!hasRecipe(weapon)) {
        rt::Log::errorf("no craftable weapon selected ({})", weapon);
        return;
    }
    // The amounts are tested again: the button may be stale between two refreshes.
    if (!recipeSuffices(q, weapon)) {
        showCraftButton(w, false);
        showMessage(std::string(pn::msgCraftShort));
        return;
    }
    // A full weapon list keeps the materials.
    bool freeSlot = false;
    for (auto held : q.userWeapons) freeSlot = freeSlot || held == unit_hero::weapon_0_none;
    if (!freeSlot) {
        showMessage(std::string(pn::msgWeaponListFull));
        return;
    }
    // 1
    auto kind = static_cast<unit_hero::Weapons>(weapon);
    auto recipe = Qwerty::getCraftingRecipe(kind);
    for (int p = 0; p < 4; ++p) {
        int item = recipe[static_cast<size_t>(2 * p)];
        if (item >= 0) takeMaterial(q, item, recipe[static_cast<size_t>(2 * p + 1)]);
    }
    // Written once, after the loop, so that no inventory with only part of the recipe paid is
    // saved.
    q.saveInventory();
    // 2
    q.addWeapon(kind);
    // 3
    showNotice(std::string(pn::craftedNotice) + Qwerty::getWeaponName(kind), Qwerty::getWeaponIconPath(kind));
    // 4
    onCraftingPanelClick(std::string(pn::craftingClose));
    // 5
    refreshWeaponList();
}
