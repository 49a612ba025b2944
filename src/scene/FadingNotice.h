#pragma once
// A notice that fades in, holds and fades out by itself, then destroys its object. The object
// carries a text label; a background child (with a sprite) and an optional icon child are
// found by name.
#include <string>

#include "runtime/core/Math.h"
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

class FadingNotice : public rt::Component {
public:
    rt::Color textColor{1, 1, 1, 1};
    rt::Color backColor{1, 1, 1, 1};
    rt::Color frameColor{1, 1, 1, 1};
    int phase = -1;  // -1 not started, 0 fading in, 1 holding, 2 fading out, 99 finished
    int holdFrames = 0;
    rt::Ref<rt::Object> backObject;
    rt::Ref<rt::Object> frameObject;

    void show(const std::string& text);
    void onUpdate() override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "FadingNotice"; }
    bool recyclable() const override;
    void resetTo(const rt::Component& prototype) override;

private:
    void applyColors();
};
