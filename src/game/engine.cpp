/*
 * Runs the game-wide controller: it claims the single instance, wires up the scene, steps each
 * frame and routes clicks. Start-up loads sprite lists and tables first, then the save state, then
 * looks up scene objects, and only then builds the panels that depend on them. The frame step has
 * a part that runs even when paused and a part that stops on isPaused. Clicks arrive by object
 * name and go to the first open pop-up window, or else to the main-screen table. Both paths meet
 * in shared state: the window flags, the selected hero and the saved tab.
 */
#include "game/engine.h"

#include <nlohmann/json.hpp>

#include "game/EngineUtil.h"
#include "game/GameData.h"
#include "runtime/app/App.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/resources/Resources.h"
#include "scene/FadingNotice.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Ui.h"

#include "data/ResourceManager.h"
#include "data/GlobalConfig.h"

#include "battle/DropItem.h"  // drops not yet home are credited at quit and background

namespace ui = strings::ui;

engine* engine::instance = nullptr;

using namespace engine_util;

namespace {

// Quits the game; the preferences store is committed first.
void quitGame() {
    // Pending game data goes first, so that whatever it writes into the preferences store is
    // covered by the flush after it. The lifecycle hook keeps the same order.
    gamedata::flushPending();
    rt::Prefs::instance().flush();
    rt::App::quit();
}

}  // namespace

engine::engine() = default;
engine::~engine() = default;

// Returns null until the first controller's onCreate has run, and again once that controller is
// destroyed, so callers that can run outside that span must check it.
engine* engine::getInstance() { return instance; }
void engine::setInstance(engine* e) { instance = e; }

// ---- single instance and start-up ---------------------------------------------------------

void engine::onCreate() {
    // All three tests matter: a null pointer, this very object, or a registered controller that is
    // no longer alive each let this one take the place.
    if (instance && instance != this && instance->isAlive()) {
        // The first controller lives for the whole run; a later copy removes itself.
        object()->scene().destroy(object());
        // Returning here leaves isInstance_ false, which makes onStart and onFrame do nothing for
        // the copy, and leaves the lifecycle hook as the first controller set it.
        return;
    }
    instance = this;
    isInstance_ = true;
    object()->dontDestroyOnLoad = true;
    object()->scene().setFirstObject(object());
    // The hook captures nothing and reaches its data through static calls, so it holds no pointer
    // to this controller that could go stale.
    rt::App::setLifecycleHook([](rt::AppEvent ev) {
        if (ev == rt::AppEvent::Resume) return;
        // Drops still on the field or in flight are the player's: credited before the save.
        if (ev == rt::AppEvent::Quit || ev == rt::AppEvent::Background) DropItem::creditAllPending();
        // Runs for every event except Resume and comes after the drops are credited, so their
        // value is part of what is written. The flush of the store itself is kept for Quit and
        // Background.
        gamedata::flushPending();
        if (ev == rt::AppEvent::Quit || ev == rt::AppEvent::Background) rt::Prefs::instance().flush();
    });
}

void engine::onDestroy() {
    // The test keeps a removed copy from clearing the pointer to the controller that is still in
    // charge.
    if (instance == this) instance = nullptr;
}

// Looks up the camera and the three canvases and scales the canvases to the screen. It must run
// before the buttons and the boss bar are attached to canvas_menu in onStart.
void engine::setupCanvases() {
    engine_camera = findNamed(ui::cameraObject);
    int w = rt::Screen::width(), h = rt::Screen::height();
    rt::Log::debug(ui::canvasLog(w, h));
    rt::Vec2 k = SceneTools::layoutFactors();
    canvas_menu = findNamed(ui::canvasMenu);
    canvas_popup = findNamed(ui::canvasPopup);
    canvas_world = findNamed(ui::canvasWorld);
    // The factors stretch x and y separately and leave depth at 1. A canvas that was not found is
    // skipped and its reference stays empty.
    for (auto* c : {canvas_menu.get(), canvas_popup.get(), canvas_world.get()})
        if (c) c->transform().setLocalScale({k.x, k.y, 1});
}

