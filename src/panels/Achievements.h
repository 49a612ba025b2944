#pragma once
// The achievements window's own state and its tier tables.
#include <array>
#include <span>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

class TouchButton;

struct AchievementWindow {
    rt::Ref<rt::Object> achievementPanel;
    rt::Ref<TouchButton> achievementPanelMover;
    rt::Ref<rt::Object> achievementListContent;
};

namespace achievements {

inline constexpr int rowCount = 8;
inline constexpr int maxStars = 14;

// Tier targets and diamond rewards of each row; entry t belongs to tier t + 1.
inline constexpr std::array<int, 14> stageTargets = {10, 20, 50, 100, 150, 250, 350, 500, 700, 1000, 1500, 2000, 2500, 3500};
inline constexpr std::array<int, 14> stageRewards = {5, 5, 5, 5, 10, 10, 15, 20, 25, 30, 35, 40, 45, 60};
inline constexpr std::array<int, 9> killTargets = {100, 500, 1000, 2000, 4000, 8000, 15000, 30000, 60000};
inline constexpr std::array<int, 9> killRewards = {5, 5, 5, 10, 10, 15, 25, 40, 60};
inline constexpr std::array<int, 10> levelUpTargets = {20, 50, 100, 150, 300, 500, 1000, 2000, 3000, 5000};
inline constexpr std::array<int, 10> levelUpRewards = {5, 5, 5, 10, 10, 15, 20, 25, 40, 60};
inline constexpr std::array<int, 8> bossTargets = {10, 20, 40, 80, 150, 300, 500, 1000};
inline constexpr std::array<int, 8> bossRewards = {5, 5, 5, 10, 10, 20, 30, 50};
inline constexpr std::array<int, 9> cardTargets = {10, 30, 60, 150, 300, 500, 1000, 2000, 5000};
inline constexpr std::array<int, 9> cardRewards = {5, 5, 5, 10, 20, 30, 40, 50, 60};
inline constexpr std::array<int, 9> challengeTargets = {1, 2, 3, 5, 7, 10, 15, 20, 30};
inline constexpr std::array<int, 9> challengeRewards = {5, 5, 5, 10, 15, 20, 30, 45, 60};
inline constexpr std::array<int, 10> questTargets = {10, 20, 40, 80, 150, 300, 500, 1000, 1500, 3000};
inline constexpr std::array<int, 10> questRewards = {5, 5, 5, 5, 10, 15, 20, 30, 45, 60};
inline constexpr std::array<int, 7> rebirthTargets = {1, 2, 3, 5, 7, 10, 15};
inline constexpr std::array<int, 7> rebirthRewards = {5, 5, 5, 10, 15, 30, 50};

struct Row {
    int counterEvent;
    int claimedEvent;
    std::span<const int> targets;
    std::span<const int> rewards;
};
// The eight rows in display order.
const std::array<Row, rowCount>& rows();

// Whole percent of the counter against the target, in 64 bits (a counter near the top of
// the int range times 100 does not fit 32 bits); 0 for a target of 0.
long long progressPercent(long long counter, int target);

}  // namespace achievements
