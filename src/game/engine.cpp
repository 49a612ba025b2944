#include "game/engine.h"

#include <nlohmann/json.hpp>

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

namespace ui = strings::ui;

engine* engine::instance = nullptr;

namespace {

rt::Object* findNamed(std::string_view name) { return rt::scene().find(name); }

// Finds a scene object by name, including inactive ones (the tab panels start hidden).
rt::Object* findAnywhere(std::string_view name) {
    rt::Object* found = nullptr;
    rt::scene().walkAll([&](rt::Object& o) {
        if (o.name() == name && !o.isBeingDestroyed()) found = &o;
        return found == nullptr;
    });
    return found;
}

rt::TextLabel* labelOf(rt::Object* o) { return o ? o->getComponent<rt::TextLabel>() : nullptr; }

void playThrough(const rt::Ref<rt::Object>& o, std::string_view clip) {
    if (!o) return;
    if (auto* tb = o->getComponent<TouchButton>()) tb->playSound(clip);
}

void setActive(const rt::Ref<rt::Object>& o, bool active) {
    if (o) o->setActive(active);
}

rt::Object* badgeOf(const rt::Ref<rt::Object>& o) {
    return o ? o->findChild(ui::badgeObject) : nullptr;
}

// Quits the game; the preferences store is committed first.
void quitGame() {
    gamedata::flushPending();
    rt::Prefs::instance().flush();
    rt::App::quit();
}

}  // namespace

engine::engine() = default;
engine::~engine() = default;

engine* engine::getInstance() { return instance; }
void engine::setInstance(engine* e) { instance = e; }

// ---- single instance and start-up ---------------------------------------------------------

void engine::onCreate() {
    if (instance && instance != this && instance->isAlive()) {
        // The first controller lives for the whole run; a later copy removes itself.
        object()->scene().destroy(object());
        return;
    }
    instance = this;
    isInstance_ = true;
    object()->dontDestroyOnLoad = true;
    object()->scene().setFirstObject(object());
    rt::App::setLifecycleHook([](rt::AppEvent ev) {
        if (ev == rt::AppEvent::Resume) return;
        gamedata::flushPending();
        if (ev == rt::AppEvent::Quit || ev == rt::AppEvent::Background) rt::Prefs::instance().flush();
    });
}

void engine::onDestroy() {
    if (instance == this) instance = nullptr;
}

void engine::setupCanvases() {
    engine_camera = findNamed(ui::cameraObject);
    int w = rt::Screen::width(), h = rt::Screen::height();
    rt::Log::debug(ui::canvasLog(w, h));
    rt::Vec2 k = SceneTools::layoutFactors();
    canvas_menu = findNamed(ui::canvasMenu);
    canvas_popup = findNamed(ui::canvasPopup);
    canvas_world = findNamed(ui::canvasWorld);
    for (auto* c : {canvas_menu.get(), canvas_popup.get(), canvas_world.get()})
        if (c) c->transform().setLocalScale({k.x, k.y, 1});
}

