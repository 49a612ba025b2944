// The rebirth window and the rebirth itself.
#include "game/engine.h"

void engine::initRebirthButton() {}
void engine::openRebirthPanel() {}
void engine::onRebirthPanelClick(const std::string&) {}
