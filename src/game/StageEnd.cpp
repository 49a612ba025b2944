// The end of a stage: clear, defeat and the rebirth sequence.
#include "game/engine.h"

void engine::tickDefeat() {}
void engine::tickRebirth() {}
