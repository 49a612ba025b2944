// Cards in play: their effects and countdowns.
#include "game/engine.h"

void engine::tickCardEffects() {}
