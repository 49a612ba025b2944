// The store tab, its video rewards and the reward popup.
#include "game/engine.h"

void engine::initStorePanel() {}
void engine::buildStoreRows() {}
void engine::showRewardPopup(const std::string&, int) {}
void engine::onRewardPopupClick(const std::string&) {}
void engine::tickAdCooldown() {}
