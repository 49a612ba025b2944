// The costume window.
#include "game/engine.h"

void engine::initCostumeButton() {}
void engine::openCostumePanel() {}
void engine::onCostumePanelClick(const std::string&) {}
