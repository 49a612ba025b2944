// Look-ups and credits of the save state: heroes, guardian levels, currencies, weapons,
// guardians, cards, materials, costumes and event counters.
#include "data/Qwerty.h"

#include <climits>

#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"
#include "strings/Data.h"

namespace {
// Event functions index userEvent with the raw enum value, so a value cast from outside the range
// must be caught here; accepted values run from 0 to eventSlots - 1.
bool validEvent(int e) { return e >= 0 && e < Qwerty::eventSlots; }
// One more, stopping at the largest int (only an edited save gets near it).
void countOne(int& n) {
    // The test comes before the addition because overflowing a signed int is undefined in C++; a
    // count already at INT_MAX just stays there.
    if (n < INT_MAX) n += 1;
}
}  // namespace

// Walks the list in order and returns the first hero whose nama matches exactly, skipping null
// entries. The result is the raw pointer held by the list entry, and null after a logged error
// when nothing matches.
unit_hero* Qwerty::findHero(std::string_view heroName) const {
    for (const auto& ref : userHeroes)
        if (unit_hero* h = ref.get(); h && h->nama == heroName) return h;
    rt::Log::error(strings::msgHeroNotFound(heroName));
    return nullptr;
}

// 0 means the kind is not in the list, since addGuardian starts each new entry at level 1. With
// duplicates, the lowest slot's level is returned.
int Qwerty::getGuardianLevel(Guardians kind) const {
    for (int i = 0; i < guardianSlots; ++i)
        if (userGuardianList[i] == kind) return userGuardianLevel[i];
    return 0;
}

void Qwerty::addGold(const big_int_tamsu& amount) {
    userGold.add(amount);
    // Without an engine the amount is still added and saved; only the display steps are skipped.
    // The HUD refresh follows the add so that it runs with the new total in place.
    if (engine* e = engine::getInstance()) {
        e->refreshHud();
        e->txtGold_animationState = 1;
    }
    saveGold();
}

void Qwerty::addDiamond(const big_int_tamsu& amount) {
    userDiamond.add(amount);
    if (engine* e = engine::getInstance()) e->refreshHud();
    saveDiamond();
}

void Qwerty::addToken(const big_int_tamsu& amount) {
    userToken.add(amount);
    if (engine* e = engine::getInstance()) e->refreshHud();
    saveToken();
}

// Takes the first empty slot and returns its index. Owned weapons are not compared, so a second
// copy of one takes its own slot. A full list gives -1 and saves nothing.
int Qwerty::addWeapon(unit_hero::Weapons weapon) {
    for (int i = 0; i < weaponSlots; ++i) {
        if (userWeapons[i] == unit_hero::weapon_0_none) {
            userWeapons[i] = weapon;
            saveWeapons();
            return i;
        }
    }
    rt::Log::error(strings::msgSlotListFull);
    return -1;
}

int Qwerty::addGuardian(Guardians kind) {
    for (int i = 0; i < guardianSlots; ++i) {
        if (userGuardianList[i] != guardian_none) continue;
        userGuardianList[i] = kind;
        // userGuardianList and userGuardianLevel are parallel arrays, so the level must be set at
        // the same index as the kind.
        userGuardianLevel[i] = 1;
        big_int_tamsu threshold = big_int_tamsu::fromText(strings::newGameEnemyHp);
        // The next summon's price grows from the current one: doubled while below the threshold,
        // times 1.5 from the threshold on, with fractions dropped. Below it 25 becomes 50; at or
        // above it 25 becomes 37.
        guardianSummonCost.multiplyFloor(guardianSummonCost.isAtLeast(threshold) ? 1.5f : 2.0f);
        saveGuardians();
        return i;
    }
    saveGuardians();
    rt::Log::error(strings::msgSlotListFull);
    return -1;
}

int Qwerty::addCard(Cards kind) {
    if (engine* e = engine::getInstance()) e->addQuestProgress(engine::quest_collect_cards, 1);
    // The whole list is searched for the kind before a free slot is considered, so a kind stays in
    // one slot. If slot 1 is free and the kind sits in slot 4, slot 4 is counted up and 4 is
    // returned.
    for (int i = 0; i < cardSlots; ++i) {
        if (userCardList[i] == kind) {
            countOne(userCardNumber[i]);
            saveCards();
            return i;
        }
    }
    for (int i = 0; i < cardSlots; ++i) {
        if (userCardList[i] == cards_none) {
            userCardList[i] = kind;
            userCardNumber[i] = 1;
            saveCards();
            return i;
        }
    }
    rt::Log::error(strings::msgCardListFull);
    return -1;
}

