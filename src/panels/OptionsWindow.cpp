// The options window behind the pause button.
#include "game/engine.h"

void engine::openOptionsPanel() {}
void engine::onOptionsPanelClick(const std::string&) {}