void engine::onStart() {
    // A copy that gave up in onCreate may still be started before its object is gone; this stops
    // it from building a second set of buttons and music.
    if (!isInstance_) return;
    auto& sc = object()->scene();
    // A reference that is already set is kept; the scene is searched only for an empty one.
    if (!resourceManager) resourceManager = sc.findComponent<ResourceManager>();
    if (!globalConfig) globalConfig = sc.findComponent<GlobalConfig>();
    // 1-6
    gamedata::loadSpriteLists(resourceManager);
    // Sprite lists and tables are in place before the save state is prepared and before any panel
    // is built.
    gamedata::loadTables(globalConfig);
    rt::App::setTargetFrameRate(60);
    rt::App::setScreenSleep(false);
    isPaused = false;
    setupCanvases();
    // 7
    gamedata::ensureSaveState();
    // Needs the save state from the line above, since which heroes are unlocked is a matter of
    // progress.
    gamedata::activateUnlockedHeroes();
    // 8-11
    blackRemain = findNamed(ui::blackRemain);
    // Keeps the x at which the scene placed the object, as the base for later moves. It stays 0
    // when the object is missing.
    if (blackRemain) blackRemainBaseX = blackRemain->transform().position().x;
    stage_bg = findNamed(ui::stageBackground);
    stage_floor = findNamed(ui::stageFloor);
    // A save far into the game opens on its own scenery, not the first stage's.
    showCurrentStageTheme();
    txtStage = labelOf(findNamed(ui::stageLabel));
    rt::Object* enemiesLeftObject = findNamed(ui::enemiesLeftLabel);
    txtEnemiesLeft = labelOf(enemiesLeftObject);
    if (enemiesLeftObject) txtEnemiesLeftBaseX = enemiesLeftObject->transform().position().x;
    // The text of a counter sits on a child of the named object, not on the object itself. When
    // the counter is not found, labelOf is handed null.
    auto counterLabel = [](std::string_view counter) -> rt::TextLabel* {
        rt::Object* o = findNamed(counter);
        return labelOf(o ? o->findChild(ui::counterText) : nullptr);
    };
    txtDiamond = counterLabel(ui::diamondCounter);
    txtGold = counterLabel(ui::goldCounter);
    if (!txtToken) txtToken = counterLabel(ui::tokenDisplay);
    // 12
    (void)rt::Resources::loadFont(strings::fontPath);
    refreshEnemiesLeftLabel();
    // 13
    toggleUnit = findNamed(ui::tabUnit);
    toggleCard = findNamed(ui::tabCard);
    toggleGuardian = findNamed(ui::tabGuardian);
    toggleQuest = findNamed(ui::tabQuest);
    toggleStore = findNamed(ui::tabStore);
    // Hides the button of a locked tab; the reference stays filled, so switchTab can still set its
    // sprite.
    if (!gamedata::cardTabUnlocked()) setActive(toggleCard, false);
    if (!gamedata::guardianTabUnlocked()) setActive(toggleGuardian, false);
    // Must come before the panels are built and before switchTab, which shows and hides objects
    // through these references.
    findSceneButtonsAndPanels();
    // 14
    buttonPause = SceneTools::createButton(strings::spritePause, ui::buttonPause);
    // The button is attached to its canvas before it is placed; the Go button below follows the
    // same order.
    SceneTools::attachTo(buttonPause.get(), canvas_menu.get());
    SceneTools::placeAtDesignPoint(buttonPause.get(), 298, 80, 10);
    if (auto* r = buttonPause->getComponent<rt::SpriteRenderer>()) r->sortingLayer = std::string(ui::uiLayer);
    buttonGo = SceneTools::createButton(strings::spriteGo, ui::buttonGo);
    SceneTools::attachTo(buttonGo.get(), canvas_menu.get());
    SceneTools::placeAtDesignPoint(buttonGo.get(), 257, 153, 10);
    if (auto* r = buttonGo->getComponent<rt::SpriteRenderer>()) r->sortingLayer = std::string(ui::uiLayer);
    bossHPBar = sc.instantiate(ui::bossBarTemplate, canvas_menu.get());
    if (bossHPBar) {
        // The template may already carry a TouchButton, and a second one on the same object is
        // avoided.
        if (!bossHPBar->getComponent<TouchButton>()) bossHPBar->addComponent<TouchButton>();
        bossHPBar->transform().setLocalScale({1, 1, 1});
        // Scale and position are local to canvas_menu, so the bar follows the canvas scaling done
        // in setupCanvases.
        bossHPBar->transform().setLocalPosition({0, 3.121f, 40});
    } else {
        rt::Log::errorf("boss bar template {} is missing", ui::bossBarTemplate);
    }
    // 15
    startMusic();
    // 16
    initCraftingButton();
    initChallengeButton();
    initCostumeButton();
    initRebirthButton();
    buildHeroPanel();
    buildGuardianPanel();
    buildQuestPanel();
    initCardPanel();
    initStorePanel();
    initAchievementButton();
    refreshHud();
    // Gives the hero panel a selection before the saved tab is opened, so the unit tab has a hero
    // to show.
    selectHero(std::string(ui::heroIconTed));
    refreshWeaponList();
    // Reopens the tab saved by the last switchTab call. This goes the same way as a click, so it
    // also plays the tab's sound and saves the options again.
    switchTab(gamedata::lastActiveToggle());
    clearTipQueue();
    startTutorial(gamedata::eventTutorialFirstGame());
    refreshGuardianList();
    refreshSummonCost();
    refreshCardList();
    // What was still flying to its counter when the game last stopped is the player's.
    if (gamedata::creditPendingRewards()) {
        // The card list and the HUD were already drawn above, so they are drawn again, but only
        // when something was really credited.
        refreshCardList();
        refreshHud();
    }
    prepareNotices();
}

