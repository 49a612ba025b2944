#pragma once
// The store tab's own state: its offers, the cooldown label and the reward popup.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"
#include "runtime/render/TextLabel.h"

class TouchButton;

struct StoreTab {
    // One offer: row kind, three empty entries, title, description, price, image, offer kind
    // or video marker, pack size or costume slot, hero key.
    using Row = std::array<std::string, 11>;
    std::vector<Row> storeRows;
    // The label that shows the running free-diamond cooldown; none when no cooldown shows.
    rt::Ref<rt::Object> txtAdCooldown;
    rt::Ref<rt::Object> rewardPopup;
    rt::Ref<TouchButton> rewardPopupMover;
    // A video reward that arrived while the reward popup was open: granted when it closes.
    std::optional<Row> heldVideoReward;
};
