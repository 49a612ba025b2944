// The rebirth window and the rebirth itself.
#include "game/engine.h"

void engine::initRebirthButton() {}
void engine::openRebirthPanel() {}
void engine::onRebirthPanelClick(const std::string&) {}

// The rebirth itself: the middle step of the rebirth fade (StageEnd.cpp).
void engine::performRebirth() {}
