// The card tab: the list of owned cards.
#include "game/engine.h"

void engine::initCardPanel() {}
void engine::refreshCardList() {}
