// The save state's life and its storage: one key per value or list in the preferences
// store, integers as integers, amounts as number texts, lists as comma-joined integers.
#include "data/Qwerty.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>

#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Ui.h"

std::string Qwerty::game_version = std::string(strings::gameVersion);
Qwerty* Qwerty::currentQwerty = nullptr;

namespace {

rt::Prefs& store() { return rt::Prefs::instance(); }

// What the load found wrong, by key (each repaired): one log line per key once the load is
// done. A load that repaired anything keeps a copy of the store before the repaired values
// are written over it.
std::map<std::string, std::vector<std::string>, std::less<>> loadNotes;

void note(std::string_view key, std::string what) { loadNotes[std::string(key)].push_back(std::move(what)); }

// A list is written as its integers joined by the list separator, built in a text kept
// between saves: saving a list (the inventory on each pick-up) makes no string of its own.
template <class T, size_t N>
void writeList(std::string_view key, const std::array<T, N>& a) {
    static std::array<int, N> ints;
    static std::string text;
    for (size_t i = 0; i < N; ++i) ints[i] = static_cast<int>(a[i]);
    text.clear();
    SceneTools::appendJoinedInts(text, ints.data(), N);
    store().setString(key, text);
}

// Reads a stored list into a fixed-size array: the entries that read are copied from the
// front, the rest keep what they hold. A list that is missing, damaged, shorter or longer
// than the array is logged once. `tolerateEmpty`: an empty or missing text is normal.
template <class T, size_t N>
void readList(std::string_view key, std::array<T, N>& a, bool tolerateEmpty = false) {
    std::string text = store().getString(key, "");
    if (text.empty() && tolerateEmpty) return;
    bool ok = false;
    std::vector<int> values = SceneTools::parseIntList(text, &ok);
    if (text.empty()) values.clear();
    size_t n = std::min(values.size(), N);
    for (size_t i = 0; i < n; ++i) a[i] = static_cast<T>(values[i]);
    if (!ok || values.size() != N) note(key, strings::msgBadList(n, N));
}

std::string heroKey(std::string_view prefix, int slot) { return strings::numberedKey(prefix, slot); }

// The stored text of an amount, in a text kept between saves (gold is saved on every
// credited drop): valid until the next call.
std::string_view amountText(double v) {
    // A value past the range of numbers is kept as the largest one, so it never reads back
    // as an unreadable text (and so as 0); a corrupted value is written as 0.
    if (std::isnan(v)) v = 0;
    if (std::isinf(v)) v = v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    static std::string text;
    text.clear();
    fmt::format_to(std::back_inserter(text), fmt::runtime(strings::amountNumberFormat), v);
    return text;
}

}  // namespace

Qwerty::Qwerty() : last_activeToggle(strings::tabUnit) {
    userInventoryList.fill(-1);
    userCostume_ted[0] = 1;
    userCostume_claire[0] = 1;
    userCostume_leon[0] = 1;
}

Qwerty* Qwerty::getCurrent() {
    if (currentQwerty) return currentQwerty;
    // Registered before anything else: the heroes' set-up and the load come back here.
    currentQwerty = new Qwerty();
    Qwerty* q = currentQwerty;

    const std::string_view names[storedHeroSlots] = {strings::heroNameWall, strings::heroNameTed,
                                                     strings::heroNameClaire, strings::heroNameSmith,
                                                     strings::heroNameLeon};
    for (int i = 0; i < storedHeroSlots; ++i) q->userHeroes[i] = createHero(names[i]);

    q->userGuardianList.fill(guardian_none);
    q->userGuardianLevel.fill(0);
    q->userCardList.fill(cards_none);
    q->userCostume_ted.fill(0);
    q->userCostume_claire.fill(0);
    q->userCostume_leon.fill(0);
    q->userCostume_ted[0] = q->userCostume_claire[0] = q->userCostume_leon[0] = 1;
    q->userInventoryList.fill(-1);
    q->userInventoryNumber.fill(0);

    if (store().getInt(strings::keySavedFlag, 0) == 1) {
        loadNotes.clear();
        q->loadAll();
        // Values the store could not read count too: the repaired save is written over them.
        bool repairedAny = !loadNotes.empty();
        loadNotes.clear();
        if (repairedAny || store().unreadableReads() > 0) {
            store().copyAside(strings::msgRepairedLoad);
            q->saveAll();
        }
    } else {
        // A store with values but no saved-game flag (a damaged flag) is kept aside first.
        if (store().keyCount() > 0) store().copyAside(strings::msgNewGameOverStore);
        q->userStage = 0;
        q->baseEnemyHP = 10;
        q->userEnemyHP.setFromText(strings::newGameEnemyHp);
        q->guardianSummonCost.setFromText(strings::oneAmount);
        q->last_activeToggle = std::string(strings::tabUnit);
        q->opt_autoAdvance = false;
        q->saveAll();
    }
    return q;
}

