#pragma once
// Texts of the hits, the drops and the end of a stage: damage-number texts, drop object
// names, the stage fades and the messages and log lines of these rules.
#include <array>
#include <string>
#include <string_view>

namespace strings::loot {

// ---- damage numbers ------------------------------------------------------------------
inline constexpr std::string_view dodgeText = "MISS";
inline constexpr std::string_view shieldBlockText = "BLOCK";
inline constexpr std::string_view healPrefix = "+";

// ---- drops -----------------------------------------------------------------------------
// Sorting layer of the field (heroes, enemies, drops).
inline constexpr std::string_view battleSortingLayer = "World";
// Object names of the drops, by DropItem::DropType (0..17).
inline constexpr std::array<std::string_view, 18> dropObjectNames = {
    "drop_gold",      "drop_token",      "drop_diamond",    "drop_card",        "drop_screw",
    "drop_ironPiece", "drop_pumpkin",    "drop_silverOre",  "drop_oldCoin",     "drop_goldScrew",
    "drop_goldDust",  "drop_magicOrb",   "drop_warriorSoul", "drop_dragonScale", "drop_dogBone",
    "drop_woodenBoard", "drop_terraScrew", "drop_terraStar"};
inline constexpr std::string_view cardObtainedPrefix = "New card: ";
inline constexpr std::string_view cardListFullMessage = "Card list full: the card was not kept";
inline constexpr std::string_view inventoryFullMessage = "Material bag full: the piece was not kept";
std::string logCardNotInTable(int kind);
std::string logBadCardDrop(double amount);
std::string logUnknownDrop(int kind);
std::string logUnknownChallenge(std::string_view key);

// ---- stage end ---------------------------------------------------------------------------
inline constexpr std::string_view fadeObjectName = "stageFade";
inline constexpr std::string_view fadeSortingLayer = "Popup";
inline constexpr std::string_view logRebirthRunning = "rebirth already under way: confirmation ignored";

}  // namespace strings::loot
