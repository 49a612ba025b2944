// Stage progression: the stage step, the Go button, the stage start and the boss bar.
#include "game/engine.h"

void engine::stepStage(bool) {}
void engine::startNextStage() {}
void engine::showGoButton() {}
void engine::wiggleGoButton() {}
void engine::refreshBossHpBar() {}
void engine::splitStage() {}
int engine::stageThemeIndex() const { return 0; }
std::string engine::getStageBgPath() const { return {}; }
std::string engine::getStageFloorPath() const { return {}; }
void engine::changeStageTheme() {}
void engine::runStageScripts() {}
void engine::runStageFiveScript() {}
float engine::hitPointStep(int, int) { return 0; }