// Fills only the references that are still empty, so calling it again would leave found objects
// alone and retry the missing ones.
void engine::findSceneButtonsAndPanels() {
    auto fill = [](rt::Ref<rt::Object>& field, std::string_view name) {
        if (!field) field = findAnywhere(name);
    };
    fill(buttonCrafting, ui::buttonCrafting);
    fill(buttonCostume, ui::buttonCostume);
    fill(buttonChallenge, ui::buttonChallenge);
    fill(buttonRebirth, ui::buttonRebirth);
    fill(buttonAchievement, ui::buttonAchievement);
    fill(buttonLevelUp, ui::buttonLevelUp);
    fill(buttonSummonGuardian, ui::buttonSummonGuardian);
    fill(heroPanel, ui::heroPanel);
    fill(heroInfoPanel, ui::heroInfoPanel);
    fill(scrollViewWeapon, ui::scrollViewWeapon);
    fill(scrollViewCard, ui::scrollViewCard);
    fill(scrollViewGuardian, ui::scrollViewGuardian);
    fill(tokenDisplay, ui::tokenDisplay);
    fill(summonCostDisplay, ui::summonCostDisplay);
    fill(questPanel, ui::questPanel);
    fill(scrollViewStore, ui::scrollViewStore);
    fill(HeroIconTed, ui::heroIconTed);
    fill(HeroIconClaire, ui::heroIconClaire);
    fill(HeroIconSmith, ui::heroIconSmith);
    fill(HeroIconLeon, ui::heroIconLeon);
    fill(HeroIconWall, ui::heroIconWall);
}

// Splits r = 0..99 almost evenly: 0 to 33 gives clip 0 (34 values), 34 to 66 gives clip 1 and 67
// to 99 gives clip 2 (33 each). So r = 66 gives 1 and r = 67 gives 2. Values out of range are not
// rejected: below 0 gives 0, above 99 gives 2.
int engine::drawMusicIndex(int r) {
    if (r <= 33) return 0;
    if (r <= 66) return 1;
    return 2;
}

