// The save state's life and its storage: one key per value or list in the preferences
// store, integers as integers, amounts as number texts, lists as comma-joined integers.
#include "data/Qwerty.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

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

// Values the load found damaged and replaced (each logged). A load that repaired anything
// keeps a copy of the store before the repaired values are written over it.
int loadRepairs = 0;

void repaired(std::string_view message) {
    ++loadRepairs;
    rt::Log::error(message);
}

template <class T, size_t N>
std::vector<int> toInts(const std::array<T, N>& a) {
    std::vector<int> v(N);
    for (size_t i = 0; i < N; ++i) v[i] = static_cast<int>(a[i]);
    return v;
}

template <class T, size_t N>
void writeList(std::string_view key, const std::array<T, N>& a) {
    auto ints = toInts(a);
    store().setString(key, SceneTools::joinInts(&ints).value_or(std::string()));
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
    if (!ok || values.size() != N) repaired(strings::msgBadList(key, n, N));
}

// Amounts that may not be below 0: one that is reads as 0 (logged).
void readNotBelowZero(std::initializer_list<std::pair<std::string_view, big_int_tamsu*>> amounts) {
    for (auto [key, amount] : amounts) {
        amount->assign(Qwerty::readBigNumber(key));
        if (amount->isNegative()) {
            repaired(strings::msgNegativeAmount(key));
            *amount = big_int_tamsu();
        }
    }
}

// A list of counts (missing in saves from before it: none); a count below 0 reads as 0.
template <size_t N>
void readCounts(std::string_view key, std::array<int, N>& counts) {
    readList(key, counts, true);
    for (int& n : counts)
        if (n < 0) {
            repaired(strings::msgBadValue(key, n, "0"));
            n = 0;
        }
}

std::string heroKey(std::string_view prefix, int slot) { return strings::numberedKey(prefix, slot); }

