// The HUD labels, the gold pulse, centre messages, top notices and the tab badges.
#include "game/engine.h"

#include <algorithm>

#include "game/EngineUtil.h"
#include "game/GameData.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/FadingNotice.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
using namespace engine_util;

namespace {

// Characters of a UTF-8 text (its bytes less the continuation bytes).
size_t characterCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// ---- HUD ----------------------------------------------------------------------------------

void engine::refreshHud() {
    if (auto* t = txtStage.get()) {
        if (!_gameChallengeActive.empty()) {
            std::string title = _gameChallengeActive;
            if (_gameChallengeActive == ui::challengeKey1) title = ui::challengeTitle1;
            else if (_gameChallengeActive == ui::challengeKey2) title = ui::challengeTitle2;
            else if (_gameChallengeActive == ui::challengeKey3) title = ui::challengeTitle3;
            t->text = title + std::string(ui::challengeSeparator) + std::to_string(_gameChallengeStage);
        } else {
            t->text = std::string(ui::stagePrefix) + std::to_string(gamedata::userStage());
        }
        // A long title (a challenge's name) is set smaller so that it stays on its ribbon.
        if (stageLabelFontSize_ == 0) stageLabelFontSize_ = t->fontSize;
        size_t chars = characterCount(t->text);
        constexpr size_t kFits = 11;
        t->fontSize = chars > kFits ? std::max(12, static_cast<int>(stageLabelFontSize_ * kFits / chars))
                                    : stageLabelFontSize_;
    }
    if (auto* t = txtGold.get()) t->text = gamedata::goldText();
    if (auto* t = txtDiamond.get()) t->text = gamedata::diamondText();
    if (auto* t = txtToken.get()) t->text = gamedata::tokenText();
}

void engine::refreshEnemiesLeftLabel() {
    if (auto* t = txtEnemiesLeft.get()) t->text = ui::enemiesLeft(enemiesLeft);
}

void engine::animateGoldLabel() {
    auto* label = txtGold.get();
    if (!label) return;
    auto& tr = label->object()->transform();
    float s = tr.localScale().x;
    switch (txtGold_animationState) {
        case 1:
            s = 0.0045f;
            txtGold_animationState = 2;
            break;
        case 2:
            s += 0.00006f;
            if (static_cast<double>(s) >= 0.0054) txtGold_animationState = 3;
            break;
        case 3:
            s -= 0.00006f;
            if (static_cast<double>(s) <= 0.0045) {
                s = 0.0045f;
                txtGold_animationState = 0;
            }
            break;
        default:
            return;
    }
    tr.setLocalScale({s, s, 1});
}

namespace {

// A long text is set smaller so that it stays inside its box (about 0.52 em a character in
// the bold face; `width` in the notice's local units).
void fitText(rt::Object* notice, const std::string& text, float width) {
    auto* label = notice ? notice->getComponent<rt::TextLabel>() : nullptr;
    if (!label) return;
    size_t chars = characterCount(text);
    if (chars == 0) return;
    float need = static_cast<float>(chars) * 0.52f * static_cast<float>(label->fontSize);
    if (need > width) label->fontSize = std::max(12, static_cast<int>(width / (static_cast<float>(chars) * 0.52f)));
}

// The notice's text is centred over its background; beside an icon at the background's left
// end it is set in a box that ends short of the icon on both sides, so that it never runs
// over the picture whatever the picture's width (the box shrinks a longer text to fit).
void keepTextRightOfIcon(rt::Object* notice, rt::Object* icon) {
    auto* label = notice ? notice->getComponent<rt::TextLabel>() : nullptr;
    rt::Object* back = notice ? notice->findChild(ui::noticeBackground) : nullptr;
    auto* backRenderer = back ? back->getComponent<rt::SpriteRenderer>() : nullptr;
    if (!label || !backRenderer) return;
    rt::Rect b;
    if (!backRenderer->worldBounds(b)) return;
    const rt::Transform& t = notice->transform();
    rt::Vec3 c = t.position();
    float k = t.lossyScale().x;
    if (!(k > 0)) return;
    constexpr float gap = 10;  // notice units between the icon and the text
    float half = b.w / 2 / k - gap;
    if (auto* r = icon ? icon->getComponent<rt::SpriteRenderer>() : nullptr) {
        rt::Rect ib;
        if (r->worldBounds(ib)) half = std::min(half, (c.x - (ib.x + ib.w)) / k - gap);
    }
    if (half > 0) label->box = {2 * half, b.h / k};
}

// Messages and notices are seen whole over open windows and the buttons' captions: the
// notice's background and icon (which showing put on the interface and icon layers) go on
// the notice layer, under its text.
void liftAboveWindows(rt::Object* notice) {
    if (!notice) return;
    auto lift = [](rt::Object* o, int order) {
        if (auto* r = o ? o->getComponent<rt::SpriteRenderer>() : nullptr) {
            r->sortingLayer.assign(ui::noticeSortingLayer);
            r->sortingOrder = order;
        }
    };
    lift(notice->findChild(ui::noticeBackground), 0);
    lift(notice->findChild(ui::noticeIcon), 1);
}

}  // namespace

void engine::showMessage(const std::string& text) {
    if (messageTimer <= 0) {
        messagePopup = object()->scene().instantiate(ui::noticeTemplate, canvas_popup.get());
        if (auto* m = messagePopup.get()) {
            SceneTools::placeAtDesignPoint(m, 160, 268.5f, 5);
            messageTimer = 120;
            if (auto* back = m->findChild(ui::noticeBackground))
                if (auto* r = back->getComponent<rt::SpriteRenderer>()) r->color = {0, 0, 0, 1};
            fitText(m, text, 550);
            if (auto* fn = m->getComponent<FadingNotice>()) fn->show(text);
            liftAboveWindows(m);
        } else {
            rt::Log::errorf("notice template {} is missing", ui::noticeTemplate);
        }
    }
    // The message clip plays also for a message that is dropped, through the pause button:
    // it is active on every tab and under every window.
    playThrough(buttonPause, strings::clipMessage);
}

void engine::showNotice(const std::string& text, const std::string& iconKey) { showNotice({}, text, iconKey); }

// A notice with a picture is built from the template that carries the icon child, so that a
// finished notice goes back whole to the scene's kept instances and the next one is made from
// it; its text is written into the controller's own buffer.
void engine::showNotice(std::string_view lead, std::string_view text, std::string_view iconKey) {
    if (noticeTimer > 0) return;
    noticeText_.assign(ui::noticePrefix).append(lead).append(text);
    const bool withIcon = !iconKey.empty();
    noticePopup = object()->scene().instantiate(withIcon ? ui::noticeIconTemplate : ui::noticeTemplate,
                                                canvas_popup.get());
    auto* n = noticePopup.get();
    if (!n) {
        rt::Log::errorf("notice template {} is missing", withIcon ? ui::noticeIconTemplate : ui::noticeTemplate);
        return;
    }
    SceneTools::placeAtDesignPoint(n, 160, 78, 5);
    noticeTimer = 60;
    if (auto* back = n->findChild(ui::noticeBackground)) {
        rt::Vec3 s = back->transform().localScale();
        back->transform().setLocalScale({s.x * 0.8f, s.y * 2.f, s.z});
        if (auto* r = back->getComponent<rt::SpriteRenderer>()) r->color = {0.15f, 0.32f, 0.52f, 1};
    }
    rt::Object* icon = withIcon ? n->findChild(ui::noticeIcon) : nullptr;
    if (icon) {
        if (auto* r = icon->getComponent<rt::SpriteRenderer>()) r->sprite = SceneTools::loadSprite(iconKey);
        bool wide = iconKey.find(strings::wideIconMarker) != std::string_view::npos;
        icon->transform().setLocalPosition({wide ? -213.f : -230.f, 0, 0});
    }
    fitText(n, noticeText_, withIcon ? 350.f : 440.f);
    if (auto* fn = n->getComponent<FadingNotice>()) fn->show(noticeText_);
    liftAboveWindows(n);
    keepTextRightOfIcon(n, icon);
}

// A notice lives 171 frames and the next may come 60 frames after it, so three can be on screen
// at once, and two messages (one every 120 frames); icon-less notices and messages share their
// template. They are built here, at the start, rather than in the frame that first shows one.
void engine::prepareNotices() {
    rt::Scene& s = object()->scene();
    s.prepareInstances(ui::noticeTemplate, 5);
    s.prepareInstances(ui::noticeIconTemplate, 3);
    if (auto* canvas = canvas_popup.get()) canvas->reserveChildren(canvas->children().size() + 8);
}

// ---- badges -------------------------------------------------------------------------------

rt::Object* engine::addBadge(rt::Object* parent, rt::Vec3 local) {
    rt::Object* b = createSprite(std::string(strings::spriteBadge), std::string(ui::badgeObject), 0, 0, -10, parent);
    if (b) {
        b->transform().setLocalScale({1, 1, 1});
        b->transform().setLocalPosition(local);
    }
    return b;
}

void engine::addCardBadge() {
    if (gamedata::lastActiveToggle() == ui::tabCard || !toggleCard || badgeOf(toggleCard)) return;
    addBadge(toggleCard.get(), {-0.234f, 0.032f, -10});
}

void engine::removeCardBadge() {
    if (auto* b = badgeOf(toggleCard)) object()->scene().destroy(b);
}

void engine::showQuestBadge() {
    if (gamedata::lastActiveToggle() != ui::tabQuest && toggleQuest) {
        if (auto* b = badgeOf(toggleQuest)) {
            b->setActive(true);
        } else if (auto* nb = addBadge(toggleQuest.get(), {-0.234f, 0.032f, -10})) {
            if (auto* tb = nb->getComponent<TouchButton>()) tb->pulse(1.5f, 0.7f);
        }
    }
    startTutorial(gamedata::eventTutorialQuestFinished());
}

void engine::hideQuestBadge() {
    if (auto* b = badgeOf(toggleQuest)) b->setActive(false);
}

void engine::addCraftingBadge() {
    if (!buttonCrafting || badgeOf(buttonCrafting)) return;
    addBadge(buttonCrafting.get(), {-0.095f, 0.097f, -10});
}

void engine::removeCraftingBadge() {
    if (auto* b = badgeOf(buttonCrafting)) object()->scene().destroy(b);
}

// The game's event trail (a costume unlocked, a boss killed): one debug line for the event
// and one for each of its details, so a run's log tells what happened in play.
void engine::traceEvent(const std::string& text) { rt::Log::debug(fmt::format(ui::traceEventFormat, text)); }
void engine::traceEventDetail(const std::string& text) {
    rt::Log::debug(fmt::format(ui::traceEventDetailFormat, text));
}
