// The first-game tutorial and the tip box.
#include "game/engine.h"

bool engine::startTutorial(int) { return false; }
void engine::showTutorialPage() {}
void engine::advanceTutorialOnClick(const std::string&) {}
void engine::showTutorialBubble() {}
void engine::hideTutorialBubble() {}
void engine::clearTipQueue() {}
void engine::showTipBox() {}
void engine::tickTipBox() {}
void engine::queueTip(const std::string&, const std::string&, const std::string&) {}
