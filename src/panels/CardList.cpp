// The card tab: one row per card kind held, with its picture, name, description, the number
// held and a use button.
#include <charconv>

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
        // Names and texts are written into the row's own strings: a list rebuilt on every
        // credited card costs no allocation once its rows have been made.
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, slot).ptr;
        std::string name(pn::cardRowPrefix);  // short: kept inside the string itself
        name.append(digits, end);
        row->setName(std::move(name));
        row->transform().setLocalScale({1, 1, 1});
        if (auto* info = childUiText(row, pn::childInfo)) pn::wrapTextInto(info->text, card->info, infoWidth);
        end = std::to_chars(digits, digits + sizeof digits, q.userCardNumber[static_cast<size_t>(slot)]).ptr;
        if (auto* count = childUiText(row, pn::childCount)) {
            count->text.assign(pn::cardCountPrefix);
            count->text.append(digits, end);
        }
        setChildText(row, pn::childName, card->name);
        setChildPicture(row, pn::childPicture, card->imagePath);
        if (rt::Object* use = row->findChild(pn::cardUseButton))
            if (auto* b = use->getComponent<rt::UiButton>()) b->addListener([this, slot] { useCard(slot); });
    }
}
