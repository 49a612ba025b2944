#pragma once
// The controller's window onto the save state, the heroes and the data components: every
// read and write of the main screen goes through these few functions.
#include <string>
#include <string_view>

class ResourceManager;
class GlobalConfig;
class unit_hero;

namespace gamedata {

void ensureSaveState();                 // builds (and loads) the save state on first use
void loadSpriteLists(ResourceManager* rm);
void loadTables(GlobalConfig* gc);
void activateUnlockedHeroes();          // slots 0-4 whose hero is unlocked
void flushPending();                    // writes pending inventory changes now (if any)
void savePendingIfDue();                // writes pending inventory changes once the throttle allows
bool hasSaveState();                    // the save state has been built
bool creditPendingRewards();            // start-up: what was on its way at the last stop is credited

bool optBgm();
bool optSfx();
bool optParticle();

std::string lastActiveToggle();
void setLastActiveToggle(std::string_view name);
void saveOptions();

int userStage();
std::string goldText();
std::string diamondText();
std::string tokenText();

bool cardTabUnlocked();      // the card feature is open, or the first card slot holds a card
bool guardianTabUnlocked();
int eventTutorialFirstGame();
int eventTutorialQuestFinished();

unit_hero* findHero(std::string_view key);
std::string heroIconName(const unit_hero* hero);
// Hero level-up with gold: true when the gold suffices; then pays, saves the gold and levels
// the hero up.
bool payLevelUp(unit_hero* hero);
void countLevelUpAchievement();

}  // namespace gamedata
