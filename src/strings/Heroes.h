#pragma once
// Texts of the heroes in battle and of their bullets: object names, the sorting layers they
// draw on, the revive countdown's look and the log lines.
#include <string>
#include <string_view>

#include "strings/Art.h"

namespace strings::heroes {

// The sorting layer of heroes, their weapons and their bullets on the field.
inline constexpr std::string_view battleSortingLayer = "World";
// The revive countdown label lives under the menu canvas, above the field.
inline constexpr std::string_view countdownSortingLayer = "UI";

// Object names: the weapon object (prefix + the hero's look) and the countdown label (prefix +
// the hero's name).
inline constexpr std::string_view weaponObjectPrefix = "weapon_";
inline constexpr std::string_view countdownObjectPrefix = "reviveCountdown_";
inline constexpr std::string_view countdownFontPath = strings::fontBoldPath;
inline constexpr std::string_view timeSeparator = ":";

// Bullet objects (short enough to be kept without new memory at every launch).
inline constexpr std::string_view heroShotObject = "heroShot";
inline constexpr std::string_view arrowObject = "hellfireArrow";
inline constexpr std::string_view virtueObject = "virtueBolt";
inline constexpr std::string_view stolenGoldObject = "stolenGold";

// The attack interval as the hero panel shows it (seconds).
std::string intervalText(float seconds);

// ---- log lines --------------------------------------------------------------------------
std::string logNoDefaultWeapon(std::string_view heroName);
std::string logWeaponListFull(std::string_view heroName, int slotTaken);
std::string logWeaponFadedOut(std::string_view heroName);
std::string logWeaponFadingIn(std::string_view heroName);
std::string logWeaponSwapDelay(std::string_view heroName, int framesLeft);
// The immunity blink, every half second of it ({0}: the hero's name): formats, so the log
// writes the line without building a string.
inline constexpr std::string_view logBlinkOn = "{0}: immune blink on";
inline constexpr std::string_view logBlinkOff = "{0}: immune blink off";
inline constexpr std::string_view logBulletWithoutShooter = "a bullet was launched without a shooter or target";

}  // namespace strings::heroes
