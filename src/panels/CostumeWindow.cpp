// The costume window: one tab each for Ted, Claire and Leon, the owned costumes of the hero
// shown, and the worn costume's name and effect lines. A click dresses the hero at once.
#include "battle/unit_hero.h"
#include "data/Costume.h"
#include "data/GlobalConfig.h"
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
#include "strings/Data.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
namespace pn = strings::panels;
using namespace engine_util;
using namespace panel_tools;

namespace {

// Points into the Qwerty passed in, so it is valid only as long as that object. An unknown key
// gives null, and listCostumes then lists nothing.
const std::array<int, Qwerty::costumeSlots>* ownership(const Qwerty& q, std::string_view key) {
    if (key == strings::heroNameTed) return &q.userCostume_ted;
    if (key == strings::heroNameClaire) return &q.userCostume_claire;
    if (key == strings::heroNameLeon) return &q.userCostume_leon;
    return nullptr;
}

// The part of a sprite key after its group ("menu/costume_Ted_1" gives "costume_Ted_1"), so
// that object names hold no path separator.
std::string keyName(std::string_view key) {
    // Cuts at the last separator, so a key with several groups keeps just its final part. A key
    // without a separator is returned whole.
    size_t cut = key.rfind(strings::keySeparator);
    return std::string(cut == std::string_view::npos ? key : key.substr(cut + 1));
}

// Besides emptying the four effect lines it switches them back on, since selectCostume hides the
// ones its costume does not need.
void clearTexts(rt::Object* panel) {
    setChildText(panel, pn::costumeName, {});
    for (int n = 1; n <= 4; ++n) {
        std::string line = std::string(pn::effectLinePrefix) + std::to_string(n);
        setChildText(panel, line, {});
        setChildActive(panel, line, true);
    }
}

}  // namespace

// The button is darkened while the costume event is 0, the same condition under which
// openCostumePanel shows a message instead of the window.
void engine::initCostumeButton() {
    if (!buttonCostume) buttonCostume = findAnywhere(ui::buttonCostume);
    if (Qwerty::getCurrent()->getEvent(Qwerty::event_costumeLocked) == 0 && buttonCostume)
        if (auto* r = buttonCostume->getComponent<rt::SpriteRenderer>()) r->color = {0.3f, 0.3f, 0.3f, 1};
}

// Builds the window on first use and reactivates it later. If the template is missing it returns
// before isCostumePanelOpen is raised, so the flag never stands for a window that could not be
// made.
void engine::openCostumePanel() {
    CostumeWindow& w = costumeWindow;
    // 1
    if (Qwerty::getCurrent()->getEvent(Qwerty::event_costumeLocked) == 0) {
        showMessage(std::string(pn::msgCostumeLocked));
        return;
    }
    // 3
    if (!w.costumePanel) {
        rt::Object* panel = object()->scene().instantiate(pn::costumeTemplate, canvas_popup.get());
        if (!panel) {
            rt::Log::errorf("costume window template {} is missing", pn::costumeTemplate);
            return;
        }
        panel->transform().setLocalScale({1, 1, 1});
        w.costumePanel = panel;
        w.costumePanelMover = panel->addComponent<TouchButton>();
        w.costumeTabMarker = panel->findChild(pn::costumeTabMarker);
        // Makes a named child clickable, reusing a TouchButton it already has. A missing child
        // gives null, which showHeroCostumes later takes to mean there is no tab to mark.
        auto clickable = [&](std::string_view child) -> rt::Object* {
            rt::Object* o = panel->findChild(child);
            if (!o) return nullptr;
            auto* tb = o->getComponent<TouchButton>();
            if (!tb) tb = o->addComponent<TouchButton>();
            tb->enableClicks();
            return o;
        };
        clickable(pn::costumeClose);
        w.costumeTabTed = clickable(pn::costumeTabTed);
        w.costumeTabClaire = clickable(pn::costumeTabClaire);
        w.costumeTabLeon = clickable(pn::costumeTabLeon);
    } else {
        w.costumePanel->setActive(true);
    }
    // 2
    isCostumePanelOpen = true;
    // The texts of the hero shown last are not carried into this opening.
    clearTexts(w.costumePanel.get());
    // 4
    showHeroCostumes(costumeHeroKey);
    // 5
    w.costumePanel->transform().setLocalPosition({0, 0.1f, 10});
    if (TouchButton* mover = w.costumePanelMover.get()) mover->moveFlatTo(0, 0, 0.3f, 0);
}