void engine::onStart() {
    if (!isInstance_) return;
    auto& sc = object()->scene();
    if (!resourceManager) resourceManager = sc.findComponent<ResourceManager>();
    if (!globalConfig) globalConfig = sc.findComponent<GlobalConfig>();
    // 1-6
    gamedata::loadSpriteLists(resourceManager);
    gamedata::loadTables(globalConfig);
    rt::App::setTargetFrameRate(60);
    rt::App::setScreenSleep(false);
    isPaused = false;
    setupCanvases();
    // 7
    gamedata::ensureSaveState();
    gamedata::activateUnlockedHeroes();
    // 8-11
    blackRemain = findNamed(ui::blackRemain);
    if (blackRemain) blackRemainBaseX = blackRemain->transform().position().x;
    stage_bg = findNamed(ui::stageBackground);
    stage_floor = findNamed(ui::stageFloor);
    txtStage = labelOf(findNamed(ui::stageLabel));
    rt::Object* enemiesLeftObject = findNamed(ui::enemiesLeftLabel);
    txtEnemiesLeft = labelOf(enemiesLeftObject);
    if (enemiesLeftObject) txtEnemiesLeftBaseX = enemiesLeftObject->transform().position().x;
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
    if (!gamedata::cardTabUnlocked()) setActive(toggleCard, false);
    if (!gamedata::guardianTabUnlocked()) setActive(toggleGuardian, false);
    findSceneButtonsAndPanels();
    // 14
    buttonPause = SceneTools::createButton(strings::spritePause, ui::buttonPause);
    SceneTools::attachTo(buttonPause.get(), canvas_menu.get());
    SceneTools::placeAtDesignPoint(buttonPause.get(), 298, 80, 10);
    if (auto* r = buttonPause->getComponent<rt::SpriteRenderer>()) r->sortingLayer = std::string(ui::uiLayer);
    buttonGo = SceneTools::createButton(strings::spriteGo, ui::buttonGo);
    SceneTools::attachTo(buttonGo.get(), canvas_menu.get());
    SceneTools::placeAtDesignPoint(buttonGo.get(), 257, 153, 10);
    if (auto* r = buttonGo->getComponent<rt::SpriteRenderer>()) r->sortingLayer = std::string(ui::uiLayer);
    bossHPBar = sc.instantiate(ui::bossBarTemplate, canvas_menu.get());
    if (bossHPBar) {
        if (!bossHPBar->getComponent<TouchButton>()) bossHPBar->addComponent<TouchButton>();
        bossHPBar->transform().setLocalScale({1, 1, 1});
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
    selectHero(std::string(ui::heroIconTed));
    refreshWeaponList();
    switchTab(gamedata::lastActiveToggle());
    clearTipQueue();
    startTutorial(gamedata::eventTutorialFirstGame());
    refreshGuardianList();
    refreshSummonCost();
    refreshCardList();
}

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

int engine::drawMusicIndex(int r) {
    if (r <= 33) return 0;
    if (r <= 66) return 1;
    return 2;
}

void engine::startMusic() {
    if (bgmSource) return;
    auto* src = object()->addComponent<rt::AudioSource>();
    bgmSource = src;
    src->loop = true;
    src->music = true;
    int r = rt::Random::range(0, 99);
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
        quitting_ = true;
        quitGame();
    }
    // 2: these run also while paused
    tickChallengePanel();
    tickCraftingPanel();
    tickDefeat();
    tickRebirth();
    animateGoldLabel();
    // 3
    if (isPaused) return;
    // 4-5
    tickKleptomania();
    frameCount += 1;
    playTime += static_cast<double>(rt::Clock::deltaTime());
    // A material pick-up held back by the save throttle is written once the throttle allows.
    gamedata::savePendingIfDue();
    // 6-7
    tickAdCooldown();
    if (rt::Input::pointerReleasedThisFrame()) showTutorialPage();
    // 8
    if (messageTimer > 0) --messageTimer;
    if (noticeTimer > 0) --noticeTimer;
    // 9
    tickSpawner();
    wiggleGoButton();
    tickCardEffects();
    tickCommanderHeal();
    tickVirtueShot();
    refreshBossHpBar();
    tickTipBox();
}

// ---- click dispatch -------------------------------------------------------------------------

