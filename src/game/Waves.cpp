// Waves: the enemy queue of a stage and the spawner that lets it onto the field.
#include "game/engine.h"

void engine::tickSpawner() {}
