// The hero and weapon panel of the unit tab: the hero icons, the selected hero's portrait,
// stats and hit-point bar, the level-up cost and the grid of weapons that fit the hero.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/Sprite.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
namespace pn = strings::panels;
using namespace engine_util;

namespace {

// Ties a hero to the engine member that holds its icon. The pointer to member lets one loop create
// the icons and lets selectHero find the icon without a case per hero.
struct HeroIcon {
    rt::Ref<rt::Object> engine::*field;
    std::string_view iconName;
    std::string_view heroKey;
    std::string_view sprite;
    float x;
};

// In the order names are matched: Ted, Claire, Smith, Leon, Wall.
const std::array<HeroIcon, 5> heroIcons = {{
    {&engine::HeroIconTed, ui::heroIconTed, strings::heroKeys[1], strings::heroIcons[1], 55},
    {&engine::HeroIconClaire, ui::heroIconClaire, strings::heroKeys[2], strings::heroIcons[2], 125},
    {&engine::HeroIconSmith, ui::heroIconSmith, strings::heroKeys[3], strings::heroIcons[3], 160},
    {&engine::HeroIconLeon, ui::heroIconLeon, strings::heroKeys[4], strings::heroIcons[4], 195},
    {&engine::HeroIconWall, ui::heroIconWall, strings::heroKeys[0], strings::heroIcons[0], 265},
}};
// Shared by the icons and the selection frame, so the frame starts on the same line as the icons.
constexpr float heroIconY = 308;

void onUiLayer(rt::Object* o, int order) {
    if (!o) return;
    if (auto* r = o->getComponent<rt::SpriteRenderer>()) {
        r->sortingLayer = std::string(ui::uiLayer);
        r->sortingOrder = order;
    }
}

std::string amountText(const big_int_tamsu& v) { return v.toDisplayText(); }

}  // namespace

bool engine::isWallWeapon(int weapon) { return unit_hero::isWallWeapon(weapon); }

// Goes by the open flags and not by the panels, because a hidden window keeps its object. An
// opening that fails must therefore lower its flag again, as the crafting and guardian windows do.
bool engine::isBlockingWindowOpen() const {
    return isChallengePanelOpen || isCostumePanelOpen || isCraftingPanelOpen || isGuardianPickOpen ||
           isRebirthPanelOpen;
}

void engine::buildHeroPanel() {
    // 1
    if (!heroPanel) {
        rt::Object* p = object()->scene().createObject(std::string(ui::heroPanel));
        p->transform().setParent(canvas_menu ? &canvas_menu->transform() : nullptr, true);
        // Position and scale are set after the parent, so they are the final values and are not
        // altered by the move under the canvas.
        p->transform().setPosition({0, 0, 10});
        p->transform().setLocalScale({1, 1, 1});
        heroPanel = p;
    }
    // 2: the views are laid out in the menu canvas's own units, which the canvas already
    // stretches over the screen; their local scale stays as the scene gives it.
    if (!scrollViewWeapon) scrollViewWeapon = findAnywhere(ui::scrollViewWeapon);
    if (rt::Object* v = scrollViewWeapon.get()) SceneTools::placeAtDesignPoint(v, 160, 468, 9);
    // 3
    if (!heroSelectFrame) {
        heroSelectFrame = createSprite(std::string(strings::spriteHeroSelectFrame), std::string(pn::heroSelectFrame), 40,
                                       heroIconY, 11, heroPanel.get());
        // One above the icons' 6. selectHero later gives the frame the icon's whole position,
        // depth included, so this order is what keeps it on top.
        onUiLayer(heroSelectFrame.get(), 7);
    }
    // 4: created in the order Ted, Claire, Leon, Wall, Smith
    for (int i : {0, 1, 3, 4, 2}) {
        const HeroIcon& h = heroIcons[static_cast<size_t>(i)];
        // A reference to the engine's own member, so the assignment at the end of the loop body
        // stores the icon there. An icon that exists already is kept, which makes the method
        // repeatable.
        rt::Ref<rt::Object>& field = this->*h.field;
        if (field) continue;
        rt::Object* icon =
            createButton(std::string(h.sprite), std::string(h.iconName), h.x, heroIconY, 10, heroPanel.get());
        onUiLayer(icon, 6);
        field = icon;
    }
    // The three heroes that can be locked are hidden first and shown again only if found and
    // unlocked, so running this again brings the row up to date. The icons of Ted and Wall are not
    // touched.
    setActive(HeroIconClaire, false);
    setActive(HeroIconLeon, false);
    setActive(HeroIconSmith, false);
    for (auto [field, key] : {std::pair{&HeroIconClaire, strings::heroKeys[2]}, std::pair{&HeroIconSmith, strings::heroKeys[3]},
                              std::pair{&HeroIconLeon, strings::heroKeys[4]}}) {
        unit_hero* h = Qwerty::getCurrent()->findHero(key);
        if (h && h->isUnlocked) setActive(*field, true);
    }
    // 5
    if (!heroInfoPanel) heroInfoPanel = findAnywhere(ui::heroInfoPanel);
    // 6
    if (!buttonLevelUp) buttonLevelUp = findAnywhere(ui::buttonLevelUp);
    if (rt::Object* b = buttonLevelUp.get()) {
        // Both components are added only when absent, so a second run does not stack another
        // collider or button on the object.
        if (!b->getComponent<rt::BoxCollider2D>()) b->addComponent<rt::BoxCollider2D>();
        auto* tb = b->getComponent<TouchButton>();
        if (!tb) tb = b->addComponent<TouchButton>();
        tb->buttonEnabled = true;
    }
}