void engine::onButton(const std::string& name) {
    advanceTutorialOnClick(name);

    // The first open window takes the click.
    struct Window {
        bool engine::*open;
        void (engine::*handler)(const std::string&);
        const char* route;
    };
    static constexpr Window windows[] = {
        {&engine::isCraftingPanelOpen, &engine::onCraftingPanelClick, "crafting"},
        {&engine::isOptionsOpen, &engine::onOptionsPanelClick, "options"},
        {&engine::isCostumePanelOpen, &engine::onCostumePanelClick, "costume"},
        {&engine::isChallengePanelOpen, &engine::onChallengePanelClick, "challenge"},
        {&engine::isRebirthPanelOpen, &engine::onRebirthPanelClick, "rebirth"},
        {&engine::isRewardPopupOpen, &engine::onRewardPopupClick, "reward"},
        {&engine::isAchievementPanelOpen, &engine::onAchievementPanelClick, "achievement"},
        {&engine::isGuardianPickOpen, &engine::onGuardianPickClick, "guardianPick"},
    };
    for (const auto& w : windows) {
        if (this->*w.open) {
            lastClickRoute = w.route;
            (this->*w.handler)(name);
            return;
        }
    }
    lastClickRoute = "main";

    if (name == ui::tabUnit || name == ui::tabNone || name == ui::tabCard || name == ui::tabGuardian ||
        name == ui::tabStore || name == ui::tabQuest) {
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
    if (!gamedata::payLevelUp(selectedHero)) {
        showMessage(std::string(ui::notEnoughGold));
        return;
    }
    addQuestProgress(quest_level_up, 1);
    gamedata::countLevelUpAchievement();
    refreshHud();
    selectHero(gamedata::heroIconName(selectedHero));
    playThrough(buttonLevelUp, strings::clipLevelUp);
}

void engine::switchTab(const std::string& name) {
    auto tab = [&](rt::Ref<rt::Object>& button, std::string_view tabName,
                   std::initializer_list<rt::Ref<rt::Object>*> panels, auto&& open) {
        bool on = name == tabName;
        if (button) setSprite(button.get(), std::string(on ? ui::tabOnKey(tabName) : ui::tabOffKey(tabName)));
        if (on) {
            open();
        } else {
            for (auto* p : panels) setActive(*p, false);
        }
    };
    tab(toggleUnit, ui::tabUnit, {&heroPanel, &heroInfoPanel, &buttonLevelUp, &scrollViewWeapon}, [&] {
        for (auto* p : {&heroPanel, &heroInfoPanel, &buttonLevelUp, &scrollViewWeapon}) setActive(*p, true);
        if (!selectedHero) selectedHero = gamedata::findHero(ui::tedHeroKey);
        selectHero(gamedata::heroIconName(selectedHero));
        playThrough(toggleUnit, strings::clipClick);
    });
    tab(toggleCard, ui::tabCard, {&scrollViewCard}, [&] {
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
        buildStoreRows();
        setActive(scrollViewStore, true);
        playThrough(toggleStore, strings::clipClick);
    });
    gamedata::setLastActiveToggle(name);
    gamedata::saveOptions();
}

// ---- HUD ----------------------------------------------------------------------------------

void engine::refreshHud() {
    if (auto* t = txtStage.get()) {
        if (!_gameChallengeActive.empty()) {
            std::string title = _gameChallengeActive;
            if (_gameChallengeActive == ui::challengeKey1) title = ui::challengeTitle1;
            else if (_gameChallengeActive == ui::challengeKey2) title = ui::challengeTitle2;
            else if (_gameChallengeActive == ui::challengeKey3) title = ui::challengeTitle3;
            t->text = title + std::string(ui::challengeSeparator) + std::to_string(_gameChallengeStage);
        } else {
            t->text = std::string(ui::stagePrefix) + std::to_string(gamedata::userStage());
        }
    }
    if (auto* t = txtGold.get()) t->text = gamedata::goldText();
    if (auto* t = txtDiamond.get()) t->text = gamedata::diamondText();
    if (auto* t = txtToken.get()) t->text = gamedata::tokenText();
}

void engine::refreshEnemiesLeftLabel() {
    if (auto* t = txtEnemiesLeft.get()) t->text = ui::enemiesLeft(enemiesLeft);
}

void engine::animateGoldLabel() {
    auto* label = txtGold.get();
    if (!label) return;
    auto& tr = label->object()->transform();
    float s = tr.localScale().x;
    switch (txtGold_animationState) {
        case 1:
            s = 0.0045f;
            txtGold_animationState = 2;
            break;
        case 2:
            s += 0.00006f;
            if (static_cast<double>(s) >= 0.0054) txtGold_animationState = 3;
            break;
        case 3:
            s -= 0.00006f;
            if (static_cast<double>(s) <= 0.0045) {
                s = 0.0045f;
                txtGold_animationState = 0;
            }
            break;
        default:
            return;
    }
    tr.setLocalScale({s, s, 1});
}

void engine::showMessage(const std::string& text) {
    if (messageTimer <= 0) {
        messagePopup = object()->scene().instantiate(ui::noticeTemplate, canvas_popup.get());
        if (auto* m = messagePopup.get()) {
            SceneTools::placeAtDesignPoint(m, 160, 268.5f, 5);
            messageTimer = 120;
            if (auto* back = m->findChild(ui::noticeBackground))
                if (auto* r = back->getComponent<rt::SpriteRenderer>()) r->color = {0, 0, 0, 1};
            if (auto* fn = m->getComponent<FadingNotice>()) fn->show(text);
        } else {
            rt::Log::errorf("notice template {} is missing", ui::noticeTemplate);
        }
    }
    // The message clip plays also for a message that is dropped.
    playThrough(buttonLevelUp, strings::clipMessage);
}

void engine::showNotice(const std::string& text, const std::string& iconKey) {
    if (noticeTimer > 0) return;
    std::string shown = std::string(ui::noticePrefix) + text;
    noticePopup = object()->scene().instantiate(ui::noticeTemplate, canvas_popup.get());
    auto* n = noticePopup.get();
    if (!n) {
        rt::Log::errorf("notice template {} is missing", ui::noticeTemplate);
        return;
    }
    SceneTools::placeAtDesignPoint(n, 160, 78, 5);
    noticeTimer = 60;
    if (auto* back = n->findChild(ui::noticeBackground)) {
        rt::Vec3 s = back->transform().localScale();
        back->transform().setLocalScale({s.x * 0.8f, s.y * 2.f, s.z});
        if (auto* r = back->getComponent<rt::SpriteRenderer>()) r->color = {0.15f, 0.32f, 0.52f, 1};
    }
    if (!iconKey.empty()) {
        if (auto* icon = createSprite(iconKey, std::string(ui::noticeIcon), 0, 0, 0, n)) {
            bool wide = iconKey.find(strings::wideIconMarker) != std::string::npos;
            icon->transform().setLocalPosition({wide ? -213.f : -230.f, 0, 0});
        }
    }
    if (auto* fn = n->getComponent<FadingNotice>()) fn->show(shown);
}

// ---- badges -------------------------------------------------------------------------------

rt::Object* engine::addBadge(rt::Object* parent, rt::Vec3 local) {
    rt::Object* b = createSprite(std::string(strings::spriteBadge), std::string(ui::badgeObject), 0, 0, -10, parent);
    if (b) {
        b->transform().setLocalScale({1, 1, 1});
        b->transform().setLocalPosition(local);
    }
    return b;
}

void engine::addCardBadge() {
    if (gamedata::lastActiveToggle() == ui::tabCard || !toggleCard || badgeOf(toggleCard)) return;
    addBadge(toggleCard.get(), {-0.234f, 0.032f, -10});
}

void engine::removeCardBadge() {
    if (auto* b = badgeOf(toggleCard)) object()->scene().destroy(b);
}

void engine::showQuestBadge() {
    if (gamedata::lastActiveToggle() != ui::tabQuest && toggleQuest) {
        if (auto* b = badgeOf(toggleQuest)) {
            b->setActive(true);
        } else if (auto* nb = addBadge(toggleQuest.get(), {-0.234f, 0.032f, -10})) {
            if (auto* tb = nb->getComponent<TouchButton>()) tb->pulse(1.5f, 0.7f);
        }
    }
    startTutorial(gamedata::eventTutorialQuestFinished());
}

void engine::hideQuestBadge() {
    if (auto* b = badgeOf(toggleQuest)) b->setActive(false);
}

void engine::addCraftingBadge() {
    if (!buttonCrafting || badgeOf(buttonCrafting)) return;
    addBadge(buttonCrafting.get(), {-0.095f, 0.097f, -10});
}

void engine::removeCraftingBadge() {
    if (auto* b = badgeOf(buttonCrafting)) object()->scene().destroy(b);
}

void engine::traceEvent(const std::string&) {}
void engine::traceEventDetail(const std::string&) {}

// ---- pools --------------------------------------------------------------------------------

rt::Object* engine::newPoolObject(std::string_view name) { return rt::scene().createObject(std::string(name)); }

#if __has_include("battle/unit_bullet.h")
#include "battle/unit_bullet.h"
unit_bullet* engine::getPooledBullet() { return takePooled(array_unit_bullet, "unit_bullet"); }
#else
unit_bullet* engine::getPooledBullet() { return nullptr; }
#endif
#if __has_include("battle/DropItem.h")
#include "battle/DropItem.h"
DropItem* engine::getPooledDrop() { return takePooled(array_drop_item, "DropItem"); }
#else
DropItem* engine::getPooledDrop() { return nullptr; }
#endif

rt::Object* engine::acquireDamageNumber() {
    rt::Object* member = nullptr;
    std::erase_if(array_damage_number, [](const rt::Ref<rt::Object>& m) { return !m || m->isBeingDestroyed(); });
    for (auto& ref : array_damage_number) {
        rt::Object* o = ref.get();
        if (!o->activeInHierarchy()) {
            member = o;
            break;
        }
    }
    if (member) {
        member->setActive(true);
        if (auto* r = member->getComponent<rt::SpriteRenderer>()) r->color = {1, 1, 1, 1};
        member->transform().setLocalScale({0.8f, 0.4f, 1});
    } else {
        member = object()->scene().instantiate(ui::damageNumberTemplate, canvas_menu.get());
        if (!member) {
            rt::Log::errorf("damage number template {} is missing", ui::damageNumberTemplate);
            return nullptr;
        }
        member->transform().setLocalScale({0.8f, 0.4f, 1});
        array_damage_number.emplace_back(member);
    }
    if (auto* text = member->findChild(ui::damageNumberText)) {
        text->setActive(true);
        if (auto* l = text->getComponent<rt::TextLabel>()) l->color = {1, 1, 1, 1};
        text->transform().setLocalScale({0.011f, 0.02f, 1});
    }
    return member;
}

// ---- sprite factories ---------------------------------------------------------------------

rt::Object* engine::createSprite(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                 float depth, rt::Object* parent) {
    rt::Object* o = SceneTools::createSpriteObject(spriteKey);
    o->setName(objectName);
    SceneTools::attachTo(o, parent);
    SceneTools::placeAtDesignPoint(o, x, y, depth);
    return o;
}

rt::Object* engine::createMenuSprite(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                     float depth) {
    return createSprite(spriteKey, objectName, x, y, depth, canvas_menu.get());
}

rt::Object* engine::createButton(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                 float depth, rt::Object* parent) {
    rt::Object* o = SceneTools::createButton(spriteKey, objectName);
    SceneTools::attachTo(o, parent);
    SceneTools::placeAtDesignPoint(o, x, y, depth);
    return o;
}

void engine::setSprite(rt::Object* o, const std::string& spriteKey) {
    if (!o) return;
    if (auto* r = o->getComponent<rt::SpriteRenderer>()) r->sprite = SceneTools::loadSprite(spriteKey);
}

void engine::makeTouchButton(rt::Object* o) {
    if (!o) return;
    auto* tb = o->getComponent<TouchButton>();
    if (!tb) tb = o->addComponent<TouchButton>();
    tb->enableClicks();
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
    if (gamedata::hasSaveState()) out["lastActiveToggle"] = gamedata::lastActiveToggle();
}

// ---- operations of later work: declared here, filled by their own work ------------------------

bool engine::startTutorial(int) { return false; }
void engine::showTutorialPage() {}
void engine::advanceTutorialOnClick(const std::string&) {}
void engine::showTutorialBubble() {}
void engine::hideTutorialBubble() {}
void engine::clearTipQueue() {}
void engine::showTipBox() {}
void engine::tickTipBox() {}
void engine::queueTip(const std::string&, const std::string&, const std::string&) {}
void engine::stepStage(bool) {}
void engine::startNextStage() {}
void engine::showGoButton() {}
void engine::wiggleGoButton() {}
void engine::tickSpawner() {}
void engine::refreshBossHpBar() {}
void engine::tickDefeat() {}
void engine::tickRebirth() {}
void engine::tickCardEffects() {}
void engine::tickKleptomania() {}
void engine::tickCommanderHeal() {}
void engine::tickVirtueShot() {}
void engine::initCraftingButton() {}
void engine::initChallengeButton() {}
void engine::initCostumeButton() {}
void engine::initRebirthButton() {}
void engine::initAchievementButton() {}
void engine::buildHeroPanel() {}
void engine::buildGuardianPanel() {}
void engine::buildQuestPanel() {}
void engine::initCardPanel() {}
void engine::initStorePanel() {}
void engine::selectHero(const std::string&) {}
void engine::refreshWeaponList() {}
void engine::refreshGuardianList() {}
void engine::refreshSummonCost() {}
void engine::refreshCardList() {}
void engine::refreshQuestPanel() {}
void engine::buildStoreRows() {}
void engine::claimQuest(const std::string&) {}
void engine::addQuestProgress(int, int) {}
void engine::summonGuardian() {}
void engine::openCraftingPanel() {}
void engine::openOptionsPanel() {}
void engine::openCostumePanel() {}
void engine::openChallengePanel() {}
void engine::openRebirthPanel() {}
void engine::openAchievementPanel() {}
void engine::showRewardPopup() {}
void engine::tickChallengePanel() {}
void engine::tickCraftingPanel() {}
void engine::tickAdCooldown() {}
void engine::onCraftingPanelClick(const std::string&) {}
void engine::onOptionsPanelClick(const std::string&) {}
void engine::onCostumePanelClick(const std::string&) {}
void engine::onChallengePanelClick(const std::string&) {}
void engine::onRebirthPanelClick(const std::string&) {}
void engine::onRewardPopupClick(const std::string&) {}
void engine::onAchievementPanelClick(const std::string&) {}
void engine::onGuardianPickClick(const std::string&) {}