// Handles a click by the clicked object's name. The close button lowers the open flag immediately,
// a tab shows its hero, and any other name returns without a sound.
void engine::onCostumePanelClick(const std::string& name) {
    if (name == pn::costumeClose) {
        isCostumePanelOpen = false;
        setActive(costumeWindow.costumePanel, false);
        playThrough(buttonCostume, strings::clipClose);
        return;
    }
    std::string_view key;
    if (name == pn::costumeTabTed) key = strings::heroNameTed;
    else if (name == pn::costumeTabClaire) key = strings::heroNameClaire;
    else if (name == pn::costumeTabLeon) key = strings::heroNameLeon;
    else return;
    showHeroCostumes(std::string(key));
    playThrough(buttonCostume, strings::clipSelect);
}

// Switches the window to one hero: the old icons go, the owned costumes are listed and the marker
// moves to the hero's tab. An empty key means Ted. The key is copied first because
// openCostumePanel passes costumeHeroKey itself, which is assigned further down.
void engine::showHeroCostumes(const std::string& heroKey) {
    CostumeWindow& w = costumeWindow;
    // 1
    std::string key = heroKey.empty() ? std::string(strings::heroNameTed) : heroKey;
    // 2
    if (!w.costumeListContent && w.costumePanel)
        if (rt::Object* view = w.costumePanel->findChild(pn::costumeScrollView))
            w.costumeListContent = view->findChild(pn::scrollContent);
    // 3
    destroyChildren(w.costumeListContent.get());
    // 4
    costumeHeroKey = key;
    // costumeHeroKey has to be set before this call: listCostumes and selectCostume look up the
    // hero through that field.
    listCostumes(key);
    // 5
    rt::Object* tab = nullptr;
    if (key == strings::heroNameTed) tab = w.costumeTabTed.get();
    else if (key == strings::heroNameClaire) tab = w.costumeTabClaire.get();
    else if (key == strings::heroNameLeon) tab = w.costumeTabLeon.get();
    if (tab && w.costumeTabMarker) {
        // The marker keeps its height under the tab row and takes the tab's place along it.
        rt::Vec3 p = w.costumeTabMarker->transform().localPosition();
        p.x = tab->transform().localPosition().x;
        w.costumeTabMarker->transform().setLocalPosition(p);
    }
}

// Adds an icon for each owned costume and selects the one being worn. It expects the old icons to
// be gone already.
void engine::listCostumes(const std::string& heroKey) {
    if (!globalConfig) return;
    const Qwerty& q = *Qwerty::getCurrent();
    const auto* owned = ownership(q, heroKey);
    if (!owned) return;
    // A costume's position in this list is also its slot in the ownership array, so the order of
    // the two must agree. The loop stops at the shorter one: with 3 costumes and 5 slots it looks
    // at slots 0 to 2.
    std::vector<const Costume*> costumes = globalConfig->costumesOf(heroKey);
    unit_hero* hero = q.findHero(costumeHeroKey);
    for (size_t i = 0; i < costumes.size() && i < owned->size(); ++i) {
        if ((*owned)[i] != 1) continue;
        const Costume& c = *costumes[i];
        rt::Object* icon = addCostumeIcon(c);
        // The worn costume is recognised by its image. Selecting it draws the frame and texts but
        // also runs the rest of selectCostume, so merely showing a hero writes the same image back
        // and saves the heroes. If no hero is found, the icons appear without a selection.
        if (icon && hero && hero->images == c.image) selectCostume(icon, c);
    }
}

