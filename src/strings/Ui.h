#pragma once
// Texts of the main screen: scene object names, HUD formats, messages, sprite keys and
// resource paths that the controller and the scene toolkit use.
#include <string>
#include <string_view>

#include "strings/Art.h"

// Kept in their own namespace so that they never clash with the art names.
namespace strings::ui {

// ---- sprite keys ----------------------------------------------------------------------
inline constexpr std::string_view listSeparator = ",";
inline constexpr std::string_view missingTexture = "texture not found: ";
inline constexpr std::string_view missingSprite = "sprite not found: ";
std::string screenScaleLog(float fx, float fy);

// ---- event trail: {0} the event's or the detail's text ---------------------------------
inline constexpr std::string_view traceEventFormat = "event: {0}";
inline constexpr std::string_view traceEventDetailFormat = "event detail: {0}";

// ---- layers ---------------------------------------------------------------------------
// The engine layer of clickable buttons; also the sorting layer of notice backgrounds.
inline constexpr std::string_view uiLayer = "UI";
inline constexpr std::string_view iconSortingLayer = "UIFront";
inline constexpr std::string_view popupSortingLayer = "Popup";
// Above every window and caption: the centre message and the top notice are seen whole.
inline constexpr std::string_view noticeSortingLayer = "Notice";

// ---- scene object names ---------------------------------------------------------------
inline constexpr std::string_view controllerObject = "GameController";
inline constexpr std::string_view cameraObject = "Main Camera";
inline constexpr std::string_view canvasMenu = "Canvas_Menu";
inline constexpr std::string_view canvasPopup = "Canvas_Popup";
inline constexpr std::string_view canvasWorld = "Canvas_World";
inline constexpr std::string_view blackRemain = "blackRemain";
inline constexpr std::string_view stageBackground = "stage_bg";
inline constexpr std::string_view stageFloor = "stage_floor";
inline constexpr std::string_view stageLabel = "txtStage";
inline constexpr std::string_view enemiesLeftLabel = "txtEnemiesLeft";
inline constexpr std::string_view diamondCounter = "DiamondCounter";
inline constexpr std::string_view goldCounter = "GoldCounter";
inline constexpr std::string_view tokenCounter = "TokenCounter";
inline constexpr std::string_view counterText = "CounterText";

inline constexpr std::string_view tabUnit = "toggleUnit";
inline constexpr std::string_view tabCard = "toggleCard";
inline constexpr std::string_view tabGuardian = "toggleGuardian";
inline constexpr std::string_view tabQuest = "toggleQuest";
inline constexpr std::string_view tabStore = "toggleStore";
// A tab name that opens no panel (closes them all).
inline constexpr std::string_view tabNone = "toggleNone";

inline constexpr std::string_view heroIconTed = "HeroIconTed";
inline constexpr std::string_view heroIconClaire = "HeroIconClaire";
inline constexpr std::string_view heroIconSmith = "HeroIconSmith";
inline constexpr std::string_view heroIconLeon = "HeroIconLeon";
inline constexpr std::string_view heroIconWall = "HeroIconWall";
// Quest claim buttons: the prefix followed by the row, 0 to 2.
inline constexpr std::string_view questClaimPrefix = "buttonQuestClaim";
inline constexpr std::string_view questClaim0 = "buttonQuestClaim0";
inline constexpr std::string_view questClaim1 = "buttonQuestClaim1";
inline constexpr std::string_view questClaim2 = "buttonQuestClaim2";

inline constexpr std::string_view buttonCrafting = "buttonCrafting";
inline constexpr std::string_view buttonCostume = "buttonCostume";
inline constexpr std::string_view buttonChallenge = "buttonChallenge";
inline constexpr std::string_view buttonAchievement = "buttonAchievement";
inline constexpr std::string_view buttonRebirth = "buttonRebirth";
inline constexpr std::string_view buttonLevelUp = "buttonLevelUp";
inline constexpr std::string_view buttonSummonGuardian = "buttonSummonGuardian";
inline constexpr std::string_view buttonPause = "buttonPause";
inline constexpr std::string_view buttonGo = "buttonGo";

inline constexpr std::string_view heroPanel = "heroPanel";
inline constexpr std::string_view heroInfoPanel = "heroInfoPanel";
inline constexpr std::string_view scrollViewWeapon = "scrollViewWeapon";
inline constexpr std::string_view scrollViewCard = "scrollViewCard";
inline constexpr std::string_view scrollViewGuardian = "scrollViewGuardian";
inline constexpr std::string_view tokenDisplay = "tokenDisplay";
inline constexpr std::string_view summonCostDisplay = "summonCostDisplay";
inline constexpr std::string_view questPanel = "questPanel";
inline constexpr std::string_view scrollViewStore = "scrollViewStore";
inline constexpr std::string_view scrollContent = "Content";
inline constexpr std::string_view scrollPanelPanel = "Panel";
inline constexpr std::string_view scrollPanelView = "ScrollView";
inline constexpr std::string_view eventSystemObject = "EventSystem";

// Tab-on and tab-off sprite keys of a tab by its object name (the art table's tab sprites).
std::string_view tabOnKey(std::string_view tabName);
std::string_view tabOffKey(std::string_view tabName);

// ---- templates, children, clips ---------------------------------------------------------
inline constexpr std::string_view noticeTemplate = "templates/notice";
inline constexpr std::string_view noticeBackground = "Background";
inline constexpr std::string_view noticeIcon = "Icon";
// The notice template with its icon child (named as noticeIcon) for the notices with a picture.
inline constexpr std::string_view noticeIconTemplate = "templates/notice_icon";
inline constexpr std::string_view bossBarTemplate = "templates/boss_bar";
inline constexpr std::string_view bossBarFill = "Fill";
inline constexpr std::string_view bossBarText = "HPText";
inline constexpr std::string_view bossBarTextShadow = "HPTextShadow";
// Particle effect templates (particleUponDestroy and effect objects).
inline constexpr std::string_view fxSparkTemplate = "templates/fx_spark";
inline constexpr std::string_view fxExplosionTemplate = "templates/fx_explosion";
inline constexpr std::string_view fxSmokeTemplate = "templates/fx_smoke";
inline constexpr std::string_view fxLevelUpTemplate = "templates/fx_levelup";
inline constexpr std::string_view fxCoinTemplate = "templates/fx_coin";
inline constexpr std::string_view fxStarTemplate = "templates/fx_star";
inline constexpr std::string_view damageNumberTemplate = "templates/damage_number";
inline constexpr std::string_view damageNumberText = "Text";
inline constexpr std::string_view badgeObject = "Badge";

// ---- HUD and messages -------------------------------------------------------------------
inline constexpr std::string_view stagePrefix = "STAGE ";
inline constexpr std::string_view challengeSeparator = "  ";
inline constexpr std::string_view challengeKey1 = "challenge_pumpkin";
inline constexpr std::string_view challengeKey2 = "challenge_coin";
inline constexpr std::string_view challengeKey3 = "challenge_orb";
inline constexpr std::string_view challengeTitle1 = "Pumpkin Night";
inline constexpr std::string_view challengeTitle2 = "Coin Rush";
inline constexpr std::string_view challengeTitle3 = "Orb Hunt";
std::string enemiesLeft(int count);
inline constexpr std::string_view noticePrefix = "";
inline constexpr std::string_view notEnoughGold = "Not enough gold!";
// What the HUD tells the player about saving.
inline constexpr std::string_view saveNotSaving = "Progress is NOT being saved";
inline constexpr std::string_view saveFailing = "Saving failed (disk full?) - retrying";
inline constexpr std::string_view saveWorksAgain = "Saving works again";
std::string canvasLog(int width, int height);

// ---- Ted's hero key (the hero the unit tab shows first) -------------------------------
inline constexpr std::string_view tedHeroKey = "Ted";

}  // namespace strings::ui

// strings::tabUnit and the like name these too (a name of the art table wins where both
// tables have one).
namespace strings {
using namespace ui;
}
