#pragma once
// State of the options window, held by the controller.
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {
class SpriteRenderer;
}
class TouchButton;

struct OptionsWindow {
    rt::Ref<rt::Object> optionsPanel;
    rt::Ref<TouchButton> optionsPanelMover;
    rt::Ref<rt::SpriteRenderer> optBgmOn, optBgmOff, optSfxOn, optSfxOff, optAutoAdvanceOn, optAutoAdvanceOff,
        optParticleOn, optParticleOff, optDamageNumberOn, optDamageNumberOff;
};
