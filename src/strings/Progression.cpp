/*
 * Joins numbers and texts with the formats and prefixes of the header and returns each result as a
 * new string; eventName alone hands out a view of a fixed table. No call leaves state behind, so
 * the order of calls is free. Only setting looks beyond its arguments and the constants, at the
 * environment.
 */
#include "strings/Progression.h"

#include <fmt/format.h>

#include <cstdlib>

namespace strings::prog {

namespace {
// The position is the event number that eventName takes, so a name put in the middle shifts all
// later ones. Achievement names start at 16 and their progress twins at 25, nine further on.
// Rebirth sits at 21, although it is row 7 of achievementTitles.
constexpr std::array<std::string_view, 33> eventNames = {
    "event_cardLocked", "event_guardianLocked", "event_craftingLocked", "event_costumeLocked",
    "event_tutorial_firstGame", "event_tutorial_levelup", "event_tutorial_guardian", "event_tutorial_crafting",
    "event_tutorial_cards", "event_challengeLocked", "event_tutorial_challenge", "event_tutorial_costume",
    "event_tutorial_gameOver", "event_tutorial_gameOver_2", "event_premium_item_double_attack",
    "event_watch_ads_cooldown", "event_achievement_highest_stage", "event_achievement_enemies_killed",
    "event_achievement_level_up_count", "event_achievement_bosses_killed", "event_achievement_cards_used_count",
    "event_achievement_rebirth_count", "event_achievement_challenge_finished_count",
    "event_achievement_quest_finished_count", "event_tutorial_quest_finished",
    "event_achievement_progress_highest_stage", "event_achievement_progress_enemies_killed",
    "event_achievement_progress_level_up_count", "event_achievement_progress_bosses_killed",
    "event_achievement_progress_cards_used_count", "event_achievement_progress_rebirth_count",
    "event_achievement_progress_challenge_finished_count", "event_achievement_progress_quest_finished_count"};
}  // namespace

// Row 1 with target 50 gives "Defeat 50 zombies"; a row outside 0 to 7 gives an empty string.
std::string achievementTitle(int row, int target) {
    if (row < 0 || row >= static_cast<int>(achievementTitles.size())) return {};
    // The row picks the format at run time, so it can't be checked at compile time; a malformed
    // one throws fmt::format_error here.
    return fmt::format(fmt::runtime(achievementTitles[row]), target);
}

std::string_view eventName(int event) {
    if (event < 0 || event >= static_cast<int>(eventNames.size())) return "event_unknown";
    return eventNames[event];
}

std::string challengeLockText(int stage) { return fmt::format(fmt::runtime(challengeLockFormat), stage); }

std::string rebirthNextStage(int stage) { return fmt::format(fmt::runtime(rebirthNextFormat), stage); }

std::string multiplierText(float m) { return fmt::format("{0}{1}", multiplyPrefix, m); }

std::string rebirthOffer(int tokens) { return fmt::format(fmt::runtime(rebirthOfferFormat), tokens); }

// 65 gives "01:05", 600 gives "10:00" and 6000 gives "100:00", as minutes never roll over into
// hours.
std::string cooldownText(int seconds) {
    if (seconds < 0) seconds = 0;
    std::string out;
    if (seconds < 600) out += leadingZero;
    out += std::to_string(seconds / 60);
    out += timeSeparator;
    int s = seconds % 60;
    if (s < 10) out += leadingZero;
    out += std::to_string(s);
    return out;
}

std::string logTipQueued(int slot, std::string_view text) { return fmt::format("tip {0} queued: {1}", slot, text); }
std::string logTipDropped(std::string_view text) { return fmt::format("tip queue full, tip dropped: {0}", text); }
std::string logTipBoxY(float y) { return fmt::format("tip box y {0}", y); }

std::string adFailed(std::string_view message, std::string_view code, std::string_view info) {
    return fmt::format(fmt::runtime(adFailedFormat), message, code, info);
}

std::string sponsorCountdown(int seconds) { return fmt::format("Reward in {0}", seconds); }
std::string sponsorLog(std::string_view what) { return fmt::format("offline ads: {0}", what); }

std::string setting(std::string_view name, std::string_view fallback) {
    // std::getenv needs a terminated string, which a string_view doesn't promise, hence the copy
    // of the name.
    const char* v = std::getenv(std::string(name).c_str());
    if (v && *v) return v;
    return std::string(fallback);
}

}  // namespace strings::prog
