#pragma once
// The challenge window's own state and its exchange offers.
#include <string>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

class TouchButton;

struct ChallengeWindow {
    rt::Ref<rt::Object> challengePanel;
    rt::Ref<TouchButton> challengePanelMover;
    int challengePanelCloseDelay = 0;
    rt::Ref<rt::Object> challengeTabContent;
    rt::Ref<rt::Object> challengeRowContent;
    rt::Ref<rt::Object> challengeCurrencyImage;
    rt::Ref<rt::Object> txtChallengeCurrency;
    rt::Ref<rt::Object> txtChallengeNote;
    rt::Ref<rt::Object> txtChallengeTitle;
    rt::Ref<rt::Object> txtChallengeText;
    rt::Ref<rt::Object> selectedChallengeTab;
};

// One offer of a challenge tab, its fields in their documented order.
struct ExchangeOffer {
    std::string picture;
    std::string name;
    std::string price;
    std::string currencyIcon;
    std::string kind;   // card, costume or weapon row word
    std::string id;     // card kind, costume slot or weapon, as decimal text
    std::string heroKey;  // costume rows only
};

namespace challenges {
inline constexpr int count = 3;
// Stages of challenge n (1 to 3); 0 outside.
int stagesOf(int n);
// The challenge's currency (Qwerty::Items); -1 outside.
int currencyOf(int n);
}  // namespace challenges
