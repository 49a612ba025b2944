// Every key the save state keeps in the store, with the range of values that play can give
// it. A loaded value outside its range is brought back into it (the nearest sound value, or
// what a new game holds where there is no nearest one), so a damaged or edited store can
// neither break the game nor hand out currency.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "data/Qwerty.h"
#include "game/engine.h"
#include "panels/Achievements.h"
#include "runtime/prefs/Prefs.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

using Kind = Qwerty::StoreKey::Kind;
using StoreKey = Qwerty::StoreKey;

// An inclusive range; a value outside it becomes `outside` when that is set (a kind no
// table knows is no kind at all), else the nearer bound.
struct Range {
    long long lo, hi;
    std::optional<long long> outside = std::nullopt;
};

constexpr Range anyCount{0, INT_MAX};
constexpr Range flagRange{0, 1};
constexpr Range nothing{0, 0};

long long bring(long long v, const Range& r) {
    if (v >= r.lo && v <= r.hi) return v;
    if (r.outside) return *r.outside;
    return v < r.lo ? r.lo : r.hi;
}

std::string rangeText(const Range& r) { return fmt::format("{} to {}", r.lo, r.hi); }

rt::Prefs& store() { return rt::Prefs::instance(); }

StoreKey integer(std::string key, std::function<int*(Qwerty&)> field, std::function<Range(const Qwerty&)> range) {
    return {key, Kind::Integer, [field, range](Qwerty& q) -> std::string {
                int* v = field(q);
                if (!v) return {};
                Range r = range(q);
                long long now = bring(*v, r);
                if (now == *v) return {};
                std::string what = fmt::format("{} is outside {}; now {}", *v, rangeText(r), now);
                *v = static_cast<int>(now);
                return what;
            }};
}

// A flag reads as on only when it holds 1 (so the field already holds the right value):
// anything but 0 and 1 is noted, and written back as what it read as.
StoreKey flag(std::string key) {
    return {key, Kind::Flag, [key](Qwerty&) -> std::string {
                if (!store().hasKey(key)) return {};
                std::string text = store().getString(key);
                if (text == "0" || text == "1") return {};
                return "is neither 0 nor 1; read as off";
            }};
}

// Amounts: the writer only writes a plain or exponent decimal number that ends in a digit.
// `below` is the value for an amount under `lo` (the bound itself when not given).
StoreKey amount(std::string key, std::function<big_int_tamsu*(Qwerty&)> field, std::function<double(const Qwerty&)> lo,
                std::function<double(const Qwerty&)> below = nullptr) {
    return {key, Kind::Amount, [key, field, lo, below](Qwerty& q) -> std::string {
                big_int_tamsu* a = field(q);
                if (!a) return {};
                std::vector<std::string> what;
                if (store().hasKey(key)) {
                    std::string text = store().getString(key);
                    big_int_tamsu probe;
                    if (!probe.setFromText(text)) what.emplace_back("does not read as a number, read as 0");
                    else if (!Qwerty::isWrittenAmount(text)) what.emplace_back("holds more than a number");
                }
                double v = a->storedInt;
                double low = lo(q);
                double now = v;
                if (std::isnan(v)) now = below ? below(q) : low;
                else if (v < low) now = below ? below(q) : low;
                else if (v > DBL_MAX) now = DBL_MAX;
                if (now != v || std::isnan(v)) {
                    what.push_back(fmt::format("outside {} to the largest amount; now {}", low, now));
                    a->storedInt = now;
                }
                return fmt::format("{}", fmt::join(what, ", "));
            }};
}

// A list of ints: entry i lives at get/set(q, i) and must lie in range(q, i).
StoreKey list(std::string key, int length, std::function<int(const Qwerty&, int)> get,
              std::function<void(Qwerty&, int, int)> set, std::function<Range(const Qwerty&, int)> range) {
    return {key, Kind::List, [=](Qwerty& q) -> std::string {
                int changed = 0, first = -1;
                for (int i = 0; i < length; ++i) {
                    long long v = get(q, i);
                    long long now = bring(v, range(q, i));
                    if (now == v) continue;
                    set(q, i, static_cast<int>(now));
                    if (changed++ == 0) first = i;
                }
                if (changed == 0) return {};
                return fmt::format("{} entries outside their range, the first at {}; brought into it", changed, first);
            }};
}

template <class T, size_t N>
StoreKey arrayList(std::string key, std::array<T, N> Qwerty::*member, std::function<Range(const Qwerty&, int)> range) {
    return list(
        key, static_cast<int>(N), [member](const Qwerty& q, int i) { return static_cast<int>((q.*member)[i]); },
        [member](Qwerty& q, int i, int v) { (q.*member)[i] = static_cast<T>(v); }, range);
}