// Returns the slot the piece went into, or -1 when the kind is absent and no slot is free. Both
// loops stop once slot is set, so the second runs only if the kind was not found.
int Qwerty::addInventoryItem(Items kind) {
    // The piece is counted first, so a save that the throttle lets through holds it; a
    // piece held back is written by a later save (the next one the throttle allows, or the
    // pause, background and quit flush).
    int slot = -1;
    for (int i = 0; i < inventorySlots && slot < 0; ++i) {
        if (userInventoryList[i] == kind) {
            countOne(userInventoryNumber[i]);
            slot = i;
        }
    }
    for (int i = 0; i < inventorySlots && slot < 0; ++i) {
        if (userInventoryList[i] == -1) {
            userInventoryList[i] = kind;
            userInventoryNumber[i] = 1;
            slot = i;
        }
    }
    if (slot >= 0) {
        inventoryPending = true;
        // The range test protects the array index; a kind outside it still keeps its inventory
        // slot but is not tallied here.
        if (kind >= 0 && kind < itemKindCount) itemsNotInStore[kind] += 1;
    } else {
        rt::Log::error(strings::msgInventoryFull);
    }
    saveInventoryIfDue();
    return slot;
}

int Qwerty::getItemCount(Items kind) {
    const Qwerty* q = getCurrent();
    // One slot holds the kind's whole count, because addInventoryItem stacks pieces of the same
    // kind, so the first match is the answer.
    for (int i = 0; i < inventorySlots; ++i)
        if (q->userInventoryList[i] == kind) return q->userInventoryNumber[i];
    return 0;
}

void Qwerty::unlockCostume(int slot, std::string_view heroName) {
    std::array<int, costumeSlots>* list = nullptr;
    if (heroName == strings::heroNameTed) list = &userCostume_ted;
    else if (heroName == strings::heroNameClaire) list = &userCostume_claire;
    else if (heroName == strings::heroNameLeon) list = &userCostume_leon;
    // A name matching none of the three heroes leaves list null, and no costume entry changes.
    if (list) {
        if (slot >= 0 && slot < costumeSlots) (*list)[slot] = 1;
        else rt::Log::errorf("costume slot {} of {} is outside the costume list", slot, heroName);
    }
    engine* e = engine::getInstance();
    if (e) e->startTutorial(event_tutorial_costume);
    saveCostumes();
    if (e) {
        e->traceEvent(std::string(strings::traceCostumeUnlock));
        e->traceEventDetail(std::string(strings::traceCostumeDetailSlot));
        e->traceEventDetail(std::string(strings::traceCostumeDetailHero));
        e->traceEventDetail(std::string(strings::traceCostumeDetailStage));
    }
}

int Qwerty::getEvent(Events event) const {
    if (!validEvent(event)) {
        rt::Log::errorf("event {} is outside the event list", static_cast<int>(event));
        // The caller also gets 0 for a counter that stands at 0; only the log tells the two apart.
        return 0;
    }
    return userEvent[event];
}

void Qwerty::setEvent(Events event, int value) {
    if (!validEvent(event)) {
        rt::Log::errorf("event {} is outside the event list", static_cast<int>(event));
        return;
    }
    userEvent[event] = value;
    saveEvents();
}

void Qwerty::incrementEvent(Events event) {
    if (!validEvent(event)) {
        rt::Log::errorf("event {} is outside the event list", static_cast<int>(event));
        return;
    }
    // Goes through countOne, so the counter stops at INT_MAX, whereas setEvent stores the given
    // value as it is.
    countOne(userEvent[event]);
    saveEvents();
}

// Replays the pending amounts through the ordinary add functions, so totals, slots and saves
// follow the same path as normal gains. Returns false, touching nothing, when there is nothing to
// credit.
bool Qwerty::creditPending() {
    if (pendingAtLoad.isEmpty()) return false;
    // The copy is needed because pendingAtLoad is reset before the credits below are made from p.
    Pending p = pendingAtLoad;
    // These two sums serve only the log line.
    int cards = 0, materials = 0;
    for (int n : p.cards) cards += n;
    for (int n : p.items) materials += n;
    rt::Log::debug(strings::logPendingCredited(p.gold.toDisplayText(), p.diamond.toDisplayText(),
                                               p.token.toDisplayText(), cards, materials));
    engine* e = engine::getInstance();
    // The credits and the emptied pending amounts reach the store together.
    rt::Prefs::instance().batch([&] {
        pendingAtLoad = Pending();
        if (p.gold.storedInt > 0) addGold(p.gold);
        if (p.diamond.storedInt > 0) addDiamond(p.diamond);
        if (p.token.storedInt > 0) addToken(p.token);
        // One addCard call per card: three pending cards of a kind raise its count by 3 and the
        // card quest by 3.
        for (int k = cards_inspire; k < cardKindCount; ++k)
            for (int i = 0; i < p.cards[k]; ++i) addCard(static_cast<Cards>(k));
        for (int k = 0; k < itemKindCount; ++k) {
            for (int i = 0; i < p.items[k]; ++i) addInventoryItem(static_cast<Items>(k));
            // Each piece counts for the material quests as it would have on landing; the three
            // challenge currencies do not.
            bool challengeCurrency = k == items_pumpkin || k == items_sengokuCoin || k == items_magicOrb;
            // addInventoryItem reports no quest progress itself, so it is added here in one call
            // per kind: five pieces give one call with 5.
            if (e && !challengeCurrency && p.items[k] > 0) e->addQuestProgress(engine::quest_collect_material, p.items[k]);
        }
        // addInventoryItem saves only when the throttle allows, so this unconditional save puts
        // the materials in the same batch as the emptied pending amounts.
        saveInventory();
        savePending();
    });
    return true;
}