void engine::startMusic() {
    // An existing source means the music was already started; a second one would play over it.
    if (bgmSource) return;
    auto* src = object()->addComponent<rt::AudioSource>();
    bgmSource = src;
    src->loop = true;
    src->music = true;
    int r = rt::Random::range(0, 99);
    // The order must match the results of drawMusicIndex, which index this array directly; a
    // fourth clip needs a change in both places.
    static constexpr std::string_view clips[] = {strings::music1, strings::music2, strings::music3};
    musicIndex = drawMusicIndex(r);
    src->clip = rt::Resources::loadAudio(clips[musicIndex]);
    src->volume = 0.4f;
    src->play();
    // The music always plays; the option only mutes it.
    src->volume = gamedata::optBgm() ? 0.2f : 0.f;
}

// ---- frame step ---------------------------------------------------------------------------

void engine::onFrame() {
    if (!isInstance_) return;
    // 1
    if (rt::Input::backKeyPressed() || (rt::Input::quitRequested() && !quitting_)) {
        // Makes a quit request that stays raised over several frames act once. The back key is not
        // held back by this flag.
        quitting_ = true;
        quitGame();
    }
    // 2: these run also while paused
    tickChallengePanel();
    // These steps come before the pause test so that open windows, the defeat and rebirth
    // sequences and the gold label keep moving while isPaused is set.
    tickCraftingPanel();
    tickDefeat();
    tickRebirth();
    animateGoldLabel();
    keepTutorialUnderWindows();
    // 3
    if (isPaused) return;
    // 4-5
    tickKleptomania();
    // Both clocks advance only on unpaused frames, so anything timed by them stands still during a
    // pause. frameCount counts steps, while playTime adds up real frame durations in seconds.
    frameCount += 1;
    playTime += static_cast<double>(rt::Clock::deltaTime());
    // A material pick-up held back by the save throttle is written once the throttle allows.
    gamedata::savePendingIfDue();
    // 6-7
    tickAdCooldown();
    aimTutorialPointer();
    // Reacts to the release of the pointer anywhere on the screen, not to a click on a named
    // button; those go through advanceTutorialOnClick.
    if (rt::Input::pointerReleasedThisFrame()) showTutorialPage();
    // 8
    if (messageTimer > 0) --messageTimer;
    // Both timers count unpaused frames and stop at 0. At the 60 frames per second asked for at
    // start-up, a value of 120 lasts about two seconds.
    if (noticeTimer > 0) --noticeTimer;
    watchSaving();
    // 9
    tickSpawner();
    wiggleGoButton();
    tickRunInReturns();  // heroes back home after a band start's run-in
    tickCardEffects();
    tickCommanderHeal();
    tickVirtueShot();
    refreshBossHpBar();
    tickTipBox();
}

// ---- click dispatch -------------------------------------------------------------------------

namespace {

// The pop-up windows in the order the dispatcher offers them a click: the first open one
// takes it.
struct Window {
    // Pointers to members let one constant table serve the controller: the flag and the handler
    // are looked up on the object at each click, and route is the text left in lastClickRoute.
    bool engine::*open;
    void (engine::*handler)(const std::string&);
    const char* route;
};
// The row order is the priority when several windows are open: with crafting and reward both open,
// crafting gets the click. A window without a row here receives no clicks and is not seen by
// isPopupWindowOpen.
constexpr Window windows[] = {
    {&engine::isCraftingPanelOpen, &engine::onCraftingPanelClick, "crafting"},
    {&engine::isOptionsOpen, &engine::onOptionsPanelClick, "options"},
    {&engine::isCostumePanelOpen, &engine::onCostumePanelClick, "costume"},
    {&engine::isChallengePanelOpen, &engine::onChallengePanelClick, "challenge"},
    {&engine::isRebirthPanelOpen, &engine::onRebirthPanelClick, "rebirth"},
    {&engine::isRewardPopupOpen, &engine::onRewardPopupClick, "reward"},
    {&engine::isAchievementPanelOpen, &engine::onAchievementPanelClick, "achievement"},
    {&engine::isGuardianPickOpen, &engine::onGuardianPickClick, "guardianPick"},
};

}  // namespace

