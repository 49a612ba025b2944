// The end of a stage: clear, defeat and the rebirth sequence.
#include "game/engine.h"

void engine::tickDefeat() {}
void engine::tickRebirth() {}
void engine::onStageCleared() {}
void engine::checkShootersDown() {}
void engine::clearEnemies() {}
void engine::endChallengeVisuals() {}
