#pragma once
// State of the crafting window, held by the controller (the offered weapon kinds themselves
// are the controller's `craftableWeapons`).
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {
class TextLabel;
class UiImage;
}  // namespace rt
class TouchButton;

struct CraftingWindow {
    rt::Ref<rt::Object> craftingPanel;
    rt::Ref<TouchButton> craftingPanelMover;
    rt::Ref<rt::Object> craftingPanelPart;
    rt::Ref<rt::Object> craftingWeaponList;
    rt::Ref<rt::UiImage> craftingWeaponImage;
    rt::Ref<rt::TextLabel> txtCraftingName;
    rt::Ref<rt::TextLabel> txtCraftingInfo;
    rt::Ref<TouchButton> craftingCraftButton;
    int craftingTierShown = 0;
    int craftingTier = 0;
    int craftingNextTierStage = -1;
    int selectedCraftWeapon = 0;
    rt::Ref<rt::Object> selectedCraftEntry;
};
