#pragma once
// The game controller: one component on the main scene's controller object. It holds the
// references to the scene objects, canvases, HUD labels, tabs, pools, stage state and the
// window flags, runs the game-wide frame step and routes every touch-button click.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/big_int_tamsu.h"
#include "runtime/core/Math.h"
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"
// progression windows' own state
#include "panels/CostumeWindow.h"
#include "panels/CraftingWindow.h"
#include "panels/GuardianWindow.h"
#include "panels/OptionsWindow.h"
// quests, achievements, challenges, rebirth, store: the windows' own state
#include "panels/Achievements.h"
#include "panels/ChallengeWindow.h"
#include "panels/RebirthWindow.h"
#include "panels/Store.h"
#include "game/SaveWatch.h"

namespace rt {
class TextLabel;
class AudioSource;
class SpriteRenderer;
}  // namespace rt

class ResourceManager;
class GlobalConfig;
class TouchButton;
class unit_bullet;
class unit_bullet_enemy;
class unit_enemy;
class unit_hero;
class DropItem;
class unit_summon;
struct Costume;

class engine : public rt::Component {
public:
    // Quest kinds.
    enum Quests {
        quest_none = 0,
        quest_kill_enemies = 1,
        quest_collect_cards = 2,
        quest_finish_challenge = 3,
        quest_level_up = 4,
        quest_kill_bosses = 5,
        quest_rebirth = 6,
        quest_use_cards = 7,
        quest_advance_stages = 8,
        quest_collect_material = 9,
        quest_finish_quests = 10,
    };
    // Quest reward kinds.
    enum Quests_Reward {
        reward_none = 0,
        reward_gold = 1,
        reward_lottery_card = 2,
        reward_diamond = 3,
        reward_gem_card = 4,
    };

    engine();
    ~engine() override;

    // ---- single instance --------------------------------------------------------------
    static engine* instance;
    static engine* getInstance();
    static void setInstance(engine* e);

    // ---- lifecycle ----------------------------------------------------------------------
    void onCreate() override;
    void onStart() override;
    void onUpdate() override { onFrame(); }
    void onDestroy() override;
    std::string_view typeName() const override { return "engine"; }
    void dumpTo(nlohmann::json& out) const override;

    void setupCanvases();
    void onFrame();
    void onButton(const std::string& name);
    void switchTab(const std::string& name);
    float getPlayTime() const { return static_cast<float>(playTime); }
    double getPlayTimeDouble() const { return playTime; }

    // ---- HUD, messages, notices, badges -----------------------------------------------
    void refreshHud();
    void refreshEnemiesLeftLabel();
    void animateGoldLabel();
    void showMessage(const std::string& text);
    void showNotice(const std::string& text, const std::string& iconKey = {});
    // The same notice with its text given in two parts (a lead such as "New card: " and a
    // name), put together only when the notice shows.
    void showNotice(std::string_view lead, std::string_view text, std::string_view iconKey);
    // Builds ahead the messages and notices that can be on screen at once.
    void prepareNotices();
    void addCardBadge();
    void removeCardBadge();
    void showQuestBadge();
    void hideQuestBadge();
    void addCraftingBadge();
    void removeCraftingBadge();
    void traceEvent(const std::string& text);
    void traceEventDetail(const std::string& text);
    // Tells the player when progress is not being saved, when saving starts failing and
    // when it works again (SaveWatch.cpp; the frame step calls it).
    void watchSaving();
    SaveWatch saveWatch;

