#pragma once
// State of the guardian tab's pick window, held by the controller.
#include <array>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {
class TextLabel;
}

struct GuardianWindow {
    rt::Ref<rt::TextLabel> txtSummonCost;
    rt::Ref<rt::Object> guardianPickPanel;
    rt::Ref<rt::Object> guardianPickCard;
    // Summon candidates (Qwerty::Guardians values), shuffled; replaced at each summon.
    std::array<int, 99> guardianCandidates{};
    int guardianCandidateCount = 0;
    int guardianPickIndex = 0;
};