StoreKey text(std::string key, std::function<std::string*(Qwerty&)> field,
              std::function<bool(const Qwerty&, const std::string&)> valid, std::function<std::string(const Qwerty&)> fallback) {
    return {key, Kind::Text, [=](Qwerty& q) -> std::string {
                std::string* s = field(q);
                if (!s || valid(q, *s)) return {};
                *s = fallback(q);
                return fmt::format("is no value of its own; now {}", *s);
            }};
}

unit_hero* hero(Qwerty& q, int slot) { return q.userHeroes[static_cast<size_t>(slot)].get(); }

const std::string_view heroNames[Qwerty::storedHeroSlots] = {strings::heroNameWall, strings::heroNameTed,
                                                              strings::heroNameClaire, strings::heroNameSmith,
                                                              strings::heroNameLeon};

// The costume list and the looks of its slots for the hero in a slot, or none (the Wall and
// Smith wear no costumes).
struct Wardrobe {
    const std::array<int, Qwerty::costumeSlots>* owned;
    const std::array<std::string_view, 5>* looks;
};
Wardrobe wardrobeOf(const Qwerty& q, int slot) {
    if (slot == 1) return {&q.userCostume_ted, &strings::costumeLooksTed};
    if (slot == 2) return {&q.userCostume_claire, &strings::costumeLooksClaire};
    if (slot == 4) return {&q.userCostume_leon, &strings::costumeLooksLeon};
    return {nullptr, nullptr};
}

// A look the hero in that slot can have: its own; for the Wall the look of a wall weapon;
// for Ted, Claire and Leon the look of a costume they own.
bool validLook(const Qwerty& q, int slot, const std::string& look) {
    if (look == heroNames[slot]) return true;
    if (slot == 0) {
        for (std::string_view w : strings::wallImageByWeapon)
            if (!w.empty() && look == w) return true;
        return false;
    }
    Wardrobe w = wardrobeOf(q, slot);
    if (!w.owned) return false;
    for (size_t n = 0; n < w.looks->size(); ++n)
        if (look == (*w.looks)[n] && (*w.owned)[n] == 1) return true;
    return false;
}

// What each entry of the event list can hold.
Range eventRange(int e) {
    using Q = Qwerty;
    switch (e) {
        case Q::event_cardLocked: case Q::event_guardianLocked: case Q::event_craftingLocked:
        case Q::event_costumeLocked: case Q::event_tutorial_firstGame: case Q::event_tutorial_levelup:
        case Q::event_tutorial_guardian: case Q::event_tutorial_crafting: case Q::event_tutorial_cards:
        case Q::event_challengeLocked: case Q::event_tutorial_challenge: case Q::event_tutorial_costume:
        case Q::event_tutorial_gameOver: case Q::event_tutorial_gameOver_2: case Q::event_tutorial_quest_finished:
            return flagRange;
        // Nothing in the game grants the premium item.
        case Q::event_premium_item_double_attack: return nothing;
        // Seconds left; the store's clock runs it on below 0.
        case Q::event_watch_ads_cooldown: return {INT_MIN, Q::adCooldownSeconds};
        case Q::event_achievement_highest_stage: case Q::event_achievement_enemies_killed:
        case Q::event_achievement_level_up_count: case Q::event_achievement_bosses_killed:
        case Q::event_achievement_cards_used_count: case Q::event_achievement_rebirth_count:
        case Q::event_achievement_challenge_finished_count: case Q::event_achievement_quest_finished_count:
            return anyCount;
        default: break;
    }
    // Claimed tiers: up to every tier of the row.
    for (const auto& row : achievements::rows())
        if (row.claimedEvent == e) return {0, static_cast<long long>(row.targets.size())};
    return nothing;  // no event of the game
}

// The quest list: three quests of five entries from 0, 10 and 20, nothing elsewhere.
Range questRange(int i) {
    if (i >= 30) return nothing;
    switch (i % 10) {
        case 0: return {engine::quest_none, engine::quest_finish_quests, engine::quest_none};
        case 1: return {0, Qwerty::maxQuestTarget};
        case 2: return {engine::reward_none, engine::reward_gem_card, engine::reward_none};
        case 3: return {0, Qwerty::maxQuestRewardAmount};
        case 4: return anyCount;
        default: return nothing;
    }
}

double newGameEnemyHp() { return big_int_tamsu::fromText(strings::newGameEnemyHp).storedInt; }

