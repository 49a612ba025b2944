// Texts of the game data: amount suffixes and formats, save-state keys, hero names and
// looks, catalogue names, icons and descriptions, table names, resource paths and the
// messages of the save state, each by its role.
//
// Sprite keys follow the art name table (strings/Art.h): a group word, "/" and a name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "strings/Art.h"

namespace strings {

// ---- amounts ----------------------------------------------------------------------------
// Suffix of each power of one thousand, from 10^3 (entry 0 here, entry 1 of an amount's
// table) to 10^195. Parsing splits amount texts at digits, so no suffix holds a digit, a
// sign, a point, a blank or the letter e of exponent notation; all are distinct.
inline constexpr std::array<std::string_view, 65> amountSuffixes = {
    "K",  "M",  "B",  "T",                                                    // 10^3 .. 10^12
    "aa", "ab", "ac", "ad", "af", "ag", "ah", "ai", "aj", "ak", "al", "am", "an",
    "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az",
    "ba", "bb", "bc", "bd", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn",
    "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz",
    "ca", "cb", "cc", "cd", "cf", "cg", "ch", "ci", "cj", "ck", "cl"};
// Between the digits of a shown amount (1.23K).
inline constexpr std::string_view amountDisplaySeparator = ".";
// Shown for an amount that has outgrown every number.
inline constexpr std::string_view amountInfinite = "MAX";
// How an amount is written into the store: shortest text that reads back to the same
// double, plain or exponent form, always ending in a digit, never locale-dependent.
inline constexpr std::string_view amountNumberFormat = "{}";
inline constexpr std::string_view zeroAmount = "0";
inline constexpr std::string_view oneAmount = "1";
inline constexpr std::string_view newGameEnemyHp = "10";
inline constexpr std::string_view startingLevelUpCost = "10";
inline constexpr std::string_view gameVersion = "1.0.0";

// ---- integer lists -------------------------------------------------------------------
inline constexpr std::string_view listSeparator = ",";

// ---- save-state keys -------------------------------------------------------------------
inline constexpr std::string_view keySavedFlag = "saved";
inline constexpr std::string_view keyStage = "userStage";
inline constexpr std::string_view keyGold = "userGold";
inline constexpr std::string_view keyDiamond = "userDiamond";
inline constexpr std::string_view keyToken = "userToken";
inline constexpr std::string_view keyEvents = "userEvent";
inline constexpr std::string_view keyAutoAdvance = "opt_autoAdvance";
inline constexpr std::string_view keyMusic = "opt_bgm";
inline constexpr std::string_view keySound = "opt_sfx";
inline constexpr std::string_view keyParticle = "opt_particle";
inline constexpr std::string_view keyDamageNumber = "opt_damageNumber";
inline constexpr std::string_view keyLastTab = "last_activeToggle";
inline constexpr std::string_view keyWeapons = "userWeapons";
inline constexpr std::string_view prefixHeroLevel = "heroLevel_";
inline constexpr std::string_view prefixHeroImages = "heroImages_";
inline constexpr std::string_view prefixHeroUnlocked = "heroUnlocked_";
inline constexpr std::string_view prefixHeroLevelUpCost = "heroLevelupCost_";
inline constexpr std::string_view prefixHeroWeaponIndex = "heroWeaponIndex_";
inline constexpr std::string_view keyBaseEnemyHp = "baseEnemyHP";
inline constexpr std::string_view keyEnemyHp = "userEnemyHP";
inline constexpr std::string_view keyGuardianList = "userGuardianList";
inline constexpr std::string_view keyGuardianLevel = "userGuardianLevel";
inline constexpr std::string_view keySummonCost = "guardianSummonCost";
inline constexpr std::string_view prefixCardKind = "userCardList_";
inline constexpr std::string_view prefixCardCount = "userCardNumber_";
inline constexpr std::string_view keyInventoryList = "userInventoryList";
inline constexpr std::string_view keyInventoryNumber = "userInventoryNumber";
inline constexpr std::string_view keyCostumeTed = "userCostume_ted";
inline constexpr std::string_view keyCostumeClaire = "userCostume_claire";
inline constexpr std::string_view keyCostumeLeon = "userCostume_leon";
inline constexpr std::string_view keyQuests = "userQuest";
// What is on its way to the counters (drops in flight, material pieces not yet in the
// stored inventory): kept beside the counters until it lands, credited at the next start.
inline constexpr std::string_view keyPendingGold = "pendingGold";
inline constexpr std::string_view keyPendingDiamond = "pendingDiamond";
inline constexpr std::string_view keyPendingToken = "pendingToken";
inline constexpr std::string_view keyPendingCards = "pendingCards";  // a count per card kind
inline constexpr std::string_view keyPendingItems = "pendingItems";  // a count per material kind
// A numbered key: prefix followed by the slot in plain decimal digits.
std::string numberedKey(std::string_view prefix, int slot);

// ---- heroes ------------------------------------------------------------------------------
inline constexpr std::string_view heroNameWall = "Wall";
inline constexpr std::string_view heroNameTed = "Ted";
inline constexpr std::string_view heroNameClaire = "Claire";
inline constexpr std::string_view heroNameSmith = "Smith";
inline constexpr std::string_view heroNameLeon = "Leon";
inline constexpr std::string_view heroFullNameWall = "Old Rampart";
inline constexpr std::string_view heroFullNameTed = "Ted Harrow";
inline constexpr std::string_view heroFullNameClaire = "Claire Vantis";
inline constexpr std::string_view heroFullNameSmith = "Smith Orrin";
inline constexpr std::string_view heroFullNameLeon = "Leon Castell";
inline constexpr std::string_view heroNickWall = "Rampart";
inline constexpr std::string_view heroNickTed = "Ted";
inline constexpr std::string_view heroNickClaire = "Claire";
inline constexpr std::string_view heroNickSmith = "Smith";
inline constexpr std::string_view heroNickLeon = "Leon";
// Name and look of a unit before anything sets them.
inline constexpr std::string_view defaultUnitName = "unit";

// Costume looks that carry a bonus: slots 1 to 4 of each hero's looks in the art table
// (they equal the image field of the matching costume rows).
inline constexpr std::string_view costumeT1 = costumeLooksTed[1];
inline constexpr std::string_view costumeT2 = costumeLooksTed[2];
inline constexpr std::string_view costumeT3 = costumeLooksTed[3];
inline constexpr std::string_view costumeT4 = costumeLooksTed[4];
inline constexpr std::string_view costumeC1 = costumeLooksClaire[1];
inline constexpr std::string_view costumeC2 = costumeLooksClaire[2];
inline constexpr std::string_view costumeC3 = costumeLooksClaire[3];
inline constexpr std::string_view costumeC4 = costumeLooksClaire[4];
inline constexpr std::string_view costumeL1 = costumeLooksLeon[1];
inline constexpr std::string_view costumeL2 = costumeLooksLeon[2];
inline constexpr std::string_view costumeL3 = costumeLooksLeon[3];
inline constexpr std::string_view costumeL4 = costumeLooksLeon[4];

// ---- log lines ----------------------------------------------------------------------------
std::string logEquipWeapon(std::string_view heroName, int baseHp);
std::string logTenjinDiscount(float factor);
std::string logEquipBadIndex(std::string_view heroName, int index);
std::string logNoController(std::string_view what);

// ---- save-state messages ---------------------------------------------------------------
inline constexpr std::string_view msgSlotListFull = "No free slot left in the weapon or guardian list";
inline constexpr std::string_view msgCardListFull = "No free slot left in the card list";
inline constexpr std::string_view msgInventoryFull = "No free slot left in the material list";
std::string msgHeroNotFound(std::string_view name);
inline constexpr std::string_view msgMissingItemIcon = "No icon for material";
inline constexpr std::string_view msgMissingItemName = "No name for material";
std::string msgBadList(size_t validCount, size_t arraySize);
std::string msgBadAmount(std::string_view key);
// One line for a loaded key that had to be repaired: what was wrong, each part in turn.
std::string msgRepairedKey(std::string_view key, const std::vector<std::string>& what);
// Damaged saves (kept aside before the repaired values are written).
// The rewards still on their way when the game last stopped, credited at start-up.
std::string logPendingCredited(std::string_view gold, std::string_view diamonds, std::string_view tokens, int cards,
                               int materials);
inline constexpr std::string_view msgNewGameOverStore = "no saved game in it; a new game is written over it";
inline constexpr std::string_view msgRepairedLoad = "the saved game had damaged values; they are written again repaired";
inline constexpr std::string_view traceCostumeUnlock = "costume_unlock";
inline constexpr std::string_view traceCostumeDetailSlot = "slot";
inline constexpr std::string_view traceCostumeDetailHero = "hero";
inline constexpr std::string_view traceCostumeDetailStage = "stage";

// ---- catalogue -----------------------------------------------------------------------------
inline constexpr std::string_view fallbackName = "Unknown";
inline constexpr std::string_view fallbackGuardianName = "Unknown Guardian";

// Materials, by Qwerty::Items value (0..13). The pumpkin, the old coin and the magic orb
// have no catalogue icon (they fall back to the iron piece's), the magic orb no name.
extern const std::array<std::string_view, 14> itemIconPaths;
inline constexpr std::array<std::string_view, 14> itemNames = {
    "Iron Piece",  "Screw",        "Pumpkin",   "Silver Ore",    "Old Coin",
    "Gold Screw",  "Gold Dust",    "",          "Dragon Scale",  "Warrior Soul",
    "Dog Bone",    "Wooden Board", "Terra Screw", "Terra Star"};

// Weapon display names, by unit_hero::Weapons value (0..53); empty: the fallback name.
// Icons, sprite keys and Wall looks of the weapons are in the art table.
extern const std::array<std::string_view, 54> weaponNames;

// Guardians, by Qwerty::Guardians value (0..35).
// Display names; the empty slot's name is also its icon.
extern const std::array<std::string_view, 36> guardianNames;
// Description format of each guardian: {0} is the number of its level.
extern const std::array<std::string_view, 36> guardianDescriptions;
inline constexpr std::string_view celsiusDescriptionHead = "Enemies walk ";
inline constexpr std::string_view celsiusDescriptionTail = "% slower";

// ---- tables and resources ---------------------------------------------------------------
inline constexpr std::string_view tableFolder = "tables/";
inline constexpr std::string_view cardTableName = "cards.csv";
inline constexpr std::string_view costumeTableName = "costumes.csv";
// Cache key of a loaded resource: {0} the kind's name, {1} the path.
inline constexpr std::string_view resourceCacheKey = "{0}:{1}";
inline constexpr std::string_view msgHeroSpriteMissing = "Hero sprite not found: ";
inline constexpr std::string_view msgEnemySpriteMissing = "Enemy sprite not found: ";
std::string msgTableMissing(std::string_view path);

}  // namespace strings