    // ---- pools and sprite factories ---------------------------------------------------
    // The pools' rule: the first member whose object is inactive in the hierarchy is
    // activated and handed out; when none is free a new member (a new active object at the
    // scene root with a new T) is appended. Members are never destroyed by the game; one
    // that was destroyed all the same is dropped from the list, never touched.
    template <class T>
    static T* takePooled(std::vector<rt::Ref<T>>& pool, std::string_view newObjectName) {
        // One pass: a destroyed member is dropped where the scan meets it.
        for (size_t i = 0; i < pool.size();) {
            T* m = pool[i].get();
            if (!m || m->object()->isBeingDestroyed()) {
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!m->object()->activeInHierarchy()) {
                m->object()->setActive(true);
                return m;
            }
            ++i;
        }
        rt::Object* o = newPoolObject(newObjectName);
        T* made = o->template addComponent<T>();
        pool.emplace_back(made);
        return made;
    }
    static rt::Object* newPoolObject(std::string_view name);
    unit_bullet* getPooledBullet();
    DropItem* getPooledDrop();
    rt::Object* acquireDamageNumber();
    rt::Object* createSprite(const std::string& spriteKey, const std::string& objectName, float x, float y,
                             float depth, rt::Object* parent);
    rt::Object* createMenuSprite(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                 float depth);
    rt::Object* createButton(const std::string& spriteKey, const std::string& objectName, float x, float y,
                             float depth, rt::Object* parent);
    void setSprite(rt::Object* object, const std::string& spriteKey);
    void makeTouchButton(rt::Object* object);

    // ---- hero level-up from the main screen ---------------------------------------------
    void levelUpSelectedHero();

    // ---- operations filled by later work (declared here so the start-up, the frame step
    //      and the dispatcher call them in their places) --------------------------------
    // tutorial and tips
    bool startTutorial(int event);
    void showTutorialPage();
    void advanceTutorialOnClick(const std::string& name);
    void showTutorialBubble();
    void hideTutorialBubble();
    // Moves the pointer to a button that was not on the screen yet when its page showed.
    void aimTutorialPointer();
    // The bubble, its pointer and the tip box go under a window that opens over the screen
    // they teach, and come back on top when it closes (runs every frame, paused or not).
    void keepTutorialUnderWindows();
    // A pop-up window other than `except` is open (the windows the dispatcher routes to).
    bool isPopupWindowOpen(bool engine::*except = nullptr) const;
    void clearTipQueue();
    void showTipBox();
    void tickTipBox();
    void queueTip(const std::string& text, const std::string& title, const std::string& picture);
    // stage flow
    static void stepStage(bool advance);
    void startNextStage();
    void showGoButton();
    void wiggleGoButton();
    void tickSpawner();
    void refreshBossHpBar();
    void tickDefeat();
    void tickRebirth();
    // cards and guardians in play
    void tickCardEffects();
    void tickKleptomania();
    void tickCommanderHeal();
    void tickVirtueShot();
    // panels
    void initCraftingButton();
    void initChallengeButton();
    void initCostumeButton();
    void initRebirthButton();
    void initAchievementButton();
    void buildHeroPanel();
    void buildGuardianPanel();
    void buildQuestPanel();
    void initCardPanel();
    void initStorePanel();
    void selectHero(const std::string& iconName);
    void refreshWeaponList();
    void refreshGuardianList();
    void refreshSummonCost();
    void refreshCardList();
    void refreshQuestPanel();
    void buildStoreRows();
    void claimQuest(const std::string& name);
    void addQuestProgress(int quest, int amount = 1);
    void summonGuardian();
    void openCraftingPanel();
    void openOptionsPanel();
    void openCostumePanel();
    void openChallengePanel();
    void openRebirthPanel();
    void openAchievementPanel();
    void showRewardPopup(const std::string& caption, int amount);
    void tickChallengePanel();
    void tickCraftingPanel();
    void tickAdCooldown();
    void onCraftingPanelClick(const std::string& name);
    void onOptionsPanelClick(const std::string& name);
    void onCostumePanelClick(const std::string& name);
    void onChallengePanelClick(const std::string& name);
    void onRebirthPanelClick(const std::string& name);
    void onRewardPopupClick(const std::string& name);
    void onAchievementPanelClick(const std::string& name);
    void onGuardianPickClick(const std::string& name);