std::vector<StoreKey> buildKeys() {
    namespace k = strings;
    using Q = Qwerty;
    std::vector<StoreKey> keys;
    // In the order the checks must run: a list of kinds before the levels and counts beside
    // it, the weapons before the heroes' weapon slots, the costumes before the heroes' looks.
    keys.push_back({std::string(k::keySavedFlag), Kind::Flag, nullptr});
    keys.push_back(integer(std::string(k::keyStage), [](Q& q) { return &q.userStage; },
                           [](const Q&) { return Range{0, INT_MAX}; }));
    for (auto [key, member] : {std::pair{k::keyGold, &Q::userGold}, std::pair{k::keyDiamond, &Q::userDiamond},
                               std::pair{k::keyToken, &Q::userToken}})
        keys.push_back(amount(std::string(key), [m = member](Q& q) { return &(q.*m); }, [](const Q&) { return 0.0; }));
    keys.push_back(arrayList(std::string(k::keyEvents), &Q::userEvent, [](const Q&, int i) { return eventRange(i); }));
    for (auto key : {k::keyAutoAdvance, k::keyMusic, k::keySound, k::keyParticle, k::keyDamageNumber})
        keys.push_back(flag(std::string(key)));
    keys.push_back(text(
        std::string(k::keyLastTab), [](Q& q) { return &q.last_activeToggle; },
        [](const Q&, const std::string& s) {
            for (auto tab : {k::tabUnit, k::tabCard, k::tabGuardian, k::tabQuest, k::tabStore,
                             k::tabNone})
                if (s == tab) return true;
            return false;
        },
        [](const Q&) { return std::string(k::tabUnit); }));
    keys.push_back(arrayList(std::string(k::keyWeapons), &Q::userWeapons, [](const Q&, int) {
        return Range{unit_hero::weapon_0_none, unit_hero::weaponCount - 1, unit_hero::weapon_0_none};
    }));
    // Costumes before the heroes' looks: slot 0 is every hero's own, always owned; another
    // is owned only when it holds 1, as a flag (no costume from a damaged entry).
    for (auto [key, member] : {std::pair{k::keyCostumeTed, &Q::userCostume_ted},
                               std::pair{k::keyCostumeClaire, &Q::userCostume_claire},
                               std::pair{k::keyCostumeLeon, &Q::userCostume_leon}})
        keys.push_back(arrayList(std::string(key), member,
                                 [](const Q&, int i) { return i == 0 ? Range{1, 1} : Range{0, 1, 0}; }));
    for (int slot = 0; slot < Q::storedHeroSlots; ++slot) {
        keys.push_back(integer(k::numberedKey(k::prefixHeroLevel, slot),
                               [slot](Q& q) { return hero(q, slot) ? &hero(q, slot)->level : nullptr; },
                               [](const Q&) { return Range{1, INT_MAX}; }));
        keys.push_back(text(
            k::numberedKey(k::prefixHeroImages, slot),
            [slot](Q& q) { return hero(q, slot) ? &hero(q, slot)->images : nullptr; },
            [slot](const Q& q, const std::string& s) { return validLook(q, slot, s); },
            [slot](const Q&) { return std::string(heroNames[slot]); }));
        keys.push_back(flag(k::numberedKey(k::prefixHeroUnlocked, slot)));
        keys.push_back(amount(
            k::numberedKey(k::prefixHeroLevelUpCost, slot),
            [slot](Q& q) { return hero(q, slot) ? &hero(q, slot)->levelup_cost : nullptr; },
            [](const Q&) { return 1.0; },
            // A cost below 1 would make level-ups free: the cost of levelling up there.
            [slot](const Q& q) {
                unit_hero* h = q.userHeroes[static_cast<size_t>(slot)].get();
                return unit_hero::levelUpCostAt(h ? h->level : 1).storedInt;
            }));
        // No weapon (-1) or a slot of the weapon list that holds one.
        keys.push_back(integer(
            k::numberedKey(k::prefixHeroWeaponIndex, slot),
            [slot](Q& q) { return hero(q, slot) ? &hero(q, slot)->heroWeaponIndex : nullptr; },
            [slot](const Q& q) {
                const unit_hero* h = q.userHeroes[static_cast<size_t>(slot)].get();
                int i = h ? h->heroWeaponIndex : -1;
                bool holds = i >= 0 && i < Q::weaponSlots && q.userWeapons[static_cast<size_t>(i)] != unit_hero::weapon_0_none;
                return holds ? Range{i, i} : Range{-1, -1};
            }));
    }
    // Only a new game sets the base (10); a base the step can use is kept, any other is 10.
    keys.push_back(integer(std::string(k::keyBaseEnemyHp), [](Q& q) { return &q.baseEnemyHP; },
                           [](const Q&) { return Range{1, Q::maxBaseEnemyHp, 10}; }));
    // The stage's enemy hit points start at the new game's and only grow from there.
    keys.push_back(amount(std::string(k::keyEnemyHp), [](Q& q) { return &q.userEnemyHP; },
                          [](const Q&) { return newGameEnemyHp(); }));
    keys.push_back(arrayList(std::string(k::keyGuardianList), &Q::userGuardianList, [](const Q&, int) {
        return Range{Q::guardian_none, Q::guardianKindCount - 1, Q::guardian_none};
    }));
    keys.push_back(arrayList(std::string(k::keyGuardianLevel), &Q::userGuardianLevel, [](const Q& q, int i) {
        Q::Guardians kind = q.userGuardianList[static_cast<size_t>(i)];
        return kind == Q::guardian_none ? nothing : Range{1, Q::getGuardianMaxLevel(kind)};
    }));
    keys.push_back(amount(std::string(k::keySummonCost), [](Q& q) { return &q.guardianSummonCost; },
                          [](const Q&) { return 1.0; }));
    for (int slot = 0; slot < Q::cardSlots; ++slot) {
        keys.push_back(integer(
            k::numberedKey(k::prefixCardKind, slot), [slot](Q& q) { return reinterpret_cast<int*>(&q.userCardList[slot]); },
            [](const Q&) { return Range{Q::cards_none, Q::cardKindCount - 1, Q::cards_none}; }));
        keys.push_back(integer(k::numberedKey(k::prefixCardCount, slot), [slot](Q& q) { return &q.userCardNumber[slot]; },
                               [slot](const Q& q) {
                                   return q.userCardList[static_cast<size_t>(slot)] == Q::cards_none ? nothing
                                                                                                     : Range{1, INT_MAX};
                               }));
    }
    keys.push_back(arrayList(std::string(k::keyInventoryList), &Q::userInventoryList,
                             [](const Q&, int) { return Range{-1, Q::itemKindCount - 1, -1}; }));
    keys.push_back(arrayList(std::string(k::keyInventoryNumber), &Q::userInventoryNumber, [](const Q& q, int i) {
        return q.userInventoryList[static_cast<size_t>(i)] == -1 ? nothing : anyCount;
    }));
    keys.push_back(arrayList(std::string(k::keyQuests), &Q::userQuest, [](const Q&, int i) { return questRange(i); }));
    // Rewards on their way when the game stopped: amounts and counts, none below 0; no card
    // of kind 0.
    for (auto [key, member] : {std::pair{k::keyPendingGold, &Q::Pending::gold},
                               std::pair{k::keyPendingDiamond, &Q::Pending::diamond},
                               std::pair{k::keyPendingToken, &Q::Pending::token}})
        keys.push_back(amount(std::string(key), [m = member](Q& q) { return &(q.pendingAtLoad.*m); },
                              [](const Q&) { return 0.0; }));
    keys.push_back(list(
        std::string(k::keyPendingCards), Q::cardKindCount, [](const Q& q, int i) { return q.pendingAtLoad.cards[i]; },
        [](Q& q, int i, int v) { q.pendingAtLoad.cards[i] = v; },
        [](const Q&, int i) { return i == Q::cards_none ? nothing : anyCount; }));
    keys.push_back(list(
        std::string(k::keyPendingItems), Q::itemKindCount, [](const Q& q, int i) { return q.pendingAtLoad.items[i]; },
        [](Q& q, int i, int v) { q.pendingAtLoad.items[i] = v; }, [](const Q&, int) { return anyCount; }));
    return keys;
}

}  // namespace

bool Qwerty::isWrittenAmount(std::string_view text) {
    // What the writer makes: an optional minus, digits with an optional fraction, an optional
    // exponent, and nothing else.
    size_t i = 0, n = text.size();
    auto digits = [&] {
        size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        return i > start;
    };
    if (i < n && text[i] == '-') ++i;
    bool whole = digits();
    bool fraction = false;
    if (i < n && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (!whole && !fraction) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

const std::vector<Qwerty::StoreKey>& Qwerty::storeKeyTable() {
    static const std::vector<StoreKey> table = buildKeys();
    return table;
}

const std::vector<std::string>& Qwerty::storeKeys() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& k : storeKeyTable()) out.push_back(k.key);
        return out;
    }();
    return names;
}
