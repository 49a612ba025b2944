// Art and sound names of holdline: sprite folders, sprite keys, clip paths,
// music, templates and the font, each by its role in the game.
//
// A sprite key is a group word, the key separator and a name: "menu/tab_unit_on"
// looks "tab_unit_on" up in the menu sprite list; a key whose group is not one
// of the five group words is a texture path taken whole ("sprites/bg/bg_03").
#pragma once

#include <string_view>

namespace strings {

// ---- sprite folders (one sprite list each) ---------------------------------
inline constexpr std::string_view spriteFolderHero = "sprites/hero";
inline constexpr std::string_view spriteFolderEnemy = "sprites/enemy";
inline constexpr std::string_view spriteFolderMenu = "sprites/menu";
inline constexpr std::string_view spriteFolderWeapon = "sprites/weapon";
inline constexpr std::string_view spriteFolderItems = "sprites/items";
inline constexpr std::string_view spriteFolderCardsGuardians = "sprites/cards_guardians";

// ---- sprite keys -----------------------------------------------------------
inline constexpr std::string_view keySeparator = "/";
inline constexpr std::string_view groupMenu = "menu";
inline constexpr std::string_view groupWeapon = "weapon";
inline constexpr std::string_view groupItems = "items";
inline constexpr std::string_view groupCards = "cards";
inline constexpr std::string_view groupGuardians = "guardians";

// ---- clips -----------------------------------------------------------------
inline constexpr std::string_view clipClick = "sounds/click";
inline constexpr std::string_view clipSelect = "sounds/select";  // also the hero-select clip
inline constexpr std::string_view clipHeroSelect = "sounds/select";
inline constexpr std::string_view clipPickUp = "sounds/pickup";
inline constexpr std::string_view clipLevelUp = "sounds/levelup";
inline constexpr std::string_view clipWeaponVoice1 = "sounds/weapon_voice_1";
inline constexpr std::string_view clipWeaponVoice2 = "sounds/weapon_voice_2";
inline constexpr std::string_view clipQuestClaim = "sounds/quest_claim";
inline constexpr std::string_view clipMessage = "sounds/message";
inline constexpr std::string_view clipPurchase = "sounds/purchase";
inline constexpr std::string_view clipClose = "sounds/close";
inline constexpr std::string_view clipChallengeStart = "sounds/challenge_start";

// ---- music -----------------------------------------------------------------
inline constexpr std::string_view music1 = "music/bgm_1";
inline constexpr std::string_view music2 = "music/bgm_2";
inline constexpr std::string_view music3 = "music/bgm_3";

// ---- font ------------------------------------------------------------------
inline constexpr std::string_view fontPath = "fonts/DejaVuSans";
inline constexpr std::string_view fontBoldPath = "fonts/DejaVuSans-Bold";

}  // namespace strings