    // ---- progression panels: hero and weapons, guardians, crafting, costumes, cards,
    //      options (src/panels) ---------------------------------------------------------
    void changeWeapon(int slot);
    static bool isWallWeapon(int weapon);
    void setHeroInfoText(const std::string& childName, const std::string& value);
    void refreshHeroHpInfo();
    void selectGuardianCandidate(const std::string& name, int index);
    void levelUpGuardian(int slot);
    void buildCraftableWeapons();
    void showCraftableWeapons();
    void selectCraftWeapon(int weapon, rt::Object* entry);
    void craftWeapon();
    void showHeroCostumes(const std::string& heroKey);
    void listCostumes(const std::string& heroKey);
    rt::Object* addCostumeIcon(const Costume& costume);
    void selectCostume(rt::Object* icon, const Costume& costume);
    void refreshOptionSwitches();
    // Card use in play (its body lives with the cards in play).
    void useCard(int slot);
    // The challenge, costume, crafting, guardian-pick or rebirth window is open: card use and
    // weapon changes wait.
    bool isBlockingWindowOpen() const;
    rt::Ref<rt::Object> heroSelectFrame;
    GuardianWindow guardianWindow;
    CraftingWindow craftingWindow;
    CostumeWindow costumeWindow;
    OptionsWindow optionsWindow;

    // ---- core fields ---------------------------------------------------------------------
    ResourceManager* resourceManager = nullptr;
    GlobalConfig* globalConfig = nullptr;

    rt::Ref<rt::Object> canvas_menu;
    rt::Ref<rt::Object> canvas_popup;
    rt::Ref<rt::Object> canvas_world;
    rt::Ref<rt::Object> engine_camera;
    rt::Ref<rt::Object> bossHPBar;
    rt::Ref<rt::Object> blackRemain;
    rt::Ref<rt::Object> stage_bg;
    rt::Ref<rt::Object> stage_floor;
    rt::Ref<rt::TextLabel> txtStage;
    rt::Ref<rt::TextLabel> txtEnemiesLeft;
    rt::Ref<rt::TextLabel> txtDiamond;
    rt::Ref<rt::TextLabel> txtGold;
    rt::Ref<rt::TextLabel> txtToken;

    bool isPaused = false;
    int messageTimer = 0;
    int noticeTimer = 0;
    // Unpaused frames; 64-bit so that no periodic rule ever sees a negative count.
    int64_t frameCount = 0;
    // Seconds of unpaused play. Kept in double: a float stops advancing by one frame's
    // duration after some days of play, which would freeze every timed move.
    double playTime = 0;
    int txtGold_animationState = 0;

    rt::Ref<rt::Object> toggleUnit;
    rt::Ref<rt::Object> toggleQuest;
    rt::Ref<rt::Object> toggleCard;
    rt::Ref<rt::Object> toggleGuardian;
    rt::Ref<rt::Object> toggleStore;
    rt::Ref<rt::Object> buttonPause;
    rt::Ref<rt::Object> buttonGo;
    rt::Ref<rt::Object> buttonCrafting;
    rt::Ref<rt::Object> buttonCostume;
    rt::Ref<rt::Object> buttonChallenge;
    rt::Ref<rt::Object> buttonRebirth;
    rt::Ref<rt::Object> buttonAchievement;
    rt::Ref<rt::Object> buttonLevelUp;
    rt::Ref<rt::Object> buttonSummonGuardian;
    int goWiggleLeft = 0;
    int goWiggleFrames = 0;
    rt::Ref<rt::AudioSource> bgmSource;
    float blackRemainBaseX = 0;
    float txtEnemiesLeftBaseX = 0;

    std::vector<rt::Ref<unit_bullet>> array_unit_bullet;
    std::vector<rt::Ref<DropItem>> array_drop_item;
    std::vector<rt::Ref<rt::Object>> array_damage_number;

    rt::Ref<rt::Object> messagePopup;
    rt::Ref<rt::Object> noticePopup;
    std::string noticeText_;  // the last notice's text, written in place