std::string amountText(double v) {
    // A value past the range of numbers is kept as the largest one, so it never reads back
    // as an unreadable text (and so as 0); a corrupted value is written as 0.
    if (std::isnan(v)) v = 0;
    if (std::isinf(v)) v = v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return fmt::format(fmt::runtime(strings::amountNumberFormat), v);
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
        loadRepairs = 0;
        q->loadAll();
        // Values the store could not read count too: the repaired save is written over them.
        if (loadRepairs > 0 || store().unreadableReads() > 0) {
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
    if (!a.setFromText(text)) repaired(strings::msgBadAmount(key));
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
    for (int i = 0; i < cardSlots; ++i) {
        store().setInt(strings::numberedKey(strings::prefixCardKind, i), userCardList[i]);
        store().setInt(strings::numberedKey(strings::prefixCardCount, i), userCardNumber[i]);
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
    userStage = s.getInt(strings::keyStage, 0);
    // A currency below 0 would take from every credit: read as 0.
    readNotBelowZero({{strings::keyGold, &userGold}, {strings::keyDiamond, &userDiamond}, {strings::keyToken, &userToken}});

    readList(strings::keyWeapons, userWeapons);

    for (int i = 0; i < storedHeroSlots; ++i) {
        unit_hero* h = userHeroes[i].get();
        if (!h) continue;
        std::string levelKey = heroKey(strings::prefixHeroLevel, i);
        h->level = s.getInt(levelKey, 1);
        if (h->level < 1) {
            repaired(strings::msgBadValue(levelKey, h->level, "1"));
            h->level = 1;
        }
        h->images = s.getString(heroKey(strings::prefixHeroImages, i), "");
        h->isUnlocked = s.getInt(heroKey(strings::prefixHeroUnlocked, i), 0) == 1;
        std::string costKey = heroKey(strings::prefixHeroLevelUpCost, i);
        h->levelup_cost = readBigNumber(costKey);
        // A cost below 1 would make level-ups free (or pay gold for them).
        if (h->levelup_cost.storedInt < 1) {
            repaired(strings::msgBadLevelUpCost(costKey, h->level));
            h->levelup_cost = unit_hero::levelUpCostAt(h->level);
        }
        std::string weaponKey = heroKey(strings::prefixHeroWeaponIndex, i);
        int index = s.getInt(weaponKey, -1);
        if (index != -1 && (index < 0 || index >= weaponSlots || userWeapons[index] == unit_hero::weapon_0_none)) {
            repaired(strings::msgBadValue(weaponKey, index, "-1"));
            index = -1;
        }
        h->heroWeaponIndex = index;
    }

    opt_autoAdvance = s.getInt(strings::keyAutoAdvance, 0) == 1;
    opt_bgm = s.getInt(strings::keyMusic, 0) == 1;
    opt_sfx = s.getInt(strings::keySound, 0) == 1;
    opt_particle = s.getInt(strings::keyParticle, 0) == 1;
    opt_damageNumber = s.getInt(strings::keyDamageNumber, 0) == 1;
    last_activeToggle = s.getString(strings::keyLastTab, strings::tabUnit);

    baseEnemyHP = s.getInt(strings::keyBaseEnemyHp, 10);
    if (baseEnemyHP < 1 || baseEnemyHP > maxBaseEnemyHp) {
        repaired(strings::msgBadValue(strings::keyBaseEnemyHp, baseEnemyHP, "10"));
        baseEnemyHP = 10;
    }
    userEnemyHP.assign(readBigNumber(strings::keyEnemyHp));

    readList(strings::keyGuardianList, userGuardianList);
    readList(strings::keyGuardianLevel, userGuardianLevel);
    guardianSummonCost.assign(readBigNumber(strings::keySummonCost));

    for (int i = 0; i < cardSlots; ++i) {
        std::string kindKey = strings::numberedKey(strings::prefixCardKind, i);
        int kind = s.getInt(kindKey, 0);
        int count = s.getInt(strings::numberedKey(strings::prefixCardCount, i), 0);
        if (kind < 0 || kind >= cardKindCount) {
            repaired(strings::msgBadValue(kindKey, kind, "a free slot"));
            kind = cards_none;
            count = 0;
        }
        userCardList[i] = static_cast<Cards>(kind);
        userCardNumber[i] = count;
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
    readNotBelowZero({{strings::keyPendingGold, &pendingAtLoad.gold},
                      {strings::keyPendingDiamond, &pendingAtLoad.diamond},
                      {strings::keyPendingToken, &pendingAtLoad.token}});
    readCounts(strings::keyPendingCards, pendingAtLoad.cards);
    pendingAtLoad.cards[cards_none] = 0;  // no card kind 0
    readCounts(strings::keyPendingItems, pendingAtLoad.items);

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

const std::vector<std::string>& Qwerty::storeKeys() {
    static const std::vector<std::string> all = [] {
        namespace k = strings;
        std::vector<std::string> keys;
        for (auto key : {k::keySavedFlag, k::keyStage, k::keyGold, k::keyDiamond, k::keyToken, k::keyEvents,
                         k::keyAutoAdvance, k::keyMusic, k::keySound, k::keyParticle, k::keyDamageNumber,
                         k::keyLastTab, k::keyWeapons, k::keyBaseEnemyHp, k::keyEnemyHp, k::keyGuardianList,
                         k::keyGuardianLevel, k::keySummonCost, k::keyInventoryList, k::keyInventoryNumber,
                         k::keyCostumeTed, k::keyCostumeClaire, k::keyCostumeLeon, k::keyQuests,
                         k::keyPendingGold, k::keyPendingDiamond, k::keyPendingToken, k::keyPendingCards,
                         k::keyPendingItems})
            keys.emplace_back(key);
        for (auto prefix : {k::prefixHeroLevel, k::prefixHeroImages, k::prefixHeroUnlocked, k::prefixHeroLevelUpCost,
                            k::prefixHeroWeaponIndex})
            for (int slot = 0; slot < 5; ++slot) keys.push_back(k::numberedKey(prefix, slot));
        for (auto prefix : {k::prefixCardKind, k::prefixCardCount})
            for (int slot = 0; slot < cardSlots; ++slot) keys.push_back(k::numberedKey(prefix, slot));
        return keys;
    }();
    return all;
}
