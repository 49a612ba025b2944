#pragma once
// The rebirth window's own state and the reward it shows.
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"
#include "runtime/render/TextLabel.h"

class TouchButton;

struct RebirthWindow {
    rt::Ref<rt::Object> rebirthPanel;
    rt::Ref<TouchButton> rebirthPanelMover;
    rt::Ref<rt::Object> buttonRebirthConfirm;
    rt::Ref<rt::Object> txtRebirthStagePoints;
    rt::Ref<rt::Object> txtRebirthLevelPoints;
    rt::Ref<rt::Object> txtRebirthMultiplier;
    rt::Ref<rt::Object> txtRebirthReward;
    rt::Ref<rt::Object> txtRebirthNextStage;
    rt::Ref<rt::Object> txtRebirthLocked;
    int rebirthStagePoints = 0;
    int rebirthLevelPoints = 0;
    float rebirthMultiplier = 0;
    int rebirthTokenReward = 0;
};

namespace rebirth {
// The multiplier of stage s (0 below 1).
float multiplierOf(int stage);
// Tokens of a rebirth: multiplier x (stage points + level points), truncated.
int rewardOf(float multiplier, int stagePoints, int levelPoints);
// The stage at which the multiplier next rises: the next multiple of 50, at least 100.
int nextStageOf(int stage);
}  // namespace rebirth