void engine::selectHero(const std::string& name) {
    // The name may be an icon name, as from a tap, or a hero key. Both lead to the same table row,
    // which supplies the key for the look-up and the field of the icon.
    const HeroIcon* match = nullptr;
    for (const HeroIcon& h : heroIcons)
        if (name == h.iconName || name == h.heroKey) {
            match = &h;
            break;
        }
    if (!match) {
        // A name that is neither an icon nor a hero: the panel keeps what it shows.
        rt::Log::errorf("{}: {}", pn::msgNoSuchHero, name);
        return;
    }
    unit_hero* hero = Qwerty::getCurrent()->findHero(match->heroKey);
    if (!hero) return;
    // Set before the texts, because refreshHeroHpInfo at the end reads the hero from here and not
    // from a parameter.
    selectedHero = hero;
    if (rt::Object* icon = (this->*match->field).get(); icon && heroSelectFrame)
        heroSelectFrame->transform().setPosition(icon->transform().position());
    // Remembered so that changeWeapon can select the same hero again; either form of the name will
    // match.
    hero->iconName = name;

    setHeroInfoText(std::string(pn::childName), hero->fullName);
    setHeroInfoText(std::string(pn::childLevel), std::to_string(hero->level));
    setHeroInfoText(std::string(pn::infoRange), std::to_string(hero->getRange()));
    // Formatted with fmt because std::to_string pads a fraction to six places: 0.5 would read
    // 0.500000 instead of 0.5.
    setHeroInfoText(std::string(pn::infoInterval), fmt::format("{}", hero->getAttackInterval()));
    setHeroInfoText(std::string(pn::infoDamage), amountText(hero->getShotDamage()));
    setHeroInfoText(std::string(pn::infoDefense), amountText(hero->getDefense()));
    setHeroInfoText(std::string(pn::infoMaxHp), amountText(hero->getMaxHp()));
    setHeroInfoText(std::string(pn::infoCritical), std::to_string(hero->getCriticalChance()));
    setHeroInfoText(std::string(pn::infoKnockBack), std::to_string(hero->getTeleportChance()));
    setHeroInfoText(std::string(pn::infoExplosion), std::to_string(hero->getExplosionChance()));
    setHeroInfoText(std::string(pn::infoPierce), std::to_string(hero->getPierceChance()));
    if (rt::Object* panel = heroInfoPanel.get())
        if (rt::Object* portrait = panel->findChild(pn::infoPortrait))
            if (auto* r = portrait->getComponent<rt::SpriteRenderer>())
                r->sprite = SceneTools::loadSprite(std::string(strings::portraitPrefix) + hero->nama +
                                                   std::string(strings::portraitSuffix));
    if (rt::Object* b = buttonLevelUp.get())
        if (auto* cost = labelOf(b->findChild(pn::levelUpCost))) cost->text = amountText(hero->getLevelUpCost());
    // Hit points have their own method, so they can be renewed without rewriting the other stats.
    refreshHeroHpInfo();
}

