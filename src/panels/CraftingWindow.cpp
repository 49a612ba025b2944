// The crafting window.
#include "game/engine.h"

void engine::initCraftingButton() {}
void engine::openCraftingPanel() {}
void engine::tickCraftingPanel() {}
void engine::onCraftingPanelClick(const std::string&) {}
