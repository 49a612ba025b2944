/*
 * Keeps the texts as compile-time views, which need no start-up code and stay valid for the whole
 * run. Prices and amounts are texts too, ready for a label but not for arithmetic. Related arrays
 * run in parallel: one index describes the same quest kind, challenge or outfit offer in each of
 * them. Where a text takes a value, either a function declared here builds the finished string
 * from a format, or a prefix and a suffix are there to be joined around the value.
 */
#pragma once
// Texts of quests, achievements, the challenge and rebirth windows, the store with its
// video rewards, the tutorial and tips, and the two platform services: object and child
// names, templates, formats, messages, sprite keys and log lines, each by its role.
#include <array>
#include <string>
#include <string_view>

#include "strings/Art.h"

namespace strings::prog {

using Text = std::string_view;

// ---- shared -------------------------------------------------------------------------------
// The close button of the achievement, challenge and rebirth windows.
inline constexpr Text closeButton = "buttonClose";
// The trailing space belongs to the prefix, so what was obtained can follow directly.
inline constexpr Text obtainedPrefix = "Obtained: ";
// Prefix of a multiplier (the card list's count prefix, "x3").
inline constexpr Text multiplyPrefix = "x";
// These three keys are matched by spelling. The tips in strings/Stage.h and tedHeroKey in
// strings/Ui.h write the same names out again, so a renamed hero has to be changed there as well.
inline constexpr Text heroKeyTed = "Ted";
inline constexpr Text heroKeyClaire = "Claire";
inline constexpr Text heroKeyLeon = "Leon";
// The confirm button of the guardian pick window (named by that window).
inline constexpr Text guardianPickConfirm = "guardianConfirm";

// ---- quests -------------------------------------------------------------------------------
inline constexpr Text questPanelName = "questPanel";
// An alias of a key from strings/Art.h: a new sprite name there arrives here without an edit. The
// same holds for the other constants below that are set from a sprite name.
inline constexpr Text questClaimSprite = spriteRowWide;
inline constexpr Text questRewardIconName = "QuestRewardIcon";
inline constexpr Text questRewardName = "QuestReward";
inline constexpr Text questTitleName = "QuestTitle";
inline constexpr Text questProgressName = "QuestProgress";
inline constexpr Text questRewardPlaceholder = "0";
inline constexpr Text questTitlePlaceholder = "Quest";
inline constexpr Text questProgressPlaceholder = "0/0";
// Stands between the two numbers, as in "3/10". questProgressPlaceholder has the same slash typed
// in, so the two are to be changed together.
inline constexpr Text questProgressSeparator = "/";
inline constexpr Text questComplete = "COMPLETE!";
inline constexpr Text questGoldIcon = "items/drop_gold";
inline constexpr Text questDiamondIcon = "items/drop_diamond";
inline constexpr Text questLotteryIcon = "cards/card_lottery";
inline constexpr Text questGemIcon = "cards/card_gem";
// Title prefix and suffix by quest kind (0 = none): prefix, number, suffix.
inline constexpr std::array<Text, 11> questTitlePrefixes = {
    "", "Defeat ", "Collect ", "Clear ", "Level up heroes ", "Defeat ", "Rebirth ", "Use ", "Clear ", "Collect ",
    "Finish quests "};
// Read at the same index as questTitlePrefixes: kind 1 with 20 gives "Defeat 20 zombies", kind 5
// with 20 gives "Defeat 20 bosses". Several prefixes repeat, so only the suffix tells such kinds
// apart. The spaces around the number sit in the two tables, not in the code that joins them.
inline constexpr std::array<Text, 11> questTitleSuffixes = {
    "", " zombies", " cards", " challenge stages", " times", " bosses", " times", " cards", " stages",
    " materials", " times"};

// ---- achievements ---------------------------------------------------------------------------
inline constexpr Text achievementButtonSprite = spriteButtonAchievement;
inline constexpr Text achievementTemplate = "templates/achievement_panel";
inline constexpr Text achievementListHolder = "List";
inline constexpr Text listContent = "Content";
inline constexpr Text achievementRowTemplate = "templates/achievement_row";
inline constexpr Text achievementIconChild = "Icon";
inline constexpr Text achievementTitleChild = "Title";
inline constexpr Text achievementStarPrefix = "Star";
inline constexpr Text achievementClaimChild = "Claim";
inline constexpr Text achievementProgressFrame = "ProgressFrame";
inline constexpr Text achievementBarFill = "BarFill";
inline constexpr Text achievementRewardLabel = "Reward";
inline constexpr Text achievementRewardIcon = "RewardIcon";
inline constexpr Text achievementRewardBack = "RewardBack";
inline constexpr Text achievementStarOn = spriteStarOn;
inline constexpr Text achievementStarOff = spriteStarOff;
// Title format of each row: {0} is the current tier's target.
inline constexpr std::array<Text, 8> achievementTitles = {
    "Reach stage {0}", "Defeat {0} zombies", "Level up heroes {0} times", "Defeat {0} bosses",
    "Use {0} cards", "Clear {0} challenges", "Finish {0} quests", "Rebirth {0} times"};
inline constexpr Text achievementAllDone = "Every tier done!";
inline constexpr Text achievementNoticePrefix = "+";
// The leading space keeps the word off the number: "+", 10 and this suffix give "+10 diamonds".
inline constexpr Text achievementNoticeSuffix = " diamonds";
inline constexpr Text achievementLogPrefix = "achievement tier claimed: ";
// One argument is passed to the format, so a title in achievementTitles may use {0} but not {1},
// which would throw when the row is formatted. The bounds check follows the size of the table, so
// an added row is accepted without a change to the function.
std::string achievementTitle(int row, int target);
// The view points into a constant table or at a literal, so a caller may keep it. A number outside
// the table gives "event_unknown", which can still be logged but names no event.
std::string_view eventName(int event);

// ---- challenge window -------------------------------------------------------------------------
inline constexpr Text challengeLocked = "Challenges open at stage 45";
inline constexpr Text challengeTemplate = "templates/challenge_panel";
inline constexpr Text challengeStartButton = "buttonChallengeStart";
inline constexpr Text challengeTabArea = "Tabs";
inline constexpr Text challengeRowArea = "Rows";
inline constexpr Text challengeCurrencyImageChild = "CurrencyIcon";
inline constexpr Text challengeCurrencyChild = "CurrencyCount";
inline constexpr Text challengeNoteChild = "Note";
inline constexpr Text challengeTitleChild = "Title";
inline constexpr Text challengeTextChild = "Text";
inline constexpr Text challengeTabPrefixName = "challengeTab";
// Not to be confused with challengeTabPrefixName above: that one starts object names, this one
// starts sprite keys and comes from strings/Art.h.
inline constexpr Text challengeTabSpritePrefix = challengeTabPrefix;
inline constexpr Text challengeMarkerName = "Marker";
inline constexpr Text challengeMarkerSprite = spriteTabMarker;
inline constexpr Text challengeLockName = "LockLabel";
// The stage is filled in here, whereas challengeLocked has its stage 45 typed into the sentence.
// If the opening stage changes, that sentence has to be edited by hand.
inline constexpr Text challengeLockFormat = "STAGE {0}";
// The index of a challenge, 0 to 2, is shared by the six arrays of titles, texts, notes, currency
// icons, backdrops and floors. Index 1 is Coin Rush, with items/mat_coin, bg_07 and floor_07. A
// new challenge needs an entry at the same place in each. challengeTitle1 to challengeTitle3 in
// strings/Ui.h repeat these titles, counted from 1.
inline constexpr std::array<Text, 3> challengeTitles = {"Pumpkin Night", "Coin Rush", "Orb Hunt"};
inline constexpr std::array<Text, 3> challengeTexts = {
    "Ten stages of a pumpkin night.\nPumpkins drop as you fight.",
    "Twelve hard stages.\nTheir loot buys rare gear.",
    "Twelve hard stages.\nTheir loot buys rare gear."};
inline constexpr std::array<Text, 3> challengeNotes = {
    "Trade pumpkins for cards, outfits and weapons", "Trade old coins for cards, outfits and weapons",
    "Trade magic orbs for cards, outfits and weapons"};
inline constexpr std::array<Text, 3> challengeCurrencyIcons = {"items/mat_pumpkin", "items/mat_coin", "items/mat_orb"};
inline constexpr std::array<Text, 3> challengeBackdrops = {"sprites/bg/bg_14", "sprites/bg/bg_07", "sprites/bg/bg_19"};
// Each floor has the number of the backdrop at the same index: 14, 07 and 19. Reordering one array
// alone would put a backdrop over the floor of another challenge.
inline constexpr std::array<Text, 3> challengeFloors = {"sprites/bg/floor_14", "sprites/bg/floor_07", "sprites/bg/floor_19"};
inline constexpr Text challengeBackdropName = "challenge_bg";
inline constexpr Text challengeFloorName = "challenge_floor";
inline constexpr Text exchangeRowTemplate = "templates/exchange_row";
inline constexpr Text exchangeRowPrefix = "exchangeRow_";
inline constexpr Text exchangePicture = "Picture";
inline constexpr Text exchangeName = "Name";
inline constexpr Text exchangePrice = "Price";
inline constexpr Text exchangeCurrency = "Currency";
inline constexpr Text exchangeBuy = "Buy";
inline constexpr Text rowKindCard = "card";
inline constexpr Text rowKindCostume = "costume";
// The weapon kind is the art table's own group name, while card and costume are spelled out here;
// a renamed group therefore changes this row kind too.
inline constexpr Text rowKindWeapon = groupWeapon;
// Prices by letter A to I.
inline constexpr Text priceA = "30", priceB = "50", priceC = "120", priceD = "80", priceE = "100", priceF = "150",
                      priceG = "120", priceH = "200", priceI = "180";
// 45 gives "STAGE 45". The number is printed as passed, with no range check.
std::string challengeLockText(int stage);

// ---- rebirth window ---------------------------------------------------------------------------
inline constexpr Text rebirthTemplate = "templates/rebirth_panel";
inline constexpr Text rebirthConfirm = "buttonRebirthConfirm";
inline constexpr Text rebirthStagePointsChild = "StagePoints";
inline constexpr Text rebirthLevelPointsChild = "LevelPoints";
inline constexpr Text rebirthMultiplierChild = "Multiplier";
inline constexpr Text rebirthRewardChild = "Reward";
inline constexpr Text rebirthNextStageChild = "NextStage";
inline constexpr Text rebirthLockedChild = "Locked";
// rebirthNextStage fills the placeholder: 60 gives "The multiplier rises at stage 60".
inline constexpr Text rebirthNextFormat = "The multiplier rises at stage {0}";
// A text, while rebirthOffer takes its token count as an int, so the number has to be converted
// before it can go there.
inline constexpr Text tokenPackNumber = "15";
std::string rebirthNextStage(int stage);
// 1.5 gives "x1.5". With no precision given, fmt prints the shortest digits that read back as the
// same float, so 0.1f shows as "x0.1" and not with a long tail of decimals.
std::string multiplierText(float m);

// ---- store ------------------------------------------------------------------------------------
inline constexpr Text storeRowTemplate = "templates/store_row";
inline constexpr Text storeRowPrefix = "storeRow_";
inline constexpr Text storeTitleChild = "Title";
inline constexpr Text storeDescriptionChild = "Description";
inline constexpr Text storeImageChild = "Image";
inline constexpr Text storeButtonChild = "Button";
inline constexpr Text storeButtonCaption = "Caption";
inline constexpr Text storeButtonCaption2 = "Caption2";
inline constexpr Text storePriceChild = "Price";
inline constexpr Text rowDiamond = "diamond";
inline constexpr Text rowVideo = "video";
inline constexpr Text offerGoldPack = "goldPack";
inline constexpr Text offerJackpot = "jackpotCard";
inline constexpr Text offerRebirth = "rebirthTokens";
inline constexpr Text videoReady = "ready";
inline constexpr Text videoCooling = "cooling";
inline constexpr Text freeDiamondTitle = "Free Diamonds";
inline constexpr Text freeDiamondText = "Watch a short video\nfor free diamonds";
inline constexpr Text goldPackTitle = "Gold Pack";
inline constexpr Text goldPackPrefix = "Get ";
// With goldPackSize between goldPackPrefix and this suffix the line reads "Get 500 gold right
// now"; both spaces around the number come from the constants.
inline constexpr Text goldPackSuffix = " gold right now";
inline constexpr Text goldPackPrice = "20";
inline constexpr Text goldPackSize = "500";
inline constexpr Text goldPackEmptyText = "No gold in it yet:\ncome back later";
inline constexpr Text goldPackEmptyMessage = "The gold pack is empty for now";
inline constexpr Text rebirthOfferTitle = "Rebirth Tokens";
inline constexpr Text rebirthOfferFormat = "Get {0} tokens without a rebirth";
inline constexpr Text rebirthOfferPrice = "100";
// The stage number is typed into the sentence and has no placeholder, so it won't follow a change
// of the stage from which tokens are sold.
inline constexpr Text rebirthOfferMessage = "Rebirth tokens are sold from stage 101";
inline constexpr Text rebirthOfferEmpty = "No tokens to buy yet";
inline constexpr Text jackpotTitle = "Jackpot Card";
inline constexpr Text jackpotText = "One card, one spin,\na big win";
inline constexpr Text jackpotPrice = "30";
inline constexpr Text jackpotUnread = "jackpot";
// The outfits go by the names the outfit window gives them (the costume table's names).
inline constexpr std::array<Text, 3> costumeOfferTitles = {"Demolition Suit", "Shadow Runner", "Bulwark Plate"};
// The costume offer arrays for titles, texts, heroes and images share one order: Ted, Claire,
// Leon. Index 1 is Shadow Runner, with Claire's key and Claire's icon. The names are part of the
// sentences here, so a reordering has to move these texts along with the keys.
inline constexpr std::array<Text, 3> costumeOfferTexts = {"Ted's outfit: watch\na video to unlock it",
                                                          "Claire's outfit: watch\na video to unlock it",
                                                          "Leon's outfit: watch\na video to unlock it"};
// The same 4 that indexes the icon arrays in costumeOfferImages, here as text. An offer moved to
// another slot needs both changed, or the picture would show a different outfit.
inline constexpr Text costumeOfferSlot = "4";
inline constexpr std::array<Text, 3> costumeOfferHeroes = {heroKeyTed, heroKeyClaire, heroKeyLeon};
// Index 4 counts from zero, so it is the fifth icon of each hero. The lookup runs at compile time,
// so an icon array too short for it stops the build instead of failing in the game.
inline constexpr std::array<Text, 3> costumeOfferImages = {costumeIconsTed[4], costumeIconsClaire[4], costumeIconsLeon[4]};
inline constexpr Text videoDiamondAmount = "10";
inline constexpr Text freeDiamondCaption = "Free diamonds!";
inline constexpr Text notEnoughDiamonds = "Not enough diamonds!";
inline constexpr Text buyCaption = "BUY";
inline constexpr Text blankText = "";
inline constexpr Text watchCaption = "WATCH";
inline constexpr Text imageRowBackground = spriteRowImage;
inline constexpr Text videoButtonSprite = spriteButtonVideo;
// cooldownText puts this before minutes and seconds separately, each time the part has one digit:
// 65 seconds become "0" + "1", the separator, then "0" + "5".
inline constexpr Text leadingZero = "0";
inline constexpr Text timeSeparator = ":";
inline constexpr Text rewardPopupTemplate = "templates/reward_popup";
inline constexpr Text rewardPopupClose = "buttonRewardClose";
inline constexpr Text rewardPopupCaption = "Caption";
inline constexpr Text rewardPopupAmount = "Amount";
// 15 gives "Get 15 tokens without a rebirth".
std::string rebirthOffer(int tokens);
// Takes whole seconds. A negative value counts as zero and gives "00:00", so a caller may pass the
// remainder of a cooldown that has already run out.
std::string cooldownText(int seconds);

// ---- tutorial and tips --------------------------------------------------------------------
inline constexpr Text bubbleTemplate = "templates/tutorial_bubble";
inline constexpr Text bubbleText = "Text";
inline constexpr Text pointerSprite = spriteTutorialPointer;
inline constexpr Text pointerName = "tutorialPointer";
inline constexpr Text pointerLayer = "Popup";
inline constexpr Text tipBoxTemplate = "templates/tip_box";
inline constexpr Text tipTitleChild = "Title";
inline constexpr Text tipTextChild = "Text";
inline constexpr Text tipImageChild = "Image";
// Line breaks are set by hand in these texts, so a reworded one needs its own breaks. Where a
// tutorial has more than one text, the final digit of the name gives the step.
inline constexpr Text tutorialFirstGame1 = "Welcome, defender!\nThe zombies come from\nthe right. Hold them off!";
inline constexpr Text tutorialFirstGame2 = "Press GO to start\nthe first stage!";
inline constexpr Text tutorialLevelUp = "Stage cleared!\nSpend your gold to\nlevel up your hero.";
inline constexpr Text tutorialGuardian1 = "Guardians are open!\nOpen the guardian tab.";
inline constexpr Text tutorialGuardian2 = "Summon a guardian\nwith your tokens.";
inline constexpr Text tutorialGuardian3 = "Pick a guardian\nand confirm it.";
inline constexpr Text tutorialCrafting = "Crafting is open!\nMake new weapons\nfrom your materials.";
inline constexpr Text tutorialCards1 = "You found a card!\nOpen the card tab.";
inline constexpr Text tutorialCards2 = "Use a card in battle\nfor a strong effect.";
inline constexpr Text tutorialChallenge = "Challenges are open!\nWin rare loot\nin special stages.";
inline constexpr Text tutorialCostume = "A new outfit!\nPut it on in\nthe outfit window.";
inline constexpr Text tutorialGameOver = "They broke through!\nTap the Wall and give it\na stronger weapon.";
// The digits are two numbers, not twenty-one: the second game-over tutorial, text 1. The next
// constant is its text 2.
inline constexpr Text tutorialGameOver21 = "Lost again?\nCards can turn\na hard stage.";
inline constexpr Text tutorialGameOver22 = "Level up your heroes\nand try again.";
inline constexpr Text tutorialQuest = "A quest is finished!\nOpen the quest tab\nfor your reward.";
// Like the other log functions here, this only builds the line and writes nothing; the caller has
// to pass the result on.
std::string logTipQueued(int slot, std::string_view text);
std::string logTipDropped(std::string_view text);
std::string logTipBoxY(float y);
inline constexpr Text logTipBoxIn = "tip box in";
inline constexpr Text logTipBoxOut = "tip box out";
inline constexpr Text logTutorialGuardianSummon = "guardian tutorial: summon";
inline constexpr Text logTutorialGuardianPick = "guardian tutorial: pick";

// ---- rewarded video ------------------------------------------------------------------------
inline constexpr Text adAppId = "holdline-android";
// The app key's default; the setting below overrides it.
inline constexpr Text adAppKey = "1d9c1a6d5";
// The name of an environment variable, not a value. When it is read through setting(), a variable
// that is set but empty leaves the default in force.
inline constexpr Text adAppKeySetting = "HOLDLINE_AD_APP_KEY";
inline constexpr Text adPlacementId = "rewarded_store";
inline constexpr Text adInitFailedPrefix = "ads: initialisation failed: ";
inline constexpr Text adRewardedPrefix = "ads: reward ";
// The order is message, code, further information, the same as the parameters of adFailed.
// Swapping placeholders is harmless to the build, as the format is only parsed at run time.
inline constexpr Text adFailedFormat = "ads: video failed: {0} (code {1}) {2}";
inline constexpr Text adNoService = "ads: no video service in the scene; the video is not shown";
inline constexpr Text adRewardWaits = "ads: reward held until the reward popup closes";
inline constexpr Text adOfferGone = "ads: the rewarded offer is no longer listed";
// "a video is already showing" with code "SHOWING" and info "x" gives "ads: video failed: a video
// is already showing (code SHOWING) x".
std::string adFailed(std::string_view message, std::string_view code, std::string_view info);

// ---- game-platform start-up ------------------------------------------------------------------
inline constexpr Text platformClientId = "hl2026client";
// The client token's default; the setting below overrides it.
inline constexpr Text platformClientToken = "7f3e92b0c4d1";
inline constexpr Text platformClientTokenSetting = "HOLDLINE_PLATFORM_CLIENT_TOKEN";
// A standard language tag: Chinese in simplified script. It has no effect on the texts of this
// header, which are fixed.
inline constexpr Text platformLanguage = "zh-Hans";

// ---- the offline advertising SDK: its sponsor break ---------------------------------------
inline constexpr Text offlineAdsFailSetting = "HOLDLINE_OFFLINE_ADS_FAIL";  // init, load or play
// The three words name the step that is to fail. They are lower case, and comparing string views
// is case-sensitive, so "Init" would not equal this one.
inline constexpr Text offlineFailInit = "init";
inline constexpr Text offlineFailLoad = "load";
inline constexpr Text offlineFailPlay = "play";
inline constexpr Text sponsorTemplate = "templates/sponsor_break";
inline constexpr Text sponsorObject = "SponsorBreak";
inline constexpr Text sponsorCountdownChild = "Countdown";
inline constexpr Text sponsorBarChild = "BarFill";
inline constexpr Text sponsorRewardName = "Reward";
// A failed start has a message but no code; the failures below come as pairs of code and message,
// the two parts that adFailed also takes.
inline constexpr Text sponsorInitFailed = "offline ads were told to fail their start";
inline constexpr Text sponsorLoadFailedCode = "LOAD_FAILED";
inline constexpr Text sponsorLoadFailed = "offline ads were told to fail loading";
// This pair and the SHOWING pair describe a call at the wrong moment, with nothing loaded or with
// a video still running. The LOAD_FAILED and PLAYBACK_FAILED messages speak of a failure that was
// asked for.
inline constexpr Text sponsorNotLoadedCode = "NOT_LOADED";
inline constexpr Text sponsorNotLoaded = "no video is loaded for this placement";
inline constexpr Text sponsorPlayFailedCode = "PLAYBACK_FAILED";
inline constexpr Text sponsorPlayFailed = "offline ads were told to fail playback";
inline constexpr Text sponsorBusyCode = "SHOWING";
inline constexpr Text sponsorBusy = "a video is already showing";
// 3 gives "Reward in 3". Unlike cooldownText it doesn't raise a negative count to zero, so the
// minus sign would show.
std::string sponsorCountdown(int seconds);
std::string sponsorLog(std::string_view what);

// A setting: the environment variable's value when it is set and not empty, else the default.
std::string setting(std::string_view name, std::string_view fallback);

}  // namespace strings::prog
