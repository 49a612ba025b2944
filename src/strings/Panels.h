/*
 * Gathers the strings the progression panels share, so that code building an object and code
 * finding it again use one spelling. Three sorts stand side by side: names of objects and
 * templates, words shown to the player, and messages. Names have to agree letter for letter with
 * the templates that contain them, while shown words can be reworded freely. Texts that need a
 * number or wrapping come from the functions declared among the constants.
 */
#pragma once
// Texts of the progression panels: the hero and weapon panel, the guardian tab and its pick
// window, the crafting, costume and options windows and the card list. Object, template and
// child names, prefixes, formats, messages and sprite keys, each by its role.
#include <string>
#include <string_view>

#include "strings/Art.h"

namespace strings::panels {

// ---- shared row children (hero info panel, guardian rows, card rows) --------------------
inline constexpr std::string_view childName = "Name";
// These are the names of child objects; the words or numbers shown in them are set separately.
inline constexpr std::string_view childLevel = "Level";
inline constexpr std::string_view childPicture = "Picture";
inline constexpr std::string_view childInfo = "Info";  // the description of guardian and card rows
// The same string as levelUpCost of the hero panel. They are separate constants, so renaming the
// child in one place leaves the other as it was.
inline constexpr std::string_view childCost = "Cost";
inline constexpr std::string_view childCount = "Count";
inline constexpr std::string_view childTokenIcon = "TokenIcon";
// On a guardian's level-up button at its cap, in place of the price.
inline constexpr std::string_view childCapped = "Capped";
// Shown text, while childCapped is the name of the object. It reads like strings::amountInfinite
// but is independent of it.
inline constexpr std::string_view guardianCappedText = "MAX";
// Written out here, not taken from the art table, so a change to strings::fontBoldPath does not
// reach it.
inline constexpr std::string_view fontEntry = "fonts/DejaVuSans-Bold";
// Scroll views keep their content under this child.
inline constexpr std::string_view scrollContent = "Content";

// ---- hero and weapon panel --------------------------------------------------------------
inline constexpr std::string_view heroSelectFrame = "heroSelectFrame";
// The info names are looked up as children of the hero info panel; msgInfoChildMissing is the
// message for a name that is not found.
inline constexpr std::string_view infoRange = "Range";
inline constexpr std::string_view infoInterval = "Interval";
inline constexpr std::string_view infoDamage = "Damage";
// Spelled with an s, unlike the Defence constants of the enemies; the child's name must match this
// spelling.
inline constexpr std::string_view infoDefense = "Defense";
inline constexpr std::string_view infoMaxHp = "MaxHP";
inline constexpr std::string_view infoCritical = "Critical";
inline constexpr std::string_view infoKnockBack = "KnockBack";
inline constexpr std::string_view infoExplosion = "Explosion";
inline constexpr std::string_view infoPierce = "Pierce";
// HP, MaxHP and HPBar are three different children, so a search has to compare whole names and not
// beginnings.
inline constexpr std::string_view infoHp = "HP";
inline constexpr std::string_view infoPortrait = "Portrait";
inline constexpr std::string_view infoHpBar = "HPBar";
inline constexpr std::string_view levelUpCost = "Cost";
// Weapon grid entries (also the crafting grid's): the prefix followed by the slot or index.
inline constexpr std::string_view weaponEntryPrefix = "weapon_";
// The object's name; the words for the player are in inUseText.
inline constexpr std::string_view inUseLabel = "InUse";
inline constexpr std::string_view inUseText = "IN USE";
inline constexpr std::string_view msgNoSuchHero = "No hero answers to that name; the selection stays";
// Ends in a blank because the child's name is appended directly.
inline constexpr std::string_view msgInfoChildMissing = "The hero info panel has no child named ";
// The Wall has its own refusal, since it is repaired and changes walls; msgShooterDown speaks of
// the other heroes.
inline constexpr std::string_view msgWallDown = "The Wall is broken: repair it before changing its wall!";
inline constexpr std::string_view msgShooterDown = "A fallen hero cannot change weapons!";
// The slot is printed as passed, with no shift to counting from 1: slot 0 reads "slot 0".
std::string logWeaponChange(std::string_view hero, int slot);

// ---- guardian tab and pick window -------------------------------------------------------
inline constexpr std::string_view guardianRowTemplate = "templates/guardian_row";
inline constexpr std::string_view guardianPickTemplate = "templates/guardian_pick";
// The underscore keeps row names apart from the pick window's names: guardianCandidate0 and
// guardianConfirm do not begin with guardian_.
inline constexpr std::string_view guardianRowPrefix = "guardian_";
inline constexpr std::string_view guardianLevelUpButton = "LevelUpButton";
// Followed by a digit from 0 to 3 it gives exactly the four names below. Prefix and names must
// change together, or a name built from the prefix no longer equals its constant.
inline constexpr std::string_view guardianCandidatePrefix = "guardianCandidate";
inline constexpr std::string_view guardianCandidate0 = "guardianCandidate0";
inline constexpr std::string_view guardianCandidate1 = "guardianCandidate1";
inline constexpr std::string_view guardianCandidate2 = "guardianCandidate2";
inline constexpr std::string_view guardianCandidate3 = "guardianCandidate3";
inline constexpr std::string_view guardianConfirm = "guardianConfirm";
inline constexpr std::string_view guardianPickCardName = "guardianPickCard";
// The mark on the candidate shown.
inline constexpr std::string_view candidateMark = "Mark";
// Name of the caption object; summonCaptionText holds its words.
inline constexpr std::string_view summonCaption = "Caption";
inline constexpr std::string_view summonCaptionText = "SUMMON";
// The blank at the end belongs to the text: level 7 becomes "Lv. 7".
inline constexpr std::string_view levelPrefix = "Lv. ";
// Goes between two numbers without blanks, as in 3/10.
inline constexpr std::string_view fractionSeparator = "/";
inline constexpr std::string_view summonCostPrefix = "";
inline constexpr std::string_view msgNotEnoughTokens = "Not enough tokens to summon!";
inline constexpr std::string_view msgAllGuardiansOwned = "Every guardian has answered your call!";
inline constexpr std::string_view msgGuardianLevelUpRefused = "Not enough tokens for this level!";
// Ends in a blank so the name of the object concerned can follow.
inline constexpr std::string_view msgTextChildMissing = "display has no text child: ";
inline constexpr std::string_view fxSummon = "templates/fx_star";

// ---- crafting window --------------------------------------------------------------------
inline constexpr std::string_view craftingTemplate = "templates/crafting_window";
// A shorter name than the costume window's TabMarker; the two are not interchangeable.
inline constexpr std::string_view craftingMarker = "Marker";
// Each window's close button carries the window's name (craftingClose, costumeClose,
// optionsClose), so the button name alone tells which window is meant.
inline constexpr std::string_view craftingClose = "craftingClose";
inline constexpr std::string_view craftingCraft = "craftingCraft";
inline constexpr std::string_view craftingPicture = "WeaponPicture";
inline constexpr std::string_view craftingName = "WeaponName";
inline constexpr std::string_view craftingInfo = "TierInfo";
inline constexpr std::string_view craftingSubtitle = "Subtitle";
// The same child name as costumeScrollView, so a search has to start from its own window to find
// the right one. The entries belong under the scrollContent child.
inline constexpr std::string_view craftingScrollView = "ScrollView";
// The three recipe prefixes differ in their last word, so one suffix gives three distinct names: 0
// makes RecipeIcon0, RecipeName0 and RecipeAmount0.
inline constexpr std::string_view recipeIconPrefix = "RecipeIcon";
inline constexpr std::string_view recipeNamePrefix = "RecipeName";
inline constexpr std::string_view recipeAmountPrefix = "RecipeAmount";
inline constexpr std::string_view amountPrefix = "";
inline constexpr std::string_view amountSuffix = "";
// The fixed counterpart of nextTierText, for when there is no further stage to name.
inline constexpr std::string_view allTiersText = "Every weapon tier is open to you.";
// The stage is written without any check: 30 gives "New weapons at stage 30". Whether a next tier
// exists is for the caller to decide.
std::string nextTierText(int stage);
// Ends in a blank, ready for a name to follow.
inline constexpr std::string_view craftedNotice = "Crafted: ";
inline constexpr std::string_view msgCraftingLocked = "Crafting opens later.";
// Two different refusals: this one is about room in the weapon list, msgCraftShort about
// materials.
inline constexpr std::string_view msgWeaponListFull = "No room left for another weapon!";
inline constexpr std::string_view msgCraftShort = "Not enough materials for this weapon!";

// ---- costume window ---------------------------------------------------------------------
inline constexpr std::string_view costumeTemplate = "templates/costume_window";
inline constexpr std::string_view costumeTabMarker = "TabMarker";
inline constexpr std::string_view costumeClose = "costumeClose";
// Tabs exist for Ted, Claire and Leon, the same three heroes that have costume keys in the save
// state.
inline constexpr std::string_view costumeTabTed = "costumeTabTed";
inline constexpr std::string_view costumeTabClaire = "costumeTabClaire";
inline constexpr std::string_view costumeTabLeon = "costumeTabLeon";
inline constexpr std::string_view costumeScrollView = "ScrollView";
inline constexpr std::string_view costumeName = "CostumeName";
inline constexpr std::string_view effectLinePrefix = "Effect";
inline constexpr std::string_view costumeIconPrefix = "";
// With its underscore this prefix matches neither costumeClose nor the costumeTab names, so a test
// on it picks out only the costume entries among them.
inline constexpr std::string_view costumeObjectPrefix = "costume_";
inline constexpr std::string_view costumeFrame = "Frame";
inline constexpr std::string_view msgCostumeLocked = "Outfits open later.";

// ---- card list --------------------------------------------------------------------------
inline constexpr std::string_view cardRowTemplate = "templates/card_row";
// A name prefix for the row objects; the template they are made from is cardRowTemplate.
inline constexpr std::string_view cardRowPrefix = "card_";
inline constexpr std::string_view cardUseButton = "UseButton";
// Put before the number of cards held: 3 reads "x3".
inline constexpr std::string_view cardCountPrefix = "x";

// ---- options window ---------------------------------------------------------------------
inline constexpr std::string_view optionsTemplate = "templates/options_window";
// Each option has two object names, one ending in On and one in Off, so the name itself says which
// state is meant. A new option needs both.
inline constexpr std::string_view optBgmOn = "optBgmOn";
inline constexpr std::string_view optBgmOff = "optBgmOff";
inline constexpr std::string_view optSfxOn = "optSfxOn";
inline constexpr std::string_view optSfxOff = "optSfxOff";
inline constexpr std::string_view optAutoAdvanceOn = "optAutoAdvanceOn";
inline constexpr std::string_view optAutoAdvanceOff = "optAutoAdvanceOff";
inline constexpr std::string_view optParticleOn = "optParticleOn";
inline constexpr std::string_view optParticleOff = "optParticleOff";
inline constexpr std::string_view optDamageNumberOn = "optDamageNumberOn";
inline constexpr std::string_view optDamageNumberOff = "optDamageNumberOff";
inline constexpr std::string_view optionsClose = "optionsClose";
// A separate name from optionsClose, so the two buttons can be told apart.
inline constexpr std::string_view optionsResume = "optionsResume";

// Breaks a text at blanks into lines of at most `width` characters (a longer word stays whole).
std::string wrapText(std::string_view text, size_t width);
// The same, written into `out` (its room reused).
void wrapTextInto(std::string& out, std::string_view text, size_t width);

}  // namespace strings::panels