    bool isGameStarted = false;
    std::string _gameChallengeActive;
    int _gameChallengeStage = 0;
    int _gameChallengeMaxStage = 0;
    rt::Ref<rt::Object> _gameChallenge_bg;
    rt::Ref<rt::Object> _gameChallenge_floor;
    bool isBossStage = false;
    int enemiesLeft = 0;
    int zombieNormalCount = 0;
    int countEnemies = 0;
    int countEnemyBoss = 0;
    std::vector<unit_enemy*> arrayActiveEnemy;
    unit_hero* selectedHero = nullptr;

    // tab panels
    rt::Ref<rt::Object> HeroIconTed, HeroIconClaire, HeroIconSmith, HeroIconLeon, HeroIconWall;
    rt::Ref<rt::Object> heroPanel, heroInfoPanel;
    rt::Ref<rt::Object> scrollViewCard, scrollViewGuardian, scrollViewWeapon, scrollViewStore;
    rt::Ref<rt::Object> tokenDisplay, summonCostDisplay;
    rt::Ref<rt::Object> questPanel;

    // window-open flags, in the order the dispatcher tests them
    bool isCraftingPanelOpen = false;
    bool isOptionsOpen = false;
    bool isCostumePanelOpen = false;
    bool isChallengePanelOpen = false;
    bool isRebirthPanelOpen = false;
    bool isRewardPopupOpen = false;
    bool isAchievementPanelOpen = false;
    bool isGuardianPickOpen = false;

    // card-effect countdowns (frames left, 0 = off)
    int inspire_countdown = 0;
    int midasTouch_countdown = 0;
    int freezingAura_countdown = 0;
    int invulnerable_countdown = 0;
    int eagleEye_countdown = 0;
    int bearClaw_countdown = 0;
    int batWing_countdown = 0;
    int gorillaHand_countdown = 0;
    int lionFace_countdown = 0;
    int cheetahLeg_countdown = 0;

    // challenge and costume windows
    int challengeTabCount = 3;
    std::vector<int> challengeUnlockStage = std::vector<int>(100, 0);
    int challengeCurrencyItem = 2;  // items_pumpkin
    int challengeCurrencyCount = -1;
    int selectedChallenge = -1;
    std::string challengeCurrencyIcon;
    std::string costumeHeroKey;
    // crafting
    std::vector<int> craftableWeapons = std::vector<int>(999, -1);
    // tutorial and tips
    bool isTutorialActive = false;
    int tutorialId = 0;
    int tutorialPage = 0;
    rt::Ref<rt::Object> tutorialBubble;
    TouchButton* tutorialBubbleMover = nullptr;
    rt::Ref<rt::TextLabel> txtTutorial;
    rt::Ref<rt::Object> tutorialPointer;
    // The button the pointer is to move to once it is shown (its name; empty for none), and
    // the pointer's offset from it in world units.
    std::string tutorialPointerTarget;
    float tutorialPointerDx = 0, tutorialPointerDy = 0;
    // The window whose open flag this page's pointer points into (null: the main screen),
    // and whether the bubble is drawn under an open window now.
    bool engine::*tutorialWindow = nullptr;
    bool tutorialUnderWindow = false, tipBoxUnderWindow = false;
    std::vector<std::string> tipTexts = std::vector<std::string>(999);
    std::vector<std::string> tipTitles = std::vector<std::string>(999);
    std::vector<std::string> tipImages = std::vector<std::string>(999);
    int tipTimer = 0;
    int tipIndex = -1;
    int tipCount = 0;
    rt::Ref<rt::Object> tipBox;
    rt::Ref<rt::TextLabel> txtTipTitle;
    rt::Ref<rt::TextLabel> txtTipText;
    rt::Ref<rt::SpriteRenderer> tipImage;
    int tipBoxSlide = 0;
    // stage flow
    int stageInCycle = 0;
    int stageCycle = 0;
    int heroRunFrames = 260;
    int spawnCountdown = 0;
    int maxEnemiesOnField = 8;
    // achievements, quests, store
    std::vector<rt::Ref<rt::Object>> achievementRows;
    std::array<TouchButton*, 3> questClaimButtons{};
    std::array<rt::SpriteRenderer*, 3> questRewardIcons{};
    std::array<rt::Ref<rt::TextLabel>, 3> txtQuestReward{};
    std::array<rt::Ref<rt::TextLabel>, 3> txtQuestTitle{};
    std::array<rt::Ref<rt::TextLabel>, 3> txtQuestProgress{};

