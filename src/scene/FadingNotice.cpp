/*
 * Drives a notice through its phases: show() sets the text, looks up the background and icon
 * children and starts the fade from transparent, and onUpdate() then moves one step per call. The
 * three colour fields are working copies that applyColors() writes, clamped, to the label and
 * sprites. The text's alpha alone decides when a fade ends, even if the object has no label. When
 * the fade out is done, the object is destroyed.
 */
#include "scene/FadingNotice.h"

#include <nlohmann/json.hpp>

#include <typeinfo>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "strings/Ui.h"

namespace {
rt::SpriteRenderer* spriteOf(const rt::Ref<rt::Object>& o) {
    return o ? o->getComponent<rt::SpriteRenderer>() : nullptr;
}
// What is drawn never leaves [0, 1], even when the alpha steps overshoot in the last frame.
rt::Color drawable(rt::Color c) { return c.clamped(); }
}  // namespace

void FadingNotice::show(const std::string& text) {
    phase = 0;
    holdFrames = 120;
    auto* label = object()->getComponent<rt::TextLabel>();
    if (label) {
        label->text = text;
        textColor = label->color;
    }
    textColor.a = 0;

    backObject = object()->findChild(strings::ui::noticeBackground);
    auto* back = spriteOf(backObject);
    if (back) {
        rt::Log::debug("notice background found");
        back->sortingLayer.assign(strings::ui::uiLayer);
        backColor = back->color;
    } else {
        // A template without its background shows the text alone.
        rt::Log::errorf("notice {}: no background child with a sprite; showing the text alone", object()->name());
    }

    if (auto* icon = object()->findChild(strings::ui::noticeIcon)) {
        frameObject = icon;
        float zScale = backObject ? backObject->transform().localScale().z : 1.f;
        icon->transform().setLocalScale({223, 223, zScale});
        if (auto* r = icon->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer.assign(strings::ui::iconSortingLayer);
            frameColor = r->color;
        }
        frameColor.a = 0;
    } else {
        frameColor = {1, 1, 1, 1};
        frameObject = nullptr;
    }
    backColor.a = 0;
    // Written at once with the alphas at 0, so the notice does not appear at full strength before
    // the first update.
    applyColors();
}

void FadingNotice::applyColors() {
    if (auto* label = object()->getComponent<rt::TextLabel>()) label->color = drawable(textColor);
    if (auto* back = spriteOf(backObject)) back->color = drawable(backColor);
    if (auto* icon = spriteOf(frameObject)) icon->color = drawable(frameColor);
}

void FadingNotice::onUpdate() {
    switch (phase) {
        case -1:
            rt::Log::errorf("notice {} was never shown", object()->name());
            break;
        case 0:
            textColor.a += 0.04f;
            backColor.a += 0.04f;
            if (frameObject) frameColor.a += 0.04f;
            applyColors();
            // Steps of 0.04 take about 25 updates to get from 0 to 1.
            if (textColor.a >= 1) phase = 1;
            break;
        case 1:
            // The count is tested before it is lowered: from 120, 120 updates bring it to 0 and
            // the next one starts the fade out.
            if (holdFrames <= 0)
                phase = 2;
            else
                --holdFrames;
            break;
        case 2:
            textColor.a -= 0.04f;
            backColor.a -= 0.04f;
            if (frameObject) frameColor.a -= 0.04f;
            applyColors();
            if (textColor.a <= 0) {
                rt::Log::debugf("notice {} faded out", object()->name());
                // Set before destroy(), so an update that still arrives falls to the default case
                // and does not ask for destruction again.
                phase = 99;
                object()->scene().destroy(object());
            }
            break;
        default:
            break;
    }
}

// The exact type is compared, so a derived class answers false: resetTo() copies just the fields
// declared in this class.
bool FadingNotice::recyclable() const { return typeid(*this) == typeid(FadingNotice); }
void FadingNotice::resetTo(const rt::Component& prototype) {
    // The cast is unchecked, so the prototype must be a FadingNotice. The child references are
    // dropped rather than copied; show() finds them again.
    const auto& p = static_cast<const FadingNotice&>(prototype);
    textColor = p.textColor;
    backColor = p.backColor;
    frameColor = p.frameColor;
    phase = p.phase;
    holdFrames = p.holdFrames;
    backObject = nullptr;
    frameObject = nullptr;
}

void FadingNotice::dumpTo(nlohmann::json& out) const {
    out["phase"] = phase;
    out["holdFrames"] = holdFrames;
}
