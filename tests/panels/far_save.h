// A save far into the game: stage 530, every feature open, the weapon list full, every
// guardian kind, every card kind, every costume, plenty of materials and currencies.
#pragma once
#include <functional>
#include <string>

#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"

namespace far_save {

inline void fill(Qwerty& q, int stage = 530) {
    q.userStage = stage;
    q.userGold = big_int_tamsu(4.5e15);
    q.userDiamond = big_int_tamsu(12345);
    q.userToken = big_int_tamsu(98765);
    for (auto e : {Qwerty::event_cardLocked, Qwerty::event_guardianLocked, Qwerty::event_craftingLocked,
                   Qwerty::event_costumeLocked, Qwerty::event_challengeLocked})
        q.userEvent[e] = 1;
    // The last slots stay free, so crafting still has room.
    for (int i = 0; i < Qwerty::weaponSlots - 9; ++i)
        q.userWeapons[static_cast<size_t>(i)] = static_cast<unit_hero::Weapons>(1 + i % (unit_hero::weaponCount - 1));
    // Every kind but ten that a summon can still offer (21 to 30).
    for (int k = 1, slot = 0; k < Qwerty::guardianKindCount; ++k) {
        if (k >= 21 && k <= 30) continue;
        q.userGuardianList[static_cast<size_t>(slot)] = static_cast<Qwerty::Guardians>(k);
        q.userGuardianLevel[static_cast<size_t>(slot++)] = 1 + (k * 7) % Qwerty::getGuardianMaxLevel(static_cast<Qwerty::Guardians>(k));
    }
    q.userGuardianLevel[0] = Qwerty::getGuardianMaxLevel(Qwerty::guardian_Bhaal);
    q.guardianSummonCost = big_int_tamsu(24000);
    for (int k = 1; k < Qwerty::cardKindCount; ++k) {
        q.userCardList[static_cast<size_t>(k - 1)] = static_cast<Qwerty::Cards>(k);
        q.userCardNumber[static_cast<size_t>(k - 1)] = 1 + k % 7;
    }
    for (int i = 0; i < 5; ++i) q.userCostume_ted[static_cast<size_t>(i)] = q.userCostume_claire[static_cast<size_t>(i)] =
                                     q.userCostume_leon[static_cast<size_t>(i)] = 1;
    for (int m = 0; m < Qwerty::itemKindCount; ++m) {
        q.userInventoryList[static_cast<size_t>(m)] = m;
        q.userInventoryNumber[static_cast<size_t>(m)] = 40 + 23 * m;
    }
    // Heroes: all unlocked, each holding a weapon of its own.
    const int weaponSlotOf[5] = {52, 47, 42, 44, 45};  // Wall: terra wall (53); shooters: tier 7 and 6 weapons
    for (int i = 0; i < Qwerty::storedHeroSlots; ++i) {
        unit_hero* h = q.userHeroes[static_cast<size_t>(i)].get();
        if (!h) continue;
        h->isUnlocked = true;
        h->level = 180 + 11 * i;
        h->levelup_cost = big_int_tamsu(3.3e9 * (i + 1));
        h->heroWeaponIndex = weaponSlotOf[i];
        h->equipWeapon(h->heroWeaponIndex);
    }
}

// Writes such a save into the store folder, as the game would have left it; `edit`, when
// given, changes the filled state before it is written.
inline void writeTo(const std::string& dir, int stage = 530, const std::function<void(Qwerty&)>& edit = {}) {
    rt::Scene scene;
    scene.makeCurrent();
    rt::Prefs::instance().open(dir);
    Qwerty::discardCurrentForTests();
    Qwerty* q = Qwerty::getCurrent();
    fill(*q, stage);
    if (edit) edit(*q);
    q->saveAll();
    Qwerty::discardCurrentForTests();
    rt::Prefs::instance().close();
}

}  // namespace far_save
