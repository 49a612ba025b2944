// Cards in play: their effects and countdowns.
#include "game/engine.h"

void engine::tickCardEffects() {}

// Using a card from the card list: filled with the card effects.
void engine::useCard(int) {}