// The form without a child name writes to the attack interval's label.
void engine::setHeroInfoText(const std::string& text) { setHeroInfoText(std::string(pn::infoInterval), text); }

void engine::setHeroInfoText(const std::string& childName, const std::string& value) {
    rt::Object* child = heroInfoPanel ? heroInfoPanel->findChild(childName) : nullptr;
    rt::TextLabel* label = labelOf(child);
    // Covers a missing panel, a missing child and a child without a label. The failure is logged
    // and the caller goes on, so one absent label does not keep the other stats from being filled.
    if (!label) {
        rt::Log::error(std::string(pn::msgInfoChildMissing) + childName);
        return;
    }
    label->text = value;
}

void engine::refreshHeroHpInfo() {
    unit_hero* hero = selectedHero;
    if (!hero || !heroInfoPanel) return;
    setHeroInfoText(std::string(pn::infoHp), amountText(hero->currentHP));
    big_int_tamsu max = hero->getMaxHp();
    // A maximum of 0 (or a ratio that is not a number) shows an empty bar; a hero above its
    // maximum shows a full one.
    float ratio = max.isPositive() ? big_int_tamsu(hero->currentHP).ratioTo(max) : 0.f;
    // Has to come before the clamp, which would pass a value that is not a number straight
    // through. Positive infinity becomes 1, the rest 0. After the clamp, 150 of 100 hit points
    // gives 1 and -20 of 100 gives 0.
    if (!std::isfinite(ratio)) ratio = ratio > 0 ? 1.f : 0.f;
    ratio = std::clamp(ratio, 0.f, 1.f);
    if (rt::Object* bar = heroInfoPanel->findChild(pn::infoHpBar)) bar->transform().setLocalScale({ratio, 1, 2});
}