unit_hero* Qwerty::createHero(std::string_view heroName) {
    if (!rt::Scene::hasCurrent()) {
        rt::Log::errorf("no scene to put the hero {} in", heroName);
        return nullptr;
    }
    rt::Object* o = rt::scene().createObject(std::string(heroName));
    auto* h = o->addComponent<unit_hero>();
    h->initHero(heroName);
    return h;
}

void Qwerty::discardCurrentForTests() {
    delete currentQwerty;
    currentQwerty = nullptr;
}

// ---- saves -------------------------------------------------------------------------------

void Qwerty::writeBigNumber(std::string_view key, const big_int_tamsu& amount) {
    store().setString(key, amountText(amount.storedInt));
}

big_int_tamsu Qwerty::readBigNumber(std::string_view key) {
    big_int_tamsu a;
    std::string text = store().getString(key, strings::zeroAmount);
    if (!a.setFromText(text)) rt::Log::error(strings::msgBadAmount(key));
    return a;
}

void Qwerty::saveStage() { store().setInt(strings::keyStage, userStage); }
void Qwerty::saveGold() { writeBigNumber(strings::keyGold, userGold); }
void Qwerty::saveDiamond() { writeBigNumber(strings::keyDiamond, userDiamond); }
void Qwerty::saveToken() { writeBigNumber(strings::keyToken, userToken); }
void Qwerty::saveEvents() { writeList(strings::keyEvents, userEvent); }

void Qwerty::saveOptions() {
    store().setInt(strings::keyAutoAdvance, opt_autoAdvance ? 1 : 0);
    store().setInt(strings::keyMusic, opt_bgm ? 1 : 0);
    store().setInt(strings::keySound, opt_sfx ? 1 : 0);
    store().setInt(strings::keyParticle, opt_particle ? 1 : 0);
    store().setInt(strings::keyDamageNumber, opt_damageNumber ? 1 : 0);
    store().setString(strings::keyLastTab, last_activeToggle);
}

void Qwerty::saveProgress() {
    saveStage();
    saveGold();
    saveDiamond();
    saveToken();
    saveEvents();
    saveOptions();
}

void Qwerty::saveWeapons() { writeList(strings::keyWeapons, userWeapons); }

void Qwerty::saveHeroes() {
    for (int i = 0; i < storedHeroSlots; ++i) {
        unit_hero* h = userHeroes[i].get();
        if (!h) continue;
        store().setInt(heroKey(strings::prefixHeroLevel, i), h->level);
        store().setString(heroKey(strings::prefixHeroImages, i), h->images);
        store().setInt(heroKey(strings::prefixHeroUnlocked, i), h->isUnlocked ? 1 : 0);
        writeBigNumber(heroKey(strings::prefixHeroLevelUpCost, i), h->levelup_cost);
        store().setInt(heroKey(strings::prefixHeroWeaponIndex, i), h->heroWeaponIndex);
    }
}

void Qwerty::saveEnemyHp() {
    store().setInt(strings::keyBaseEnemyHp, baseEnemyHP);
    writeBigNumber(strings::keyEnemyHp, userEnemyHP);
}

void Qwerty::saveGuardians() {
    writeList(strings::keyGuardianList, userGuardianList);
    writeList(strings::keyGuardianLevel, userGuardianLevel);
    writeBigNumber(strings::keySummonCost, guardianSummonCost);
}

