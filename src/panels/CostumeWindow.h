#pragma once
// State of the costume window, held by the controller (the hero shown is the controller's
// `costumeHeroKey`).
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

class TouchButton;

struct CostumeWindow {
    rt::Ref<rt::Object> costumePanel;
    rt::Ref<TouchButton> costumePanelMover;
    rt::Ref<rt::Object> costumeTabMarker;
    rt::Ref<rt::Object> costumeTabTed, costumeTabClaire, costumeTabLeon;
    rt::Ref<rt::Object> costumeListContent;
    rt::Ref<rt::Object> selectedCostumeIcon;
};
