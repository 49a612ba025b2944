/*
 * Turns values into finished log lines and messages with fmt, and holds constant tables of names,
 * icon paths and effect texts. The functions keep no state: each returns a new string and leaves
 * printing, and any fallback its text mentions, to the caller. The tables are read by position, so
 * an entry's index is its identity and an empty string holds the place of an index without a text.
 * The two guardian tables run in parallel and must keep the same order.
 */
#include "strings/Data.h"

#include <fmt/format.h>
#include <fmt/ranges.h>


namespace strings {

// Nothing separates prefix and number: "slot" with 3 gives "slot3". A prefix that itself ends in a
// digit can collide, as "a1" with 2 and "a" with 12 both give "a12".
std::string numberedKey(std::string_view prefix, int slot) { return fmt::format("{0}{1}", prefix, slot); }

std::string logEquipWeapon(std::string_view heroName, int baseHp) {
    return fmt::format("{0} equips a weapon with base hit points {1}", heroName, baseHp);
}
std::string logTenjinDiscount(float factor) { return fmt::format("level-up cost factor {0}", factor); }
// The index is printed as received, so a negative one shows up unchanged in the log.
std::string logEquipBadIndex(std::string_view heroName, int index) {
    return fmt::format("{0}: weapon slot {1} is outside the weapon list; bare preset used", heroName, index);
}
std::string logNoController(std::string_view what) {
    return fmt::format("{0}: no controller, card effects read as off", what);
}

std::string msgHeroNotFound(std::string_view name) { return fmt::format("No hero named {0}", name); }
// Both counts have the same type, so swapped arguments would still compile; 3 and 5 must read "3
// of 5 entries read".
std::string msgBadList(size_t validCount, size_t arraySize) {
    return fmt::format("a damaged or short list: {0} of {1} entries read, the rest left at defaults", validCount,
                       arraySize);
}
// Takes the key and not the unreadable text, so the message tells which entry was at fault but not
// what it held.
std::string msgBadAmount(std::string_view key) {
    return fmt::format("Stored amount {0} does not read as a number; default kept", key);
}
// The three amounts arrive as ready text, while cards and materials are plain counts. Gold,
// diamonds and tokens share one type, so only their order keeps them apart.
std::string logPendingCredited(std::string_view gold, std::string_view diamonds, std::string_view tokens, int cards,
                               int materials) {
    return fmt::format("rewards still on their way when the game stopped are credited now: gold {0}, diamonds {1}, "
                       "tokens {2}, {3} cards, {4} materials",
                       gold, diamonds, tokens, cards, materials);
}
std::string msgRepairedKey(std::string_view key, const std::vector<std::string>& what) {
    // The join puts "; " between entries only: "a" and "b" give "a; b", and an empty list leaves
    // nothing after the colon.
    return fmt::format("Stored value {0} repaired: {1}", key, fmt::join(what, "; "));
}
std::string msgTableMissing(std::string_view path) {
    return fmt::format("Table {0} is missing or unreadable; the list stays empty", path);
}

// Positions match those of materialIcons; 2, 4 and 7 are blank, and dropping a blank would shift
// every later icon.
const std::array<std::string_view, 14> itemIconPaths = {
    materialIcons[0], materialIcons[1], "", materialIcons[3], "", materialIcons[5], materialIcons[6], "",
    materialIcons[8], materialIcons[9], materialIcons[10], materialIcons[11], materialIcons[12], materialIcons[13]};

// Indexes 0, 5 and 6 have no name. Names are not unique: "Assault Rifle" stands at 8 and 30,
// "Hyper Pistol" at 36 and 42, so look weapons up by index. Too few entries would still compile
// and leave empty names at the end.
const std::array<std::string_view, 54> weaponNames = {
    "",                "Old Pistol",     "Street SMG",      "Pump Shotgun",   "Hunter Rifle",
    "",                "",               "Revolver",        "Assault Rifle",  "Auto Shotgun",
    "Sniper Rifle",    "Iron Sword",     "Iron Wall",       "Bat Staff",      "Jack Lantern",
    "Machete",         "Skeleton Staff", "Bull Gun",        "Storm Rifle",    "Combat Shotgun",
    "Marksman Rifle",  "Katana",         "Platinum Wall",   "Shuriken",       "War Fan",
    "Hellfire Bow",    "Thief Dagger",   "Sand Hawk",       "Bullpup",        "Battle Shotgun",
    "Assault Rifle",   "Dawn Blade",     "Gold Wall",       "Magic Gun",      "Spike Wall",
    "Ice Staff",       "Hyper Pistol",   "Mega Rifle",      "Mega Shotgun",   "Mega Sniper",
    "Mega Blade",      "Mega Wall",      "Hyper Pistol",    "Giga Rifle",     "Giga Shotgun",
    "Giga Sniper",     "Giga Blade",     "Giga Wall",       "Terra Pistol",   "Terra Rifle",
    "Terra Shotgun",   "Terra Sniper",   "Terra Blade",     "Terra Wall"};

const std::array<std::string_view, 36> guardianNames = {
    spriteSlot,  // no guardian: its name doubles as the empty slot's icon
    "Varkos",    "Wayfarer",  "Blastia",   "Lancet",    "Novaris",   "Gustwing",  "Orbia",
    "Twinfang",  "Luckbell",  "Goldhorn",  "Coffera",   "Tenmar",    "Withera",   "Aurelia",
    "Bastion",   "Frostel",   "Solrei",    "Lunrei",    "Gravemoth", "Heartling", "Bladewarden",
    "Stonebrow", "Farsight",  "Hoardmole", "Pilferix",  "Tickwick",  "Marshal",   "Ironheart",
    "Truesteel", "Keenwit",   "Skybolt",   "Risenna",   "Cardmaid",  "Mildra",    "Rampager"};

// Each text that isn't empty has one {0} for the effect's value: 12 at index 1 reads "Shooters:
// critical chance +12%". Index 0 is no guardian, and index 16 has a name but no text, so a reader
// must cope with an empty template.
const std::array<std::string_view, 36> guardianDescriptions = {
    "",
    "Shooters: critical chance +{0}%",
    "Shooters: knock-back chance +{0}%",
    "Shooters: explosion chance +{0}%",
    "Shooters: pierce chance +{0}%",
    "Critical hits deal +{0}% damage",
    "Knock-backs push enemies {0}% farther",
    "Explosions reach {0}% wider",
    "Piercing shots deal +{0}% damage",
    "{0}% chance that a fallen enemy showers ten gold drops",
    "Rich zombies appear {0}% more often",
    "Enemies drop +{0}% gold",
    "Hero level-ups cost {0}% less",
    "Enemies have {0}% fewer hit points",
    "Challenge currency drops +{0}%",
    "The Wall: hit points +{0}%",
    "",
    "Shooters: damage +{0}% on even stages",
    "Shooters: damage +{0}% on odd stages",
    "Fallen heroes revive {0}% sooner",
    "Shooters: hit points +{0}%",
    "Shooters: damage +{0}%",
    "The Wall: defence +{0}%",
    "Shooters: range +{0}%",
    "{0}% chance of ten more materials from a fallen enemy",
    "Pays {0} times a share of an enemy's hit points in gold every 5 seconds",
    "Shooters: attack speed +{0}%",
    "Heals the Wall by {0}% of its hit points every 16 seconds",
    "Ted: damage +{0}%",
    "Claire: damage +{0}%",
    "Leon: damage +{0}%",
    "A bolt strikes an enemy every 3 seconds for {0}% of the heroes' damage",
    "Rebirth restarts at stage {0}",
    "Rebirth drops {0} extra cards",
    "Calm of {0}",
    "Fury of {0}"};

}  // namespace strings
