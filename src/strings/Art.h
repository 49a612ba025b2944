// Art and sound names of holdline: sprite folders, sprite keys, clip paths,
// music, templates and the font, each by its role in the game.
//
// A sprite key is a group word, the key separator and a name: "menu/tab_unit_on"
// looks "tab_unit_on" up in the menu sprite list; a key whose group is not one
// of the five group words is a texture path taken whole ("sprites/bg/bg_03").
//
// The art generator (tools/artgen) includes this header and draws exactly the
// sprites named here, and the asset test walks the same names, so the table
// and the files cannot drift apart.
#pragma once

#include <array>
#include <string_view>

namespace strings {

using Name = std::string_view;

// ---- sprite folders (one sprite list each) ---------------------------------
inline constexpr Name spriteFolderHero = "sprites/hero";
inline constexpr Name spriteFolderEnemy = "sprites/enemy";
inline constexpr Name spriteFolderMenu = "sprites/menu";
inline constexpr Name spriteFolderWeapon = "sprites/weapon";
inline constexpr Name spriteFolderItems = "sprites/items";
inline constexpr Name spriteFolderCardsGuardians = "sprites/cards_guardians";
// Backgrounds and floors are texture paths (not a sprite list).
inline constexpr Name spriteFolderBackgrounds = "sprites/bg";

// ---- sprite keys -----------------------------------------------------------
inline constexpr Name keySeparator = "/";
inline constexpr Name groupMenu = "menu";
inline constexpr Name groupWeapon = "weapon";
inline constexpr Name groupItems = "items";
inline constexpr Name groupCards = "cards";
inline constexpr Name groupGuardians = "guardians";

// ---- clips -----------------------------------------------------------------
inline constexpr Name clipClick = "sounds/click";
inline constexpr Name clipSelect = "sounds/select";  // also the hero-select clip
inline constexpr Name clipHeroSelect = "sounds/select";
inline constexpr Name clipPickUp = "sounds/pickup";
inline constexpr Name clipLevelUp = "sounds/levelup";
inline constexpr Name clipWeaponVoice1 = "sounds/weapon_voice_1";
inline constexpr Name clipWeaponVoice2 = "sounds/weapon_voice_2";
inline constexpr Name clipQuestClaim = "sounds/quest_claim";
inline constexpr Name clipMessage = "sounds/message";
inline constexpr Name clipPurchase = "sounds/purchase";
inline constexpr Name clipClose = "sounds/close";
inline constexpr Name clipChallengeStart = "sounds/challenge_start";
inline constexpr Name clipCardUse = "sounds/card_use";
inline constexpr Name clipGuardianSummon = "sounds/guardian_summon";
inline constexpr Name clipGuardianLevelUp = "sounds/guardian_levelup";
inline constexpr Name clipCraft = "sounds/craft";
inline constexpr Name clipCostume = "sounds/costume";
inline constexpr Name clipRebirth = "sounds/rebirth";
inline constexpr Name clipReward = "sounds/reward";
inline constexpr Name clipAchievementClaim = "sounds/achievement_claim";
inline constexpr Name clipError = "sounds/error";
inline constexpr Name clipExplosion = "sounds/explosion";
inline constexpr Name clipStageClear = "sounds/stage_clear";
inline constexpr Name clipDefeat = "sounds/defeat";
inline constexpr Name clipBossWarning = "sounds/boss_warning";

inline constexpr std::array<Name, 25> allClips = {
    clipClick, clipSelect, clipPickUp, clipLevelUp, clipWeaponVoice1, clipWeaponVoice2,
    clipQuestClaim, clipMessage, clipPurchase, clipClose, clipChallengeStart, clipCardUse,
    clipGuardianSummon, clipGuardianLevelUp, clipCraft, clipCostume, clipRebirth, clipReward,
    clipAchievementClaim, clipError, clipExplosion, clipStageClear, clipDefeat, clipBossWarning,
    clipHeroSelect};

// ---- music -----------------------------------------------------------------
inline constexpr Name music1 = "music/bgm_1";
inline constexpr Name music2 = "music/bgm_2";
inline constexpr Name music3 = "music/bgm_3";
inline constexpr std::array<Name, 3> allMusic = {music1, music2, music3};

// ---- font ------------------------------------------------------------------
inline constexpr Name fontPath = "fonts/DejaVuSans";
inline constexpr Name fontBoldPath = "fonts/DejaVuSans-Bold";

// ---- heroes (hero sprite list) -----------------------------------------------
// Body sprites: heroSpritePrefix + look (`images`) + optional suffix.
inline constexpr Name heroSpritePrefix = "hero_";
inline constexpr Name heroDeathSuffix1 = "_die1";
inline constexpr Name heroDeathSuffix2 = "_die2";
inline constexpr Name heroRunSuffix1 = "_run1";
inline constexpr Name heroRunSuffix2 = "_run2";
inline constexpr Name heroRunSuffix3 = "_run3";
inline constexpr Name summonAttackSuffix = "_atk";

// Default looks: a hero's `images` starts as its name, so these equal the hero names.
inline constexpr Name lookTed = "Ted";
inline constexpr Name lookClaire = "Claire";
inline constexpr Name lookSmith = "Smith";
inline constexpr Name lookLeon = "Leon";
inline constexpr Name lookWall = "Wall";
// Summons: the summon name names the object and its sprites.
inline constexpr Name lookSkeleton = "Skeleton";
inline constexpr Name lookShield = "Shield";

// Shooter looks (each has idle, two death and three running sprites): the
// default look and four costumes for Ted, Claire and Leon; Smith has one.
// Costume slot n of a hero wears costumeLooks<Hero>[n].
inline constexpr std::array<Name, 5> costumeLooksTed = {"Ted", "Ted_c1", "Ted_c2", "Ted_c3", "Ted_c4"};
inline constexpr std::array<Name, 5> costumeLooksClaire = {"Claire", "Claire_c1", "Claire_c2", "Claire_c3", "Claire_c4"};
inline constexpr std::array<Name, 5> costumeLooksLeon = {"Leon", "Leon_c1", "Leon_c2", "Leon_c3", "Leon_c4"};
// Costume window icons, by the same slots.
inline constexpr std::array<Name, 5> costumeIconsTed = {"menu/costume_Ted_0", "menu/costume_Ted_1", "menu/costume_Ted_2", "menu/costume_Ted_3", "menu/costume_Ted_4"};
inline constexpr std::array<Name, 5> costumeIconsClaire = {"menu/costume_Claire_0", "menu/costume_Claire_1", "menu/costume_Claire_2", "menu/costume_Claire_3", "menu/costume_Claire_4"};
inline constexpr std::array<Name, 5> costumeIconsLeon = {"menu/costume_Leon_0", "menu/costume_Leon_1", "menu/costume_Leon_2", "menu/costume_Leon_3", "menu/costume_Leon_4"};

// The Wall's look per wall weapon (idle and two death sprites each).
inline constexpr std::array<Name, 8> wallLooks = {"Wall", "Wall_2", "Wall_3", "Wall_4", "Wall_spike", "Wall_5", "Wall_6", "Wall_7"};

// Hero panel: icons (by hero slot 0 Wall, 1 Ted, 2 Claire, 3 Smith, 4 Leon) and portraits
// (portraitPrefix + hero key + portraitSuffix).
inline constexpr std::array<Name, 5> heroIcons = {"menu/icon_Wall", "menu/icon_Ted", "menu/icon_Claire", "menu/icon_Smith", "menu/icon_Leon"};
inline constexpr Name portraitPrefix = "menu/portrait_";
inline constexpr Name portraitSuffix = "";
inline constexpr std::array<Name, 5> heroKeys = {"Wall", "Ted", "Claire", "Smith", "Leon"};

// ---- weapons (weapon sprite list) ------------------------------------------
// Shooter weapon sprites: weaponSpritePrefix + key (+ a firing suffix), by
// `unit_hero.Weapons` value. Empty: the weapon sets no sprite key (none,
// the short knife, wall weapons). The battle shotgun shares the pump shotgun's key.
inline constexpr Name weaponSpritePrefix = "weapon/";
inline constexpr Name weaponFireSuffix1 = "_fire1";
inline constexpr Name weaponFireSuffix2 = "_fire2";
inline constexpr std::array<Name, 54> weaponSpriteKeys = {
    "",                                                                          // 0 none
    "pistol_1", "smg_1", "shotgun_1", "sniper_1", "", "",                        // 1-6
    "pistol_2", "rifle_2", "shotgun_2", "sniper_2", "blade_2", "",               // 7-12
    "staff_bat", "launcher_pumpkin", "machete", "staff_skull",                   // 13-16
    "pistol_3", "rifle_3", "shotgun_3", "sniper_3", "blade_3", "",               // 17-22
    "star_thrower", "fan_war", "bow_hellfire", "dagger_thief",                   // 23-26
    "pistol_4", "rifle_4", "shotgun_1", "sniper_4", "blade_4", "",               // 27-32
    "launcher_magic", "", "staff_ice",                                           // 33-35
    "pistol_5", "rifle_5", "shotgun_5", "sniper_5", "blade_5", "",               // 36-41
    "pistol_6", "rifle_6", "shotgun_6", "sniper_6", "blade_6", "",               // 42-47
    "pistol_7", "rifle_7", "shotgun_7", "sniper_7", "blade_7", "",               // 48-53
};
// The Wall's look by weapon value (empty for shooter weapons).
inline constexpr std::array<Name, 54> wallImageByWeapon = {
    "", "", "", "", "", "", "Wall",
    "", "", "", "", "", "Wall_2", "", "", "", "",
    "", "", "", "", "", "Wall_3", "", "", "", "",
    "", "", "", "", "", "Wall_4", "", "Wall_spike", "",
    "", "", "", "", "", "Wall_5",
    "", "", "", "", "", "Wall_6",
    "", "", "", "", "", "Wall_7",
};
// Weapon icons (sprite keys) by weapon value; none and the short knife show the
// old pistol's icon, the two pump-action shotguns share one.
inline constexpr std::array<Name, 54> weaponIcons = {
    "weapon/icon_pistol_1",
    "weapon/icon_pistol_1", "weapon/icon_smg_1", "weapon/icon_shotgun_1", "weapon/icon_sniper_1", "weapon/icon_pistol_1", "weapon/icon_wall_1",
    "weapon/icon_pistol_2", "weapon/icon_rifle_2", "weapon/icon_shotgun_2", "weapon/icon_sniper_2", "weapon/icon_blade_2", "weapon/icon_wall_2",
    "weapon/icon_staff_bat", "weapon/icon_launcher_pumpkin", "weapon/icon_machete", "weapon/icon_staff_skull",
    "weapon/icon_pistol_3", "weapon/icon_rifle_3", "weapon/icon_shotgun_3", "weapon/icon_sniper_3", "weapon/icon_blade_3", "weapon/icon_wall_3",
    "weapon/icon_star_thrower", "weapon/icon_fan_war", "weapon/icon_bow_hellfire", "weapon/icon_dagger_thief",
    "weapon/icon_pistol_4", "weapon/icon_rifle_4", "weapon/icon_shotgun_1", "weapon/icon_sniper_4", "weapon/icon_blade_4", "weapon/icon_wall_4",
    "weapon/icon_launcher_magic", "weapon/icon_wall_spike", "weapon/icon_staff_ice",
    "weapon/icon_pistol_5", "weapon/icon_rifle_5", "weapon/icon_shotgun_5", "weapon/icon_sniper_5", "weapon/icon_blade_5", "weapon/icon_wall_5",
    "weapon/icon_pistol_6", "weapon/icon_rifle_6", "weapon/icon_shotgun_6", "weapon/icon_sniper_6", "weapon/icon_blade_6", "weapon/icon_wall_6",
    "weapon/icon_pistol_7", "weapon/icon_rifle_7", "weapon/icon_shotgun_7", "weapon/icon_sniper_7", "weapon/icon_blade_7", "weapon/icon_wall_7",
};

// ---- enemies (enemy sprite list) -------------------------------------------
// Sprite names: image key + suffix. Kinds 1, 11 and 63 build their key from
// enemyVariantPrefix + a number 1..enemyVariantCount.
inline constexpr Name enemyWalkSuffix1 = "_w1";  // also the standing sprite
inline constexpr Name enemyWalkSuffix2 = "_w2";
inline constexpr Name enemyAttackSuffix = "_atk";
inline constexpr Name enemyAfterStrikeSuffix = "_after";
inline constexpr Name enemyFirstThrowSuffix = "_t1";
inline constexpr Name enemyLastThrowSuffix = "_t2";
inline constexpr Name enemyVariantPrefix = "zombie_";
inline constexpr int enemyVariantCount = 15;
// Image key by `unit_enemy.EnemyType` value (0 = no kind; empty for the variant kinds).
inline constexpr std::array<Name, 94> enemyImageKeys = {
    "", "", "brute", "rich", "stalker",  // 0-4
    "bloater", "bloater", "bloater", "brute_armored", "rammer_boss",  // 5-9
    "digger", "", "brute", "icethrower", "snowman",  // 10-14
    "snow_brute", "mecha", "bomb", "bomb_boss", "professor",  // 15-19
    "worker", "rammer", "mecha_boss", "hexer", "hex_boss",  // 20-24
    "cop", "Shield", "sniper_boss", "gravecaller", "corpse",  // 25-29
    "sneaker", "smasher", "spitter", "brute_mini", "sandman",  // 30-34
    "sandling", "quaker", "sand_brute", "sand_brute_half", "shinobi",  // 35-39
    "shinobi_girl", "shinobi", "peasant", "knight", "priest",  // 40-44
    "samurai_boss", "angel", "archangel", "archangel_soul", "fallen_boss",  // 45-49
    "fallen_soul", "hookman", "pumpkin_tosser", "deadboy", "hook_boss",  // 50-54
    "jumper", "gunner", "tanker_boss", "archer_boss", "speedy_boss",  // 55-59
    "magnet", "toyman", "super_tank", "", "sneaker",  // 60-64
    "smasher", "brute", "leech", "axe_berserker", "berserk_boss",  // 65-69
    "spirit_fighter", "spirit_archer", "spirit_stunner", "spirit_chief", "pumpkin_dancer",  // 70-74
    "scaredy_cat", "hellhound", "pumpkin_gunner", "ghost", "witch",  // 75-79
    "footman", "barbarian", "cavalry", "ninja", "monk",  // 80-84
    "musketeer", "ninja_master", "mage_trainee", "mage_arcane", "mage_ghost",  // 85-89
    "mage_fire", "mage_ice", "mage_white", "mage_summoner",  // 90-93
};
// Overlays carried by enemies, and the hook chain.
inline constexpr Name enemyBoxSprite = "box";
inline constexpr Name enemyCarSprite1 = "car_1";
inline constexpr Name enemyCarSprite2 = "car_2";
inline constexpr Name enemyShieldSprite = "shield_bubble";
inline constexpr Name enemyHookChainSprite = "hook_chain";

// ---- bullets (sprite keys, items list) -----------------------------------------
// By `unit_bullet.BulletTypeEnum`: flying sprite and hit sprite.
inline constexpr std::array<Name, 9> heroBulletSprites = {
    "items/bullet_normal", "items/bullet_pumpkin", "items/bullet_bat", "items/bullet_shuriken",
    "items/arrow_hellfire", "items/bullet_dagger", "items/bullet_ice", "items/bullet_magic", "items/bolt_virtue"};
inline constexpr std::array<Name, 9> heroBulletHitSprites = {
    "items/bullet_normal_hit", "items/bullet_pumpkin", "items/bullet_bat", "items/bullet_shuriken",
    "items/arrow_hellfire_hit", "items/bullet_dagger", "items/bullet_ice_hit", "items/bullet_magic_hit", "items/bolt_virtue"};
inline constexpr Name batWingSpriteA = "items/bullet_bat_wing_a";
inline constexpr Name batWingSpriteB = "items/bullet_bat_wing_b";
// By `unit_bullet_enemy.EnemyBulletTypeEnum`; an empty hit sprite keeps the flying one.
inline constexpr std::array<Name, 15> enemyBulletSprites = {
    "items/ebullet_ice", "items/bullet_pumpkin", "items/ebullet_dark", "items/bullet_normal",
    "items/ebullet_spit", "items/bullet_shuriken", "items/ebullet_axe", "items/ebullet_laser",
    "items/ebullet_arrow", "items/ebullet_goldaxe", "items/ebullet_stun", "items/ebullet_fire",
    "items/bullet_ice", "items/bullet_magic", "items/ebullet_ghost"};
inline constexpr std::array<Name, 15> enemyBulletHitSprites = {
    "items/ebullet_ice_hit", "items/bullet_pumpkin", "items/ebullet_dark_hit", "items/bullet_normal_hit",
    "items/ebullet_spit_hit", "items/bullet_shuriken", "items/ebullet_axe", "items/ebullet_laser_hit",
    "items/ebullet_arrow", "items/ebullet_goldaxe", "items/ebullet_stun", "items/ebullet_fire_hit",
    "items/bullet_ice_hit", "items/bullet_magic_hit", "items/ebullet_ghost"};

// ---- effects (sprite resource paths for particle templates, and keys) -------
inline constexpr Name fxSpark = "sprites/items/fx_spark";
inline constexpr Name fxSmoke = "sprites/items/fx_smoke";
inline constexpr Name fxExplosion = "sprites/items/fx_explosion";
inline constexpr Name fxFlame = "sprites/items/fx_flame";
inline constexpr Name fxStar = "sprites/items/fx_star";
inline constexpr Name fxLevelUp = "sprites/items/fx_levelup";
inline constexpr Name fxShieldShard = "sprites/items/fx_shield_shard";
inline constexpr Name fxHeal = "sprites/items/fx_heal";
inline constexpr Name fxSnow = "sprites/items/fx_snow";
inline constexpr Name fxRevive = "sprites/items/fx_revive";
inline constexpr Name fxFeather = "sprites/items/fx_feather";
inline constexpr Name fxCoin = "sprites/items/fx_coin";
inline constexpr Name fxRing = "sprites/items/fx_ring";
inline constexpr Name fxBolt = "sprites/items/fx_bolt";
// Hero-effect cards: an aura sprite each (inspire, invulnerable, eagle eye,
// bear claw, bat wing, gorilla hand, lion face, cheetah leg).
inline constexpr Name fxCardInspire = "sprites/items/fx_card_inspire";
inline constexpr Name fxCardEagleEye = "sprites/items/fx_card_eagle";
inline constexpr Name fxCardBearClaw = "sprites/items/fx_card_bear";
inline constexpr Name fxCardBatWing = "sprites/items/fx_card_bat";
inline constexpr Name fxCardGorillaHand = "sprites/items/fx_card_gorilla";
inline constexpr Name fxCardLionFace = "sprites/items/fx_card_lion";
inline constexpr Name fxCardCheetahLeg = "sprites/items/fx_card_cheetah";
// Full-field overlays of the Midas, freezing and invulnerable cards (sprite keys).
inline constexpr Name overlayMidas = "items/overlay_midas";
inline constexpr Name overlayFreezing = "items/overlay_freeze";
inline constexpr Name overlayInvulnerable = "items/overlay_invulnerable";
// Full-screen fades of the defeat and rebirth sequences (sprite keys; white, tinted by the game).
inline constexpr Name fadeDefeat = "menu/fade_defeat";
inline constexpr Name fadeRebirth = "menu/fade_rebirth";

// ---- drops (by `DropItem.DropType`, sprite keys) ----------------------------------
inline constexpr std::array<Name, 18> dropSprites = {
    "items/drop_gold", "items/drop_token", "items/drop_diamond", "items/drop_card",
    "items/drop_screw", "items/drop_iron", "items/drop_pumpkin", "items/drop_silver",
    "items/drop_coin", "items/drop_goldscrew", "items/drop_golddust", "items/drop_orb",
    "items/drop_soul", "items/drop_scale", "items/drop_bone", "items/drop_board",
    "items/drop_terrascrew", "items/drop_terrastar"};

// ---- materials (by `Qwerty.Items`, icon sprite keys) ------------------------------
inline constexpr std::array<Name, 14> materialIcons = {
    "items/mat_iron", "items/mat_screw", "items/mat_pumpkin", "items/mat_silver",
    "items/mat_coin", "items/mat_goldscrew", "items/mat_golddust", "items/mat_orb",
    "items/mat_scale", "items/mat_soul", "items/mat_bone", "items/mat_board",
    "items/mat_terrascrew", "items/mat_terrastar"};

// ---- cards (by `Qwerty.Cards`, picture sprite keys; 0 = none) -----------------------
inline constexpr std::array<Name, 21> cardPictures = {
    "",
    "cards/card_inspire", "cards/card_midas", "cards/card_freeze", "cards/card_invulnerable",
    "cards/card_eagle", "cards/card_bear", "cards/card_bat", "cards/card_gorilla",
    "cards/card_lion", "cards/card_phoenix", "cards/card_teleport", "cards/card_cheetah",
    "cards/card_charge", "cards/card_lottery", "cards/card_jackpot", "cards/card_candy",
    "cards/card_skeleton", "cards/card_shield", "cards/card_gem", "cards/card_fly"};

// ---- guardians (icon = guardianIconFolder + icon name, by `Qwerty.Guardians`) ------
inline constexpr Name guardianIconFolder = "guardians/";
inline constexpr std::array<Name, 36> guardianIconNames = {
    "",
    "g_01", "g_02", "g_03", "g_04", "g_05", "g_06", "g_07", "g_08", "g_09", "g_10",
    "g_11", "g_12", "g_13", "g_14", "g_15", "g_16", "g_17", "g_18", "g_19", "g_20",
    "g_21", "g_22", "g_23", "g_24", "g_25", "g_26", "g_27", "g_28", "g_29", "g_30",
    "g_31", "g_32", "g_33", "g_34", "g_35"};

// ---- scenery (texture paths, by theme 0..19) ---------------------------------------
inline constexpr int themeCount = 20;
inline constexpr std::array<Name, 20> backgroundPaths = {
    "sprites/bg/bg_00", "sprites/bg/bg_01", "sprites/bg/bg_02", "sprites/bg/bg_03", "sprites/bg/bg_04",
    "sprites/bg/bg_05", "sprites/bg/bg_06", "sprites/bg/bg_07", "sprites/bg/bg_08", "sprites/bg/bg_09",
    "sprites/bg/bg_10", "sprites/bg/bg_11", "sprites/bg/bg_12", "sprites/bg/bg_13", "sprites/bg/bg_14",
    "sprites/bg/bg_15", "sprites/bg/bg_16", "sprites/bg/bg_17", "sprites/bg/bg_18", "sprites/bg/bg_19"};
inline constexpr std::array<Name, 20> floorPaths = {
    "sprites/bg/floor_00", "sprites/bg/floor_01", "sprites/bg/floor_02", "sprites/bg/floor_03", "sprites/bg/floor_04",
    "sprites/bg/floor_05", "sprites/bg/floor_06", "sprites/bg/floor_07", "sprites/bg/floor_08", "sprites/bg/floor_09",
    "sprites/bg/floor_10", "sprites/bg/floor_11", "sprites/bg/floor_12", "sprites/bg/floor_13", "sprites/bg/floor_14",
    "sprites/bg/floor_15", "sprites/bg/floor_16", "sprites/bg/floor_17", "sprites/bg/floor_18", "sprites/bg/floor_19"};

// ---- interface (menu sprite list) ------------------------------------------------
// Tabs in the order unit, card, guardian, quest, store.
inline constexpr std::array<Name, 5> tabOnSprites = {"menu/tab_unit_on", "menu/tab_card_on", "menu/tab_guardian_on", "menu/tab_quest_on", "menu/tab_store_on"};
inline constexpr std::array<Name, 5> tabOffSprites = {"menu/tab_unit_off", "menu/tab_card_off", "menu/tab_guardian_off", "menu/tab_quest_off", "menu/tab_store_off"};
inline constexpr Name spritePause = "menu/button_pause";
inline constexpr Name spriteGo = "menu/button_go";
inline constexpr Name spriteCounterGold = "menu/counter_gold";
inline constexpr Name spriteCounterDiamond = "menu/counter_diamond";
inline constexpr Name spriteCounterToken = "menu/counter_token";
inline constexpr Name spriteIconGold = "menu/icon_gold";
inline constexpr Name spriteIconDiamond = "menu/icon_diamond";
inline constexpr Name spriteIconToken = "menu/icon_token";
inline constexpr Name spriteBadge = "menu/badge";
inline constexpr Name spriteNoticeBg = "menu/notice_bg";
inline constexpr Name spriteMessageBg = "menu/message_bg";
inline constexpr Name spriteBossBarBg = "menu/bossbar_bg";
inline constexpr Name spriteBossBarFill = "menu/bossbar_fill";
inline constexpr Name spriteBossBanner = "menu/boss_banner";
inline constexpr Name spriteStageLabelBg = "menu/stage_label_bg";
inline constexpr Name spriteTutorialBubble = "menu/tutorial_bubble";
inline constexpr Name spriteTutorialPointer = "menu/tutorial_pointer";
inline constexpr Name spriteTipBox = "menu/tip_box";
inline constexpr Name spriteWindowLarge = "menu/window_large";
inline constexpr Name spriteWindowMedium = "menu/window_medium";
inline constexpr Name spriteWindowSmall = "menu/window_small";
inline constexpr Name spriteWindowTitle = "menu/window_title";
inline constexpr Name spritePanelBottom = "menu/panel_bottom";
inline constexpr Name spritePanelInset = "menu/panel_inset";
inline constexpr Name spriteRow = "menu/row";
inline constexpr Name spriteRowWide = "menu/row_wide";
inline constexpr Name spriteRowImage = "menu/row_image";
inline constexpr Name spriteSlot = "menu/slot";
inline constexpr Name spriteButtonGreen = "menu/button_green";
inline constexpr Name spriteButtonBlue = "menu/button_blue";
inline constexpr Name spriteButtonOrange = "menu/button_orange";
inline constexpr Name spriteButtonRed = "menu/button_red";
inline constexpr Name spriteButtonGrey = "menu/button_grey";
inline constexpr Name spriteButtonSmall = "menu/button_small";
inline constexpr Name spriteButtonClose = "menu/button_close";
inline constexpr Name spriteButtonClaim = "menu/button_claim";
inline constexpr Name spriteButtonUse = "menu/button_use";
inline constexpr Name spriteButtonBuy = "menu/button_buy";
inline constexpr Name spriteButtonVideo = "menu/button_video";
inline constexpr Name spriteButtonLevelUp = "menu/button_levelup";
inline constexpr Name spriteButtonSummon = "menu/button_summon";
inline constexpr Name spriteButtonCraft = "menu/button_craft";
inline constexpr Name spriteButtonConfirm = "menu/button_confirm";
inline constexpr Name spriteButtonCrafting = "menu/button_crafting";
inline constexpr Name spriteButtonCostume = "menu/button_costume";
inline constexpr Name spriteButtonChallenge = "menu/button_challenge";
inline constexpr Name spriteButtonAchievement = "menu/button_achievement";
inline constexpr Name spriteButtonRebirth = "menu/button_rebirth";
inline constexpr Name spriteSwitchOn = "menu/switch_on";    // the lit switch
inline constexpr Name spriteSwitchOff = "menu/switch_off";  // the dim switch
inline constexpr Name spriteStarOn = "menu/star_on";        // claimed tier
inline constexpr Name spriteStarOff = "menu/star_off";      // open tier
inline constexpr Name spriteLock = "menu/lock";
inline constexpr Name spriteProgressBg = "menu/progress_bg";
inline constexpr Name spriteProgressFill = "menu/progress_fill";
inline constexpr Name spriteSelectFrame = "menu/select_frame";
inline constexpr Name spriteHeroSelectFrame = "menu/hero_select_frame";
inline constexpr Name spriteCostumeFrame = "menu/costume_frame";
inline constexpr Name spriteTabMarker = "menu/tab_marker";
inline constexpr Name spriteCraftingMarker = "menu/crafting_marker";
inline constexpr Name spriteDamageNumberBg = "menu/damage_bg";
inline constexpr Name spriteCountdownBg = "menu/countdown_bg";
inline constexpr Name spriteWhite = "menu/white";
// Challenge tabs: challengeTabPrefix + n, n = 1..3.
inline constexpr Name challengeTabPrefix = "menu/challenge_tab_";
inline constexpr std::array<Name, 3> challengeTabs = {"menu/challenge_tab_1", "menu/challenge_tab_2", "menu/challenge_tab_3"};
// Achievement row icons, rows 0..7.
inline constexpr std::array<Name, 8> achievementIcons = {
    "menu/ach_stage", "menu/ach_kills", "menu/ach_levelup", "menu/ach_boss",
    "menu/ach_cards", "menu/ach_challenge", "menu/ach_quest", "menu/ach_rebirth"};
// Store row pictures.
inline constexpr std::array<Name, 10> storeImages = {
    "menu/store_gold_1", "menu/store_gold_2", "menu/store_gold_3", "menu/store_diamond_1",
    "menu/store_diamond_2", "menu/store_diamond_3", "menu/store_video", "menu/store_rebirth",
    "menu/store_costume", "menu/store_cards"};

// Every other menu sprite the generator draws, so that lists walk them all.
inline constexpr std::array<Name, 78> menuSprites = {
    spritePause, spriteGo, spriteCounterGold, spriteCounterDiamond, spriteCounterToken, spriteIconGold,
    spriteIconDiamond, spriteIconToken, spriteBadge, spriteNoticeBg, spriteMessageBg, spriteBossBarBg,
    spriteBossBarFill, spriteBossBanner, spriteStageLabelBg, spriteTutorialBubble, spriteTutorialPointer,
    spriteTipBox, spriteWindowLarge, spriteWindowMedium, spriteWindowSmall, spriteWindowTitle,
    spritePanelBottom, spritePanelInset, spriteRow, spriteRowWide, spriteRowImage, spriteSlot,
    spriteButtonGreen, spriteButtonBlue, spriteButtonOrange, spriteButtonRed, spriteButtonGrey,
    spriteButtonSmall, spriteButtonClose, spriteButtonClaim, spriteButtonUse, spriteButtonBuy,
    spriteButtonVideo, spriteButtonLevelUp, spriteButtonSummon, spriteButtonCraft, spriteButtonConfirm,
    spriteButtonCrafting, spriteButtonCostume, spriteButtonChallenge, spriteButtonAchievement,
    spriteButtonRebirth, spriteSwitchOn, spriteSwitchOff, spriteStarOn, spriteStarOff, spriteLock,
    spriteProgressBg, spriteProgressFill, spriteSelectFrame, spriteHeroSelectFrame, spriteCostumeFrame,
    spriteTabMarker, spriteCraftingMarker, spriteDamageNumberBg, spriteCountdownBg, spriteWhite,
    fadeDefeat, fadeRebirth,
    "menu/icon_Wall", "menu/icon_Ted", "menu/icon_Claire", "menu/icon_Smith", "menu/icon_Leon",
    "menu/portrait_Wall", "menu/portrait_Ted", "menu/portrait_Claire", "menu/portrait_Smith", "menu/portrait_Leon",
    "menu/icon_quest", "menu/icon_card", "menu/icon_guardian"};

// Wide icons (notices place them further right) carry this marker in their key.
inline constexpr Name wideIconMarker = "wide";

}  // namespace strings