bool engine::isPopupWindowOpen(bool engine::*except) const {
    // With the default null, no row is left out. Passing &engine::isCraftingPanelOpen while only
    // crafting is open gives false; with the options window open as well it gives true.
    for (const auto& w : windows)
        if (w.open != except && this->*w.open) return true;
    return false;
}

void engine::onButton(const std::string& name) {
    // Runs before the routing, so the tutorial sees the click whichever window takes it, and the
    // window flags are read only after it has reacted.
    advanceTutorialOnClick(name);

    for (const auto& w : windows) {
        if (this->*w.open) {
            // Set before the handler runs, so the route is already right if the handler itself
            // looks at it or dumps the scene.
            lastClickRoute = w.route;
            (this->*w.handler)(name);
            // An open window takes the click even if its handler knows no such name. Leaving at
            // once also keeps one click from reaching a second window when the handler closes the
            // first or opens another.
            return;
        }
    }
    // Assumed for the whole table below; the last branch replaces it with "none" when no name
    // matches.
    lastClickRoute = "main";

    if (name == ui::tabUnit || name == ui::tabNone || name == ui::tabCard || name == ui::tabGuardian ||
        name == ui::tabStore || name == ui::tabQuest) {
        // tabNone is accepted here although it has no button in switchTab: it matches none of the
        // five tabs, so all of them close.
        switchTab(name);
    } else if (name == ui::heroIconTed || name == ui::heroIconClaire || name == ui::heroIconSmith ||
               name == ui::heroIconLeon || name == ui::heroIconWall) {
        selectHero(name);
        refreshWeaponList();
        playThrough(toggleUnit, strings::clipHeroSelect);
    } else if (name == ui::questClaim0 || name == ui::questClaim1 || name == ui::questClaim2) {
        claimQuest(name);
        playThrough(toggleQuest, strings::clipQuestClaim);
    } else if (name == ui::buttonCrafting) {
        openCraftingPanel();
        playThrough(buttonCrafting, strings::clipClick);
    } else if (name == ui::buttonCostume) {
        openCostumePanel();
        playThrough(buttonCostume, strings::clipClick);
    } else if (name == ui::buttonChallenge) {
        openChallengePanel();
        playThrough(buttonChallenge, strings::clipClick);
    } else if (name == ui::buttonAchievement) {
        openAchievementPanel();
        playThrough(buttonRebirth, strings::clipClick);
    } else if (name == ui::buttonRebirth) {
        openRebirthPanel();
        playThrough(buttonRebirth, strings::clipClick);
    } else if (name == ui::buttonLevelUp) {
        levelUpSelectedHero();
    } else if (name == ui::buttonSummonGuardian) {
        summonGuardian();
        playThrough(toggleGuardian, strings::clipClick);
    } else if (name == ui::buttonPause) {
        // Pausing comes before the options window opens; from the next frame on, onFrame stops at
        // its pause test.
        isPaused = true;
        openOptionsPanel();
        playThrough(buttonPause, strings::clipClick);
    } else if (name == ui::buttonGo) {
        startNextStage();
        playThrough(buttonPause, strings::clipClick);
    } else {
        lastClickRoute = "none";
    }
}

void engine::levelUpSelectedHero() {
    if (!selectedHero) {
        rt::Log::error("level-up with no hero selected");
        return;
    }
    // This call both checks and pays. When it returns false the method ends with the message, so
    // quest progress and the achievement count move only for a level that was paid for.
    if (!gamedata::payLevelUp(selectedHero)) {
        showMessage(std::string(ui::notEnoughGold));
        return;
    }
    addQuestProgress(quest_level_up, 1);
    gamedata::countLevelUpAchievement();
    refreshHud();
    // selectHero takes an icon name, so the hero is turned back into one; selecting the same hero
    // again brings the panel up to date with the new level.
    selectHero(gamedata::heroIconName(selectedHero));
    playThrough(buttonLevelUp, strings::clipLevelUp);
}

