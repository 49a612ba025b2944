/*
 * Passes the main screen's reads and writes on to the single save state, adding a few decisions
 * such as whether a tab is open or a level-up can be paid. The local accessor builds the state on
 * first use, while flushPending and savePendingIfDue ask hasSaveState first and so leave an
 * unbuilt one alone. Amounts go out as display text and event numbers as plain int, so callers do
 * not need the Qwerty header.
 */
#include "game/GameData.h"

#include "runtime/core/Log.h"

#include "battle/unit_hero.h"
#include "data/GlobalConfig.h"
#include "data/Qwerty.h"
#include "data/ResourceManager.h"

#include "strings/Ui.h"

namespace gamedata {

namespace {
Qwerty& q() { return *Qwerty::getCurrent(); }
}  // namespace

void ensureSaveState() { (void)Qwerty::getCurrent(); }
void loadSpriteLists(ResourceManager* rm) {
    if (rm) rm->loadSpriteLists();
    else rt::Log::error("no resource manager in the scene");
}
void loadTables(GlobalConfig* gc) {
    if (gc) gc->loadTables();
    else rt::Log::error("no configuration component in the scene");
}
void activateUnlockedHeroes() {
    // Summoned units may follow in later entries of the list; they are not activated here.
    for (int i = 0; i < 5; ++i) {
        unit_hero* h = q().userHeroes[i].get();
        if (h && h->isUnlocked) h->activate();
    }
}
// Never builds the save state: a quit before start-up has nothing pending.
void flushPending() {
    if (hasSaveState()) q().flushPendingInventory();
}
void savePendingIfDue() {
    if (hasSaveState()) q().saveInventoryIfDue();
}
bool creditPendingRewards() { return q().creditPending(); }
// Reads the pointer directly, because getCurrent would build the very state being asked about.
bool hasSaveState() { return Qwerty::currentQwerty != nullptr; }

bool optBgm() { return q().opt_bgm; }
bool optSfx() { return q().opt_sfx; }
bool optParticle() { return q().opt_particle; }

std::string lastActiveToggle() { return q().last_activeToggle; }
void setLastActiveToggle(std::string_view name) { q().last_activeToggle = std::string(name); }
void saveOptions() { q().saveOptions(); }

int userStage() { return q().userStage; }
std::string goldText() { return q().userGold.toDisplayText(); }
std::string diamondText() { return q().userDiamond.toDisplayText(); }
std::string tokenText() { return q().userToken.toDisplayText(); }

bool cardTabUnlocked() {
    // Testing slot 0 is enough, as useCard moves the remaining cards forward when a slot empties.
    return q().userEvent[Qwerty::event_cardLocked] != 0 || q().userCardList[0] != Qwerty::cards_none;
}
bool guardianTabUnlocked() { return q().userEvent[Qwerty::event_guardianLocked] != 0; }
int eventTutorialFirstGame() { return Qwerty::event_tutorial_firstGame; }
int eventTutorialQuestFinished() { return Qwerty::event_tutorial_quest_finished; }

unit_hero* findHero(std::string_view key) { return q().findHero(std::string(key)); }
std::string heroIconName(const unit_hero* hero) { return hero ? hero->iconName : std::string(); }

// Gold equal to the cost is enough: 100 against 100 pays and leaves 0. On false nothing has
// changed. Counting the achievement is left to the caller.
bool payLevelUp(unit_hero* hero) {
    if (!hero) return false;
    big_int_tamsu cost = hero->getLevelUpCost();
    if (!q().userGold.isAtLeast(cost)) return false;
    q().userGold.subtract(cost);
    q().saveGold();
    hero->levelUp();
    return true;
}
void countLevelUpAchievement() { q().incrementEvent(Qwerty::event_achievement_level_up_count); }

}  // namespace gamedata
