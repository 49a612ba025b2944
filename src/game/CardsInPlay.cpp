// Cards in play: their effects and countdowns.
#include "game/engine.h"

void engine::tickCardEffects() {}

// A card kind for a card drop (1 to 14).
int engine::randomCardKind() { return 1; }
// A summon in the first free hero slot from 5 on.
unit_summon* engine::spawnSummon(const std::string&, unit_hero*, float, float) { return nullptr; }