void engine::switchTab(const std::string& name) {
    // Handles one tab: sets its button sprite to on or off, then either runs its open step or
    // hides its panels. The panel lists of the five tabs share no object, so the order of the
    // calls below cannot hide what another tab has just shown.
    auto tab = [&](rt::Ref<rt::Object>& button, std::string_view tabName,
                   std::initializer_list<rt::Ref<rt::Object>*> panels, auto&& open) {
        bool on = name == tabName;
        // A missing button skips only the sprite change; the panels are still switched.
        if (button) setSprite(button.get(), std::string(on ? ui::tabOnKey(tabName) : ui::tabOffKey(tabName)));
        if (on) {
            open();
        } else {
            for (auto* p : panels) setActive(*p, false);
        }
    };
    tab(toggleUnit, ui::tabUnit, {&heroPanel, &heroInfoPanel, &buttonLevelUp, &scrollViewWeapon}, [&] {
        for (auto* p : {&heroPanel, &heroInfoPanel, &buttonLevelUp, &scrollViewWeapon}) setActive(*p, true);
        // The chosen hero survives a change of tab; Ted is used only when nothing is selected yet.
        if (!selectedHero) selectedHero = gamedata::findHero(ui::tedHeroKey);
        selectHero(gamedata::heroIconName(selectedHero));
        playThrough(toggleUnit, strings::clipClick);
    });
    tab(toggleCard, ui::tabCard, {&scrollViewCard}, [&] {
        // Opening the tab counts as having seen what the badge points to; the quest tab does the
        // same with its own badge.
        removeCardBadge();
        setActive(scrollViewCard, true);
        playThrough(toggleCard, strings::clipClick);
    });
    tab(toggleGuardian, ui::tabGuardian, {&scrollViewGuardian, &tokenDisplay, &buttonSummonGuardian, &summonCostDisplay},
        [&] {
            for (auto* p : {&scrollViewGuardian, &tokenDisplay, &buttonSummonGuardian, &summonCostDisplay})
                setActive(*p, true);
            playThrough(toggleGuardian, strings::clipClick);
        });
    tab(toggleQuest, ui::tabQuest, {&questPanel}, [&] {
        setActive(questPanel, true);
        refreshQuestPanel();
        hideQuestBadge();
        playThrough(toggleQuest, strings::clipClick);
    });
    tab(toggleStore, ui::tabStore, {&scrollViewStore}, [&] {
        // The rows are built anew on each opening, before the view becomes visible.
        buildStoreRows();
        setActive(scrollViewStore, true);
        playThrough(toggleStore, strings::clipClick);
    });
    // Stored for tabNone too, so a game left with all tabs closed starts that way again through
    // onStart.
    gamedata::setLastActiveToggle(name);
    gamedata::saveOptions();
}

// ---- scene dump -----------------------------------------------------------------------------

void engine::dumpTo(nlohmann::json& out) const {
    out["frameCount"] = frameCount;
    out["playTime"] = playTime;
    out["isPaused"] = isPaused;
    out["messageTimer"] = messageTimer;
    out["noticeTimer"] = noticeTimer;
    out["musicIndex"] = musicIndex;
    out["lastClickRoute"] = lastClickRoute;
    // The saved tab is read only when a save state exists; otherwise the key is left out, so a
    // reader of the dump must accept its absence.
    if (gamedata::hasSaveState()) out["lastActiveToggle"] = gamedata::lastActiveToggle();
    // tutorial, challenge and rebirth
    out["tutorialId"] = tutorialId;
    out["tutorialPage"] = tutorialPage;
    // This is the text naming the challenge, not a flag, despite its place among the states; the
    // stage number follows under its own key.
    out["challenge"] = _gameChallengeActive;
    out["challengeStage"] = _gameChallengeStage;
    // stage end: where the two fades stand
    out["defeatState"] = defeatState;
    out["rebirthState"] = rebirthState;
    // stage flow and waves: the wave under way
    out["isGameStarted"] = isGameStarted;
    out["isBossStage"] = isBossStage;
    out["enemiesLeft"] = enemiesLeft;
    out["countEnemies"] = countEnemies;
    // The place reached in spawnQueue, to be read together with the enemy counts above to see how
    // far the wave has come.
    out["spawnIndex"] = spawnIndex;
}