void Qwerty::saveCards() {
    // The slots' keys, built in a kept text: saving every slot on each card makes no strings.
    static std::string key;
    auto slotKey = [](std::string_view prefix, int slot) -> std::string_view {
        key.assign(prefix);
        char digits[16];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, slot);
        key.append(digits, end);
        return key;
    };
    for (int i = 0; i < cardSlots; ++i) {
        store().setInt(slotKey(strings::prefixCardKind, i), userCardList[i]);
        store().setInt(slotKey(strings::prefixCardCount, i), userCardNumber[i]);
    }
}

void Qwerty::saveInventory() { writeInventoryNow(); }

void Qwerty::writeInventoryNow() {
    writeList(strings::keyInventoryList, userInventoryList);
    writeList(strings::keyInventoryNumber, userInventoryNumber);
    inventoryPending = false;
    // The stored inventory holds every piece now: none is on its way any more.
    bool had = std::any_of(itemsNotInStore.begin(), itemsNotInStore.end(), [](int n) { return n != 0; });
    itemsNotInStore.fill(0);
    if (had) savePending();
}

void Qwerty::flushPendingInventory() {
    if (inventoryPending) writeInventoryNow();
}

void Qwerty::saveInventoryIfDue() {
    if (!inventoryPending) return;
    engine* e = engine::getInstance();
    int frame = e ? e->frameCount : 0;
    // A frame count that went back (a new controller) lets the save through at once.
    if (frame - lastInventorySaveFrame >= inventorySaveInterval || frame < lastInventorySaveFrame) {
        lastInventorySaveFrame = frame;
        writeInventoryNow();
    }
}

void Qwerty::saveCostumes() {
    writeList(strings::keyCostumeTed, userCostume_ted);
    writeList(strings::keyCostumeClaire, userCostume_claire);
    writeList(strings::keyCostumeLeon, userCostume_leon);
}

void Qwerty::saveQuests() { writeList(strings::keyQuests, userQuest); }

bool Qwerty::Pending::isEmpty() const {
    auto none = [](const auto& a) { return std::all_of(a.begin(), a.end(), [](int n) { return n == 0; }); };
    return gold.storedInt == 0 && diamond.storedInt == 0 && token.storedInt == 0 && none(cards) && none(items);
}

void Qwerty::savePending() {
    Pending sum = pendingAtLoad;
    sum.gold.add(pendingInFlight.gold);
    sum.diamond.add(pendingInFlight.diamond);
    sum.token.add(pendingInFlight.token);
    for (int k = 0; k < cardKindCount; ++k) sum.cards[k] += pendingInFlight.cards[k];
    for (int k = 0; k < itemKindCount; ++k) sum.items[k] += pendingInFlight.items[k] + itemsNotInStore[k];
    // A drop landing changes one or two of these: the others are not written again.
    const Pending& was = pendingStored;
    const bool all = !pendingStoredValid;
    if (all || sum.gold.storedInt != was.gold.storedInt) writeBigNumber(strings::keyPendingGold, sum.gold);
    if (all || sum.diamond.storedInt != was.diamond.storedInt) writeBigNumber(strings::keyPendingDiamond, sum.diamond);
    if (all || sum.token.storedInt != was.token.storedInt) writeBigNumber(strings::keyPendingToken, sum.token);
    if (all || sum.cards != was.cards) writeList(strings::keyPendingCards, sum.cards);
    if (all || sum.items != was.items) writeList(strings::keyPendingItems, sum.items);
    pendingStored = sum;
    pendingStoredValid = true;
}

void Qwerty::saveAll() {
    // One transaction: a crash never leaves a store that is flagged saved but half written.
    store().batch([this] {
        store().setInt(strings::keySavedFlag, 1);
        saveProgress();
        saveWeapons();
        saveHeroes();
        saveEnemyHp();
        saveGuardians();
        saveCards();
        saveInventory();
        saveCostumes();
        saveQuests();
        pendingStoredValid = false;  // every key, whatever was written before
        savePending();
    });
}

// ---- load ----------------------------------------------------------------------------------

