// Stage progression: the stage step, the Go button, the stage start and the boss bar.
#include "game/engine.h"

void engine::stepStage(bool) {}
void engine::startNextStage() {}
void engine::showGoButton() {}
void engine::wiggleGoButton() {}
void engine::refreshBossHpBar() {}
