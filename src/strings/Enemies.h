// Texts of the enemies on the field: their names by kind, the two kinds' own defence
// numbers, the hook chain template, the enemy-bullet object name, the instant-kill label and
// the log lines of set-up, jumps, charges, pulls, shots and hooks.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace strings::enemies {

// Display and object name by `unit_enemy.EnemyType` value (0 = no kind). Kinds 1 and 63
// share a name, as do 2 and 12, 37 and 38, 49 and 50.
inline constexpr std::array<std::string_view, 94> enemyNames = {
    "",
    "Zombie", "Brute", "Rich Zombie", "Stalker", "Bloater",                           // 1-5
    "Splitting Bloater", "Bloaterling", "Armored Brute", "Ram King", "Digger",        // 6-10
    "Box Carrier", "Brute", "Ice Thrower", "Snowman", "Frost Brute",                  // 11-15
    "Mecha", "Bomb", "Bomb Lord", "Professor", "Worker",                              // 16-20
    "Rammer", "Mecha Lord", "Hexer", "Hex Queen", "Cop",                              // 21-25
    "Shield Bearer", "Deadeye", "Gravecaller", "Corpse", "Sneaker",                   // 26-30
    "Smasher", "Spitter", "Little Brute", "Sandman", "Sandling",                      // 31-35
    "Quaker", "Dune Brute", "Dune Brute", "Shinobi", "Kunoichi",                      // 36-40
    "Shadow Lord", "Peasant", "Knight", "Priest", "Ronin Lord",                       // 41-45
    "Lesser Angel", "Archangel", "Angel Soul", "Fallen One", "Fallen One",            // 46-50
    "Hookman", "Dunker", "Deadboy", "Hook King", "Jumper",                            // 51-55
    "Gunner", "Iron Tanker", "Archer Lord", "Quickfoot", "Magnet",                    // 56-60
    "Toyman", "Siege Tank", "Zombie", "Racing Sneaker", "Racing Smasher",             // 61-65
    "Racing Brute", "Leech", "Axe Berserker", "Berserk King", "Spirit Fighter",       // 66-70
    "Spirit Archer", "Spirit Stunner", "Spirit Chief", "Dancing Pumpkin", "Scaredy Cat",  // 71-75
    "Hellhound", "Pumpkin Gunner", "Ghost", "Witch", "Footman",                       // 76-80
    "Barbarian", "Cavalry", "Ninja", "Monk", "Musketeer",                             // 81-85
    "Master Ninja", "Mage Trainee", "Arcane Mage", "Ghost Mage", "Fire Mage",         // 86-90
    "Ice Mage", "White Mage", "Summoner Mage"};                                       // 91-93

// Fixed defence (an amount text) of the frost brute and the cop.
inline constexpr std::string_view snowTankDefence = "10";
inline constexpr std::string_view copDefence = "3";

// The sorting layer of the field: heroes, enemies, bullets.
inline constexpr std::string_view battleSortingLayer = "World";
// The chain a hooking enemy throws (a template with a sprite whose pivot is its right end).
inline constexpr std::string_view hookChainTemplate = "templates/hook_chain";
inline constexpr std::string_view enemyBulletName = "EnemyBullet";
inline constexpr std::string_view boxOverlayName = "Box";
inline constexpr std::string_view carOverlayName = "Car";
// The grey label of an instant kill.
inline constexpr std::string_view instantKillText = "KO!";

// ---- log lines ------------------------------------------------------------------------
inline constexpr std::string_view logEnemyHp = "enemy hit points: ";
std::string logJumpPoint(float x, float y);
inline constexpr std::string_view logCharge = "charger speeds up";
inline constexpr std::string_view logPull = "pulling the target";
inline constexpr std::string_view logPullTargetLost = "the wall is down: the puller walks on";
inline constexpr std::string_view logRangedStrike = "enemy shot";
inline constexpr std::string_view logKingHookMelee = "hook king turns to melee";
std::string logMamamooHop(float distance);
// The analytics event of the first boss of a stage, and its three details.
inline constexpr std::string_view traceBossKilled = "boss_killed";
inline constexpr std::string_view traceBossDetailStage = "stage ";
inline constexpr std::string_view traceBossDetailKind = "boss ";
inline constexpr std::string_view traceBossDetailLevel = "level ";

}  // namespace strings::enemies
