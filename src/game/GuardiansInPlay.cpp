// Guardian effects during play: timed gold, heals and bolts.
#include "game/engine.h"

void engine::tickKleptomania() {}
void engine::tickCommanderHeal() {}
void engine::tickVirtueShot() {}