void engine::refreshWeaponList() {
    unit_hero* hero = selectedHero;
    rt::Object* view = scrollViewWeapon.get();
    rt::Object* content = view ? view->findChild(pn::scrollContent) : nullptr;
    // Without a selected hero there is nothing to filter by, so the list keeps what it shows.
    if (!content || !hero) return;
    auto font = rt::Resources::loadFont(pn::fontEntry);
    auto& sc = object()->scene();
    // A copy, since destroying a child may change the list being walked.
    const std::vector<rt::Object*> old = content->children();
    for (auto it = old.rbegin(); it != old.rend(); ++it) sc.destroy(*it);

    Qwerty* q = Qwerty::getCurrent();
    // Slots any hero holds (locked heroes too; -1 is no weapon).
    std::vector<bool> inUse(Qwerty::weaponSlots, false);
    // Marks slots and not kinds: of two equal weapons only the one held is greyed. The index is
    // tested at both ends before it is used, which also leaves out the -1 of a hero without a
    // weapon.
    for (const auto& ref : q->userHeroes)
        if (unit_hero* h = ref.get(); h && h->heroWeaponIndex >= 0 && h->heroWeaponIndex < Qwerty::weaponSlots)
            inUse[static_cast<size_t>(h->heroWeaponIndex)] = true;
    // One sprite look-up per weapon kind, not per entry.
    std::array<std::shared_ptr<rt::Sprite>, unit_hero::weaponCount> icons{};
    // Kept apart from the sprites so that a look-up that found nothing is remembered too and not
    // repeated for each entry of that kind.
    std::array<bool, unit_hero::weaponCount> looked{};
    const int uiLayer = rt::Layers::nameToLayer(ui::uiLayer);

    for (int slot = Qwerty::weaponSlots - 1; slot >= 0; --slot) {
        int w = q->userWeapons[static_cast<size_t>(slot)];
        if (w == unit_hero::weapon_0_none) continue;
        // The wall is offered wall weapons only, and the other heroes only the rest.
        if (isWallWeapon(w) != hero->isWall) continue;
        std::string path = Qwerty::getWeaponIconPath(static_cast<unit_hero::Weapons>(w));
        if (path.empty()) continue;
        // Guards the two arrays against a number outside the enum. Such kinds share place 0, which
        // is free because empty slots were skipped above.
        int kind = (w >= 0 && w < unit_hero::weaponCount) ? w : 0;
        if (!looked[static_cast<size_t>(kind)]) {
            icons[static_cast<size_t>(kind)] = SceneTools::loadSprite(path);
            looked[static_cast<size_t>(kind)] = true;
        }
        rt::Object* entry = sc.createObject(std::string(pn::weaponEntryPrefix) + std::to_string(slot));
        if (uiLayer >= 0) entry->setLayer(uiLayer);
        entry->transform().setParent(&content->transform(), false);
        auto* image = entry->addComponent<rt::UiImage>();
        image->sprite = icons[static_cast<size_t>(kind)];
        image->size = {0.46f, 0.46f};
        image->sortingLayer = std::string(ui::uiLayer);
        image->sortingOrder = 7;
        // A held weapon gets a label and no button, so it can't be tapped away from the hero who
        // holds it.
        if (inUse[static_cast<size_t>(slot)]) {
            image->color = {0.3f, 0.3f, 0.3f, 1};
            rt::Object* label = sc.createObject(std::string(pn::inUseLabel));
            if (uiLayer >= 0) label->setLayer(uiLayer);
            label->transform().setParent(&entry->transform(), false);
            label->transform().setLocalPosition({0, 0, 0});
            // At this scale the label's 50 by 32 points come to 0.5 by 0.32 units, slightly wider
            // than the icon's 0.46.
            label->transform().setLocalScale({0.01f, 0.01f, 1});
            auto* text = label->addComponent<rt::UiText>();
            text->alignment = rt::UiText::Align::UpperCenter;
            text->font = font;
            // Sized for the grid's 50-point cells.
            text->fontSize = 10;
            text->size = {50, 32};
            text->text = std::string(pn::inUseText);
            text->outline = true;
            text->sortingLayer = std::string(ui::uiLayer);
            text->sortingOrder = 8;
        } else {
            auto* button = entry->addComponent<rt::UiButton>();
            // The slot is captured by value and identifies the exact copy to equip, even when
            // several entries show the same kind.
            button->addListener([this, slot] { changeWeapon(slot); });
        }
    }
}

void engine::changeWeapon(int slot) {
    // 1
    if (isBlockingWindowOpen()) return;
    unit_hero* hero = selectedHero;
    if (!hero) return;
    // 2
    if (hero->currentHP.isZeroOrLess()) {
        showMessage(std::string(hero->isWall ? pn::msgWallDown : pn::msgShooterDown));
        return;
    }
    rt::Log::debug(pn::logWeaponChange(hero->nama, slot));
    // 3-5: damage taken survives the change, a larger maximum does not heal
    big_int_tamsu kept = hero->currentHP;
    // The list marks held slots by this index, so it must be set before refreshWeaponList runs;
    // the old weapon then becomes selectable and the new one is greyed.
    hero->heroWeaponIndex = slot;
    hero->equipWeapon(slot);
    hero->showWeaponSprite();
    hero->showBodySprite();
    hero->countdownChangeWeapon = 100;
    // Read after the weapon is equipped, as the maximum may depend on it. With 80 hit points kept,
    // a new maximum of 60 leaves 60, while one of 200 leaves 80.
    big_int_tamsu max = hero->getMaxHp();
    hero->currentHP = kept.isLessThan(max) ? kept : max;
    // 6
    refreshWeaponList();
    // Renews the stats, portrait and hit-point bar for the new weapon. selectHero does not rebuild
    // the weapon grid, hence the separate call before it.
    selectHero(hero->iconName);
    // Saved last, so that the stored hero has the new slot and the limited hit points.
    Qwerty::getCurrent()->saveHeroes();
    // 7
    int r = rt::Random::range(0, 99);
    // Values 0 to 50 play the first voice clip and those from 51 the second, so the first is
    // slightly more likely.
    playThrough(toggleUnit, r < 51 ? strings::clipWeaponVoice1 : strings::clipWeaponVoice2);
}