// Returns null when the list content is missing, and listCostumes then skips the selection.
rt::Object* engine::addCostumeIcon(const Costume& costume) {
    rt::Object* content = costumeWindow.costumeListContent.get();
    if (!content) return nullptr;
    std::string path = std::string(pn::costumeIconPrefix) + costume.icon;
    rt::Object* icon = object()->scene().createObject(std::string(pn::costumeObjectPrefix) + keyName(path));
    // The layer is set only if the name lookup gives a valid number; otherwise the icon keeps its
    // default.
    if (int layer = rt::Layers::nameToLayer(ui::uiLayer); layer >= 0) icon->setLayer(layer);
    icon->transform().setParent(&content->transform(), false);
    icon->transform().setLocalScale({0.9f, 0.9f, 1});
    auto* image = icon->addComponent<rt::UiImage>();
    image->sprite = SceneTools::loadSprite(path);
    image->size = {0.6f, 0.5f};
    image->sortingLayer = std::string(ui::popupSortingLayer);
    image->sortingOrder = 7;
    auto* button = icon->addComponent<rt::UiButton>();
    rt::Ref<rt::Object> ref(icon);
    // The costume is captured by value, so the listener does not depend on the caller's object. If
    // the icon reference yields null, selectCostume returns before it changes the hero.
    button->addListener([this, ref, costume] {
        selectCostume(ref.get(), costume);
        playThrough(buttonCostume, strings::clipClick);
    });
    return icon;
}

// Moves the frame to the icon, dresses the current hero, shows the costume's name and effects, and
// saves. Both a click and listCostumes come through here, so the picture, the texts and the saved
// data change together.
void engine::selectCostume(rt::Object* icon, const Costume& costume) {
    CostumeWindow& w = costumeWindow;
    if (!icon) return;
    // 1
    if (rt::Object* old = w.selectedCostumeIcon.get())
        if (rt::Object* frame = old->findChild(pn::costumeFrame)) object()->scene().destroy(frame);
    // 2
    w.selectedCostumeIcon = icon;
    // The frame is a child of the icon, so it is found by name through selectedCostumeIcon and
    // removed at the next selection.
    rt::Object* frame = object()->scene().createObject(std::string(pn::costumeFrame));
    frame->transform().setParent(&icon->transform(), false);
    frame->transform().setLocalScale({1, 1, 1});
    frame->transform().setLocalPosition({0, 0, -1});
    auto* img = frame->addComponent<rt::UiImage>();
    img->sprite = SceneTools::loadSprite(strings::spriteCostumeFrame);
    img->size = {0.66f, 0.56f};
    // Clicks pass through the frame to the icon's button beneath it.
    img->raycastTarget = false;
    img->sortingLayer = std::string(ui::popupSortingLayer);
    img->sortingOrder = 8;
    // 3
    Qwerty& q = *Qwerty::getCurrent();
    // The hero is found through costumeHeroKey, not through the costume, so that field must match
    // the list being shown. Without such a hero the texts still change.
    if (unit_hero* hero = q.findHero(costumeHeroKey)) {
        hero->images = costume.image;
        hero->showBodySprite();
        // A hero that never took the field has no weapon yet: its stats wait for that.
        if (hero->heroWeaponIndex >= 0) hero->refreshStats();
    }
    // 4
    if (selectedHero) selectHero(selectedHero->nama);
    // 5-6
    rt::Object* panel = w.costumePanel.get();
    setChildText(panel, pn::costumeName, costume.name);
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t cut = costume.effect.find(';', start);
        parts.push_back(costume.effect.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    for (size_t n = 1; n <= 4; ++n) {
        std::string line = std::string(pn::effectLinePrefix) + std::to_string(n);
        bool shown = parts.size() >= n;
        setChildActive(panel, line, shown);
        if (shown) setChildText(panel, line, parts[n - 1]);
    }
    // 7
    q.saveHeroes();
}
