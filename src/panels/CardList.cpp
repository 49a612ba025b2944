// The card tab: one row per card kind held, with its picture, name, description, the number
// held and a use button.
#include "data/Card.h"
#include "data/GlobalConfig.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "panels/PanelTools.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
namespace pn = strings::panels;
using namespace engine_util;
using namespace panel_tools;

namespace {
constexpr size_t infoWidth = 38;
}

void engine::initCardPanel() {
    if (!scrollViewCard) scrollViewCard = findAnywhere(ui::scrollViewCard);
    // Laid out in the menu canvas's units like every view: its local scale stays.
    if (rt::Object* v = scrollViewCard.get()) SceneTools::placeAtDesignPoint(v, 160, 402, 9);
}

void engine::refreshCardList() {
    rt::Object* content = scrollViewCard ? scrollViewCard->findChild(pn::scrollContent) : nullptr;
    if (!content) return;
    destroyChildren(content);
    const Qwerty& q = *Qwerty::getCurrent();
    auto& sc = object()->scene();
    for (int slot = Qwerty::cardSlots - 1; slot >= 0; --slot) {
        int kind = q.userCardList[static_cast<size_t>(slot)];
        if (kind == Qwerty::cards_none) continue;
        const Card* card = globalConfig ? globalConfig->findCard(kind) : nullptr;
        if (!card) continue;
        rt::Object* row = sc.instantiate(pn::cardRowTemplate, content);
        if (!row) {
            rt::Log::errorf("card row template {} is missing", pn::cardRowTemplate);
            return;
        }
        row->setName(std::string(pn::cardRowPrefix) + std::to_string(slot));
        row->transform().setLocalScale({1, 1, 1});
        setChildText(row, pn::childInfo, pn::wrapText(card->info, infoWidth));
        setChildText(row, pn::childCount,
                     std::string(pn::cardCountPrefix) + std::to_string(q.userCardNumber[static_cast<size_t>(slot)]));
        setChildText(row, pn::childName, card->name);
        setChildPicture(row, pn::childPicture, card->imagePath);
        if (rt::Object* use = row->findChild(pn::cardUseButton))
            if (auto* b = use->getComponent<rt::UiButton>()) b->addListener([this, slot] { useCard(slot); });
    }
}