void Qwerty::loadAll() {
    rt::Prefs& s = store();
    // Read as stored; whatever play cannot produce is brought into range below, key by key.
    auto readAmount = [&s](std::string_view key) {
        big_int_tamsu a;
        a.setFromText(s.getString(key, strings::zeroAmount));  // what does not read stays 0
        return a;
    };
    userStage = s.getInt(strings::keyStage, 0);
    userGold.assign(readAmount(strings::keyGold));
    userDiamond.assign(readAmount(strings::keyDiamond));
    userToken.assign(readAmount(strings::keyToken));

    readList(strings::keyWeapons, userWeapons);

    for (int i = 0; i < storedHeroSlots; ++i) {
        unit_hero* h = userHeroes[i].get();
        if (!h) continue;
        h->level = s.getInt(heroKey(strings::prefixHeroLevel, i), 1);
        h->images = s.getString(heroKey(strings::prefixHeroImages, i), "");
        h->isUnlocked = s.getInt(heroKey(strings::prefixHeroUnlocked, i), 0) == 1;
        h->levelup_cost = readAmount(heroKey(strings::prefixHeroLevelUpCost, i));
        h->heroWeaponIndex = s.getInt(heroKey(strings::prefixHeroWeaponIndex, i), -1);
    }

    opt_autoAdvance = s.getInt(strings::keyAutoAdvance, 0) == 1;
    opt_bgm = s.getInt(strings::keyMusic, 0) == 1;
    opt_sfx = s.getInt(strings::keySound, 0) == 1;
    opt_particle = s.getInt(strings::keyParticle, 0) == 1;
    opt_damageNumber = s.getInt(strings::keyDamageNumber, 0) == 1;
    last_activeToggle = s.getString(strings::keyLastTab, strings::tabUnit);

    baseEnemyHP = s.getInt(strings::keyBaseEnemyHp, 10);
    userEnemyHP.assign(readAmount(strings::keyEnemyHp));

    readList(strings::keyGuardianList, userGuardianList);
    readList(strings::keyGuardianLevel, userGuardianLevel);
    guardianSummonCost.assign(readAmount(strings::keySummonCost));

    for (int i = 0; i < cardSlots; ++i) {
        userCardList[i] = static_cast<Cards>(s.getInt(strings::numberedKey(strings::prefixCardKind, i), 0));
        userCardNumber[i] = s.getInt(strings::numberedKey(strings::prefixCardCount, i), 0);
    }

    readList(strings::keyEvents, userEvent);
    readList(strings::keyInventoryList, userInventoryList);
    readList(strings::keyInventoryNumber, userInventoryNumber);
    readList(strings::keyCostumeTed, userCostume_ted, true);
    readList(strings::keyCostumeClaire, userCostume_claire, true);
    readList(strings::keyCostumeLeon, userCostume_leon, true);
    readList(strings::keyQuests, userQuest, true);

    // What was on its way when the game stopped (a save from before these keys has none).
    pendingAtLoad = Pending();
    pendingAtLoad.gold.assign(readAmount(strings::keyPendingGold));
    pendingAtLoad.diamond.assign(readAmount(strings::keyPendingDiamond));
    pendingAtLoad.token.assign(readAmount(strings::keyPendingToken));
    readList(strings::keyPendingCards, pendingAtLoad.cards, true);
    readList(strings::keyPendingItems, pendingAtLoad.items, true);

    // Every key's range, in the table's order (kinds before the levels and counts beside
    // them); one line for each key that was repaired, whatever was wrong with it.
    for (const StoreKey& k : storeKeyTable()) {
        if (k.repair)
            if (std::string what = k.repair(*this); !what.empty()) note(k.key, std::move(what));
        if (auto it = loadNotes.find(k.key); it != loadNotes.end())
            rt::Log::error(strings::msgRepairedKey(k.key, it->second));
    }

    // Only now, with the guardians and everything else in place, do the unlocked heroes come
    // onto the field, so their stats include every bonus.
    if (engine::getInstance()) {
        for (int i = 0; i < storedHeroSlots; ++i) {
            unit_hero* h = userHeroes[i].get();
            if (!h || !h->isUnlocked) continue;
            h->activate();
            if (h->heroWeaponIndex >= 0) h->equipWeapon(h->heroWeaponIndex);
            h->showWeaponSprite();
        }
    }
}