    // ---- quests, achievements, challenge window, rebirth window, store (src/panels) --------
    int rollQuest(int base);
    std::string questText(int kindEntry, int targetEntry) const;
    void writeQuestText(int kindEntry, int targetEntry, std::string& out) const;  // into a kept text
    void refreshAchievements();
    void addAchievementRow();
    void fillAchievementRow(int row, int claimedEvent, const std::string& iconKey, const std::string& title,
                            int claimed, int tiers, long long progress, int reward);
    void claimAchievement(int claimedEvent, int reward);
    void buildChallengeTabs();
    void selectChallengeTab(rt::Object* tab, int n);
    void refreshChallengeTabLocks();
    void addExchangeRow(const ExchangeOffer& offer);
    void buyExchangeRow(const ExchangeOffer& offer);
    void closeChallengePanel();
    void refreshRebirthPanel();
    void computeRebirthReward();
    void dropRebirthTokens();
    void renderStoreRows();
    void buyStoreRow(int row);
    void watchStoreVideo(int row);
    bool isVideoCooldownOver();
    void grantVideoDiamonds();
    // A card given as a reward (quests): with its notice and the card-tab badge. Lives with the
    // cards in play.
    void giveCard(int kind);
    AchievementWindow achievementWindow;
    ChallengeWindow challengeWindow;
    RebirthWindow rebirthWindow;
    StoreTab store;

    // Where the last click went: the window handler ("crafting", "options", "costume",
    // "challenge", "rebirth", "reward", "achievement", "guardianPick"), "main" for the
    // main-screen table, "none" for a name that matches nothing. Shown in the scene dump.
    std::string lastClickRoute;

    // Music clip chosen at start-up (0, 1 or 2) and the rule that chooses it from r = 0..99.
    int musicIndex = -1;
    static int drawMusicIndex(int r);

    // ---- battle: stage flow (StageFlow.cpp) --------------------------------------------
    void splitStage();
    int stageThemeIndex() const;
    std::string getStageBgPath() const;
    std::string getStageFloorPath() const;
    void changeStageTheme();
    // The scenery of the stage saved, at once (start-up).
    void showCurrentStageTheme();
    void runStageScripts();
    void runStageFiveScript();
    // The hit-point step of stage s with that base: a whole number held in a float.
    static float hitPointStep(int stage, int baseEnemyHp);
    // Heroes running back in at a band start: each glides home once its flat move off the
    // screen has ended and its delay, in unpaused frames, has passed (a pause during the
    // run-in cannot strand a hero off the screen). Stepped by the unpaused frame step.
    struct RunInReturn {
        rt::Ref<unit_hero> hero;
        float x = 0, y = 0, smoothTime = 0;
        int framesLeft = 0;
    };
    std::vector<RunInReturn> runInReturns;
    void tickRunInReturns();

    // ---- battle: waves and spawning (Waves.cpp) ----------------------------------------
    static constexpr int spawnQueueSize = 500;
    void startStage();
    int normalEnemyCount() const;
    void buildNormalWave();
    void buildBossWave();
    void buildChallengeWave();
    void queueEnemies(int count, int kind);
    void convertNormalShare(float min, float max, int kind);
    void convertRemainingNormals(int kind);
    unit_enemy* spawnEnemy(int kind);
    void moveBossBar(bool show, bool instant);
    // Kinds (unit_enemy::EnemyType) in spawn order; 0 ends the queue.
    std::array<int, spawnQueueSize> spawnQueue{};
    int spawnIndex = 0;
    int spawnInterval = 0;
    // (arrayActiveEnemy above: every enemy of the stage in the first empty slot, null =
    // empty; the list grows when no slot is free.)
    // Takes every enemy of the list off the field at once (marked removed and deactivated,
    // so none acts again) and destroys its object after that many seconds; the list is
    // emptied. The stage clear (1 s) and clearEnemies (0.2 s) use it.
    void takeEnemiesOffField(float destroyAfterSeconds);

