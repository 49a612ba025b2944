#include "game/engine.h"

engine* engine::instance = nullptr;

engine::engine() = default;
engine::~engine() = default;

engine* engine::getInstance() { return instance; }
void engine::setInstance(engine* e) { instance = e; }

void engine::onCreate() {}
void engine::onStart() {}
void engine::onDestroy() {
    if (instance == this) instance = nullptr;
}
void engine::dumpTo(nlohmann::json&) const {}
void engine::setupCanvases() {}
void engine::onFrame() {}
void engine::onButton(const std::string&) {}
void engine::switchTab(const std::string&) {}
void engine::refreshHud() {}
void engine::refreshEnemiesLeftLabel() {}
void engine::animateGoldLabel() {}
void engine::showMessage(const std::string&) {}
void engine::showNotice(const std::string&, const std::string&) {}
void engine::addCardBadge() {}
void engine::removeCardBadge() {}
void engine::showQuestBadge() {}
void engine::hideQuestBadge() {}
void engine::addCraftingBadge() {}
void engine::removeCraftingBadge() {}
void engine::traceEvent(const std::string&) {}
void engine::traceEventDetail(const std::string&) {}
unit_bullet* engine::getPooledBullet() { return nullptr; }
DropItem* engine::getPooledDrop() { return nullptr; }
rt::Object* engine::acquireDamageNumber() { return nullptr; }
rt::Object* engine::createSprite(const std::string&, const std::string&, float, float, float, rt::Object*) { return nullptr; }
rt::Object* engine::createMenuSprite(const std::string&, const std::string&, float, float, float) { return nullptr; }
rt::Object* engine::createButton(const std::string&, const std::string&, float, float, float, rt::Object*) { return nullptr; }
void engine::setSprite(rt::Object*, const std::string&) {}
void engine::makeTouchButton(rt::Object*) {}
void engine::levelUpSelectedHero() {}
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