    // ---- battle: stage end (StageEnd.cpp) ----------------------------------------------
    void onStageCleared();
    void checkShootersDown();
    // Empties the field and the queue: enemiesLeft = 0, takeEnemiesOffField(0.2), queue
    // zeroed, boss bar out at once on a boss stage.
    void clearEnemies();
    void endChallengeVisuals();
    int defeatState = 0;
    float defeatWait = 0;
    rt::Ref<rt::Object> defeatFade;
    float defeatFadeAlpha = 0;
    int rebirthState = 0;
    float rebirthWait = 0;
    rt::Ref<rt::Object> rebirthFade;
    float rebirthFadeAlpha = 0;
    // -- stage end's own pieces (StageEnd.cpp)
    // A clear has run: no defeat until the next stage puts enemies on the field again.
    bool stageClearDone = false;
    // The rebirth window's confirmation starts the gold fade through this; false (and
    // nothing changes) while a rebirth sequence is already running.
    bool startRebirthSequence();
    rt::Object* createStageFade(std::string_view spriteKey, float depth, rt::Color colour);
    void loseStage();
    void cancelDefeat();

    // ---- battle: calls into later work (bodies in the file of their concern) -----------
    void performRebirth();                                  // RebirthWindow.cpp
    // The attack interval shown for the selected hero (its boost changes it in battle).
    void setHeroInfoText(const std::string& text);          // HeroPanel.cpp
    int randomCardKind();                                   // CardsInPlay.cpp
    unit_summon* spawnSummon(const std::string& summonName, unit_hero* owner, float x,
                             float y);                      // CardsInPlay.cpp

    // ---- cards in play (CardsInPlay.cpp) ---------------------------------------------
    // (giveCard, with the quests: one card of the kind, with its notice and the card tab's badge.)
    // The looping aura of a hero-effect card under every unlocked shooter (particles option
    // on), and its end: stopped, destroyed 5 s later.
    static void attachCardEffect(std::string_view templatePath, std::string_view effectName, float x, float y,
                                 float z);
    static void removeCardEffect(std::string_view effectName);
    // Lottery cards a jackpot gives for a roll of 0 to 101.
    static int jackpotCardCount(int roll);
    rt::Ref<rt::Object> midasTouchEffect;
    rt::Ref<rt::Object> freezingAuraEffect;
    rt::Ref<rt::Object> invulnerableEffect;
    rt::Ref<rt::Object> freezingAuraParticles;
    // ---- guardians in play (GuardiansInPlay.cpp) ---------------------------------------
    // The Virtue bolt's damage at that level, from the damage per second of the heroes.
    static big_int_tamsu virtueBoltDamage(int level);
    // ---- battle: enemy shots (EnemyBullet.cpp) -------------------------------------------
    // Enemy shots are kept and handed out again once they have left play (the pools' rule),
    // so a field full of throwers costs no allocation per shot.
    std::vector<rt::Ref<unit_bullet_enemy>> array_unit_bullet_enemy;
    unit_bullet_enemy* getPooledEnemyBullet();

private:
    void findSceneButtonsAndPanels();
    void startMusic();
    rt::Object* addBadge(rt::Object* parent, rt::Vec3 local);
    bool isInstance_ = false;
    bool quitting_ = false;
    // cards in play
    void refreshSelectedHeroPanel();
    rt::Object* createCardOverlay(std::string_view spriteKey, std::string_view name, float depth, float fadeSeconds);
    void endCardOverlay(rt::Ref<rt::Object>& overlay);
    int stageLabelFontSize_ = 0;  // the stage label's own size, kept for long titles
};
