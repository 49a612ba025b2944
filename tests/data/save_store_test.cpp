// The save state in the store: a new game's keys, the round trip of every category, and
// loads of damaged or missing data.
#include <sys/wait.h>
#include <unistd.h>

#include <locale>

#include "data/save_fixture.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

// Builds the text of a list whose first entry differs from the others: "1", "0" and 3 give
// "1,0,0". The first entry is written even when n is below 1.
std::string repeat(const std::string& first, const std::string& rest, int n) {
    std::string s = first;
    for (int i = 1; i < n; ++i) s += "," + rest;
    return s;
}
// A list of n equal entries, so 0 and 3 give "0,0,0".
std::string list(int value, int n) { return repeat(std::to_string(value), std::to_string(value), n); }

// Passed as the fallback when reading a key. It differs from every value expected in these tests,
// so a missing key can't pass for a stored 0.
constexpr int kNoInt = -123456;
const std::string kNoText = "<missing>";

using K = std::string;

// Checks the store's contents key by key after a new game, including the exact length of every
// list. A change to a default or to an array size has to be made here as well.
TEST_F(SaveStateTest, NewGameWritesEveryKey) {
    Qwerty* q = Qwerty::getCurrent();
    ASSERT_NE(q, nullptr);

    const std::pair<K, int> ints[] = {
        {K(strings::keySavedFlag), 1},  {K(strings::keyStage), 0},      {K(strings::keyAutoAdvance), 0},
        {K(strings::keyMusic), 1},      {K(strings::keySound), 1},      {K(strings::keyParticle), 1},
        {K(strings::keyDamageNumber), 1}, {K(strings::keyBaseEnemyHp), 10},
    };
    for (const auto& [key, value] : ints) EXPECT_EQ(prefs().getInt(key, kNoInt), value) << key;

    // Amounts are stored as text because they can outgrow an int. Empty slots are 0 in the weapon
    // and guardian lists but -1 in the inventory list, and each costume list starts with its first
    // costume owned.
    const std::pair<K, std::string> texts[] = {
        {K(strings::keyGold), "0"},
        {K(strings::keyDiamond), "0"},
        {K(strings::keyToken), "0"},
        {K(strings::keyEnemyHp), "10"},
        {K(strings::keySummonCost), "1"},
        {K(strings::keyLastTab), std::string(strings::tabUnit)},
        {K(strings::keyEvents), list(0, 999)},
        {K(strings::keyWeapons), list(0, 999)},
        {K(strings::keyGuardianList), list(0, 99)},
        {K(strings::keyGuardianLevel), list(0, 99)},
        {K(strings::keyInventoryList), list(-1, 999)},
        {K(strings::keyInventoryNumber), list(0, 999)},
        {K(strings::keyCostumeTed), repeat("1", "0", 99)},
        {K(strings::keyCostumeClaire), repeat("1", "0", 99)},
        {K(strings::keyCostumeLeon), repeat("1", "0", 99)},
        {K(strings::keyQuests), list(0, 99)},
        // Nothing on its way to a counter in a new game.
        {K(strings::keyPendingGold), "0"},
        {K(strings::keyPendingDiamond), "0"},
        {K(strings::keyPendingToken), "0"},
        {K(strings::keyPendingCards), list(0, 21)},
        {K(strings::keyPendingItems), list(0, 14)},
    };
    for (const auto& [key, value] : texts) EXPECT_EQ(prefs().getString(key, kNoText), value) << key;

    struct Hero { std::string_view name; int unlocked; };
    // The order is that of the hero slots: Wall is 0, Ted 1, Claire 2, Smith 3 and Leon 4. Other
    // tests rely on these positions when they index userHeroes.
    const Hero heroes[] = {{strings::heroNameWall, 1}, {strings::heroNameTed, 1}, {strings::heroNameClaire, 0},
                           {strings::heroNameSmith, 0}, {strings::heroNameLeon, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixHeroLevel, i), kNoInt), 1) << i;
        // A hero's look starts as the hero's own name, so the same table serves for both.
        EXPECT_EQ(prefs().getString(strings::numberedKey(strings::prefixHeroImages, i), kNoText), heroes[i].name);
        EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixHeroUnlocked, i), kNoInt), heroes[i].unlocked);
        EXPECT_EQ(prefs().getString(strings::numberedKey(strings::prefixHeroLevelUpCost, i), kNoText),
                  strings::startingLevelUpCost);
        EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixHeroWeaponIndex, i), kNoInt), -1) << i;
        ASSERT_TRUE(q->userHeroes[i]) << i;
        EXPECT_EQ(q->userHeroes[i]->nama, heroes[i].name);
    }
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixCardKind, i), kNoInt), 0) << i;
        EXPECT_EQ(prefs().getInt(strings::numberedKey(strings::prefixCardCount, i), kNoInt), 0) << i;
    }
    // Slots are numbered from 0, so 99 cards end at 98 and five heroes at 4. The next number must
    // not have been written.
    EXPECT_FALSE(prefs().hasKey(strings::numberedKey(strings::prefixCardKind, 99)));
    EXPECT_FALSE(prefs().hasKey(strings::numberedKey(strings::prefixHeroLevel, 5)));
    // The list of the save state's keys (what digests and checks of the store read) names
    // every key a new game writes, each once.
    const auto& keys = Qwerty::storeKeys();
    // The 29 single keys are the 8 integers and 21 texts above. Five heroes with five keys each
    // add 25 and 99 cards with two keys each add 198, which makes 252.
    EXPECT_EQ(keys.size(), 29u + 5 * 5 + 2 * 99);
    for (const auto& key : keys) EXPECT_TRUE(prefs().hasKey(key)) << key;
    // A set drops duplicates, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

TEST_F(SaveStateTest, GetCurrentBuildsOnceAndCountersStartAtZero) {
    Qwerty* a = Qwerty::getCurrent();
    // These three values are changed in memory to see that they belong to one run: a second
    // getCurrent returns the same object, while a restart begins with them at zero.
    a->cardDropChancePlus = 7;
    a->richieSpawnChancePlus = 2.5f;
    a->lastInventorySaveFrame = 40;
    EXPECT_EQ(Qwerty::getCurrent(), a);
    // The hero array has more slots than heroes. Slot 5 is empty, so code that walks the array has
    // to expect null entries.
    EXPECT_TRUE(a->userHeroes[0].get() && !a->userHeroes[5]);

    Qwerty* b = restart();  // a saved game this time
    EXPECT_EQ(b->cardDropChancePlus, 0);
    EXPECT_EQ(b->richieSpawnChancePlus, 0);
    EXPECT_EQ(b->lastInventorySaveFrame, 0);
}

TEST_F(SaveStateTest, SavedFlagOtherThanOneStartsANewGame) {
    // Any flag other than 1 means there is no finished save. The stage of 77 beside it must
    // therefore be ignored and overwritten by the new game's 0.
    prefs().setInt(strings::keySavedFlag, 2);
    prefs().setInt(strings::keyStage, 77);
    Qwerty* q = Qwerty::getCurrent();
    EXPECT_EQ(q->userStage, 0);
    EXPECT_EQ(prefs().getInt(strings::keyStage), 0);
    EXPECT_EQ(prefs().getInt(strings::keySavedFlag), 1);
}

// Sets values that differ from the defaults in every category, with the first and last slots of
// several arrays among them, so that a list cut short or shifted by one shows up after the reload.
TEST_F(SaveStateTest, EveryCategoryRoundTrips) {
    Qwerty* q = Qwerty::getCurrent();
    q->userStage = 345;
    // The digits use the full precision of a double, so an amount written with too few of them
    // would fail the exact comparison below.
    q->userGold.storedInt = 1.2345678901234567e40;
    q->userDiamond.storedInt = 987654321;
    q->userToken.storedInt = 3;
    // These two slots are the ones Ted and Leon point to further down. A weapon index that names
    // an empty slot is reset to -1 on loading, so both must hold a weapon.
    q->userWeapons[0] = unit_hero::weapon_1_oldPistol;
    q->userWeapons[998] = unit_hero::weapon_7_terraWall;
    q->opt_bgm = false;
    q->opt_sfx = false;
    q->opt_autoAdvance = true;
    q->opt_particle = false;
    q->opt_damageNumber = false;
    q->last_activeToggle = std::string(strings::tabStore);
    q->baseEnemyHP = 12;
    q->userEnemyHP.storedInt = 4.5e21;
    q->userGuardianList[3] = Qwerty::guardian_Cupid;
    q->userGuardianLevel[3] = 9;
    q->userGuardianList[98] = Qwerty::guardian_Juggernaut;
    q->userGuardianLevel[98] = 20;
    q->guardianSummonCost.storedInt = 36;
    q->userCardList[5] = Qwerty::cards_fly;
    q->userCardNumber[5] = 4;
    q->userCardList[98] = Qwerty::cards_inspire;
    q->userCardNumber[98] = 1;
    q->userEvent[Qwerty::event_cardLocked] = 1;
    q->userEvent[Qwerty::event_achievement_enemies_killed] = 123456;
    q->userEvent[Qwerty::event_achievement_progress_quest_finished_count] = 4;
    q->userInventoryList[0] = Qwerty::items_terraStar;
    q->userInventoryNumber[0] = 123;
    q->userCostume_ted[3] = 1;  // the costume Ted wears below
    q->userCostume_ted[4] = 1;
    q->userCostume_claire[2] = 1;
    q->userCostume_leon[98] = 1;
    q->userQuest[0] = 2;
    q->userQuest[14] = 17;
    unit_hero* ted = q->userHeroes[1].get();
    ted->level = 61;
    ted->images = std::string(strings::costumeT3);
    ted->levelup_cost.storedInt = 7.5e12;
    ted->heroWeaponIndex = 0;
    unit_hero* leon = q->userHeroes[4].get();
    leon->isUnlocked = true;
    leon->heroWeaponIndex = 998;
    q->saveAll();
    // The restart discards the current save state, so the arrays are compared with this copy. The
    // old pointer is cleared afterwards to keep it from being used.
    const Qwerty saved = *q;

    Qwerty* r = restart();
    q = nullptr;
    EXPECT_EQ(r->userStage, 345);
    EXPECT_EQ(r->userGuardianList, saved.userGuardianList);
    EXPECT_EQ(r->userCardList, saved.userCardList);
    EXPECT_EQ(r->userCardNumber, saved.userCardNumber);
    EXPECT_EQ(r->userWeapons, saved.userWeapons);
    EXPECT_EQ(r->userGold.storedInt, 1.2345678901234567e40);
    EXPECT_EQ(r->userDiamond.storedInt, 987654321);
    EXPECT_EQ(r->userToken.storedInt, 3);
    EXPECT_EQ(r->userWeapons[0], unit_hero::weapon_1_oldPistol);
    EXPECT_EQ(r->userWeapons[998], unit_hero::weapon_7_terraWall);
    EXPECT_FALSE(r->opt_bgm || r->opt_sfx || r->opt_particle || r->opt_damageNumber);
    EXPECT_TRUE(r->opt_autoAdvance);
    EXPECT_EQ(r->last_activeToggle, strings::tabStore);
    EXPECT_EQ(r->baseEnemyHP, 12);
    EXPECT_EQ(r->userEnemyHP.storedInt, 4.5e21);
    EXPECT_EQ(r->userGuardianList[3], Qwerty::guardian_Cupid);
    EXPECT_EQ(r->userGuardianLevel[3], 9);
    EXPECT_EQ(r->userGuardianList[98], Qwerty::guardian_Juggernaut);
    EXPECT_EQ(r->userGuardianLevel[98], 20);
    EXPECT_EQ(r->guardianSummonCost.storedInt, 36);
    EXPECT_EQ(r->userCardList[5], Qwerty::cards_fly);
    EXPECT_EQ(r->userCardNumber[5], 4);
    EXPECT_EQ(r->userCardList[98], Qwerty::cards_inspire);
    EXPECT_EQ(r->userEvent, saved.userEvent);
    EXPECT_EQ(r->userInventoryList, saved.userInventoryList);
    EXPECT_EQ(r->userInventoryNumber, saved.userInventoryNumber);
    EXPECT_EQ(r->userCostume_ted, saved.userCostume_ted);
    EXPECT_EQ(r->userCostume_claire, saved.userCostume_claire);
    EXPECT_EQ(r->userCostume_leon, saved.userCostume_leon);
    EXPECT_EQ(r->userQuest, saved.userQuest);
    unit_hero* ted2 = r->userHeroes[1].get();
    EXPECT_EQ(ted2->level, 61);
    EXPECT_EQ(ted2->images, strings::costumeT3);
    EXPECT_TRUE(ted2->isUnlocked);
    EXPECT_EQ(ted2->levelup_cost.storedInt, 7.5e12);
    EXPECT_EQ(ted2->heroWeaponIndex, 0);
    EXPECT_TRUE(r->userHeroes[4]->isUnlocked);
    EXPECT_EQ(r->userHeroes[4]->heroWeaponIndex, 998);
    // Claire was left locked, which shows that unlocking Leon didn't affect the other heroes.
    EXPECT_FALSE(r->userHeroes[2]->isUnlocked);
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

TEST_F(SaveStateTest, OptionFlagsReadTrueOnlyForOne) {
    // A first run writes a complete save, so the two flags changed next are the only odd values in
    // it. The particle option keeps its stored 1 and reads as true.
    Qwerty::getCurrent();
    prefs().setInt(strings::keyMusic, 2);
    prefs().setInt(strings::keySound, -1);
    Qwerty* q = restart();
    EXPECT_FALSE(q->opt_bgm);
    EXPECT_FALSE(q->opt_sfx);
    EXPECT_TRUE(q->opt_particle);
}

// Damaged stored lists: the arrays keep their sizes, the entries that read are kept from
// the front, the rest keep their defaults, one error line per list.
TEST_F(SaveStateTest, DamagedListsKeepTheValidPrefix) {
    struct Case {
        std::string text;
        std::vector<int> front;  // expected first entries of the guardian kind list
        bool logs;
    };
    // Reading stops at the first part that fails: "5,x,7" keeps the 5 and leaves the rest at 0,
    // although the 7 would be readable. The number 4294967297 is 2 to the power of 32 plus 1 and
    // would turn into 1 if it were cut to 32 bits. A list that is too long fills the array and is
    // still reported.
    const Case cases[] = {
        {"", {0, 0}, true},
        {"5,6", {5, 6, 0}, true},                                   // shorter
        {"5,x,7", {5, 0, 0}, true},                                 // unparseable part
        {"5,,7", {5, 0, 0}, true},                                  // empty part
        {"5,4294967297,7", {5, 0, 0}, true},                        // outside 32 bits
        {" 5 , +6 ,7", {5, 6, 7}, true},                            // blanks and signs are fine
        {list(3, 99), {3, 3, 3}, false},
        {list(3, 150), {3, 3, 3}, true},                            // longer than the array
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Qwerty::getCurrent();
        prefs().setString(strings::keyGuardianList, c.text);
        // Levels that go with the kinds the list reads as (a held guardian at level 1, a free
        // slot at 0), so the only damage is the list's.
        std::string levels;
        // For "5,6" the expected front is 5, 6, 0, which gives the levels "1,1,0" followed by
        // zeros. The lists of threes fill every slot, so there every level is 1.
        for (size_t i = 0; i < 99; ++i) {
            int kind = i < c.front.size() ? c.front[i] : (c.front.back() == 3 ? 3 : 0);
            levels += (i ? "," : "") + std::string(kind ? "1" : "0");
        }
        prefs().setString(strings::keyGuardianLevel, levels);
        // Cleared after the damage is written, so that anything logged while setting up the case
        // isn't counted.
        rt::Log::clear();
        Qwerty* q = restart();
        EXPECT_EQ(q->userGuardianList.size(), 99u);
        for (size_t i = 0; i < c.front.size(); ++i) EXPECT_EQ(q->userGuardianList[i], c.front[i]) << i;
        // The last slot shows what became of the tail: 3 when the text covered the whole array,
        // otherwise the default 0.
        EXPECT_EQ(q->userGuardianList[98], c.front.back() == 3 ? 3 : 0);
        // The damaged list's line, then the copy of the store kept before it is written again.
        EXPECT_EQ(rt::Log::errorCount(), c.logs ? 2u : 0u);
        EXPECT_EQ(rt::Log::contains("copied aside"), c.logs);
        Qwerty::discardCurrentForTests();
        // The next case starts by loading this same store, so it gets a full-length list again.
        prefs().setString(strings::keyGuardianList, list(0, 99));
    }
}

TEST_F(SaveStateTest, SavedFlagWithMissingCategoriesLoadsDefaults) {
    // No save state is built first, so the store holds these three values and nothing else. The
    // flag of 1 makes the load treat it as a saved game, and each other category has to cope with
    // missing keys.
    prefs().setInt(strings::keySavedFlag, 1);
    prefs().setInt(strings::keyStage, 12);
    prefs().setString(strings::keyCostumeTed, "1,0,1");
    Qwerty* q = Qwerty::getCurrent();
    EXPECT_EQ(q->userStage, 12);
    EXPECT_EQ(q->userGold.storedInt, 0);
    EXPECT_EQ(q->baseEnemyHP, 10);
    EXPECT_EQ(q->userEnemyHP.storedInt, 10);  // a missing value would be 0: a new game's
    EXPECT_EQ(q->last_activeToggle, strings::tabUnit);
    EXPECT_EQ(q->userInventoryList[0], -1);
    EXPECT_EQ(q->userInventoryList[998], -1);
    EXPECT_EQ(q->userWeapons[0], unit_hero::weapon_0_none);
    EXPECT_EQ(q->userCostume_ted[0], 1);
    // The stored text has three entries, "1,0,1", and the third of them is still taken over
    // although the list is far shorter than the array.
    EXPECT_EQ(q->userCostume_ted[2], 1);
    EXPECT_EQ(q->userCostume_claire[0], 1);  // empty costume lists keep slot 0 owned
    for (int i = 0; i < 5; ++i) {
        unit_hero* h = q->userHeroes[i].get();
        EXPECT_EQ(h->level, 1);
        EXPECT_EQ(h->images, h->nama);  // a missing look would be none: the hero's own
        // Here even the heroes that a new game unlocks are locked, because a missing flag reads as
        // not unlocked.
        EXPECT_FALSE(h->isUnlocked);
        EXPECT_EQ(h->levelup_cost.storedInt, 10);  // a missing cost would be 0: recomputed
        EXPECT_EQ(h->heroWeaponIndex, -1);
    }
    // Missing lists are told once each; the costume and quest lists may be absent.
    for (auto key : {strings::keyWeapons, strings::keyGuardianList, strings::keyGuardianLevel, strings::keyEvents,
                     strings::keyInventoryList, strings::keyInventoryNumber})
        EXPECT_TRUE(rt::Log::contains(std::string(key))) << key;
    EXPECT_FALSE(rt::Log::contains(std::string(strings::keyQuests)));
}

TEST_F(SaveStateTest, OutOfRangeValuesAreReadSafely) {
    Qwerty* q = Qwerty::getCurrent();
    q->userWeapons[0] = unit_hero::weapon_1_oldPistol;
    // Slot 0 gets a real weapon, which makes index 0 valid for the hero in slot 3. The other
    // weapon indexes set below must all fall back to -1.
    q->saveWeapons();
    auto heroKey = [](std::string_view prefix, int slot) { return strings::numberedKey(prefix, slot); };
    prefs().setInt(heroKey(strings::prefixHeroWeaponIndex, 0), 999);   // past the list
    prefs().setInt(heroKey(strings::prefixHeroWeaponIndex, 1), 5);     // an empty slot
    prefs().setInt(heroKey(strings::prefixHeroWeaponIndex, 2), -7);
    prefs().setInt(heroKey(strings::prefixHeroWeaponIndex, 3), 0);     // fine
    prefs().setInt(heroKey(strings::prefixHeroLevel, 0), 0);
    prefs().setInt(heroKey(strings::prefixHeroLevel, 1), -3);
    // The kinds 21 and -1 lie beyond either end of the valid range. A count can't stand without
    // its card, so the 9 beside the bad kind goes back to 0 too, while slot 6 keeps its valid card
    // and count.
    prefs().setInt(strings::numberedKey(strings::prefixCardKind, 4), 21);
    prefs().setInt(strings::numberedKey(strings::prefixCardCount, 4), 9);
    prefs().setInt(strings::numberedKey(strings::prefixCardKind, 5), -1);
    prefs().setInt(strings::numberedKey(strings::prefixCardKind, 6), Qwerty::cards_fly);
    prefs().setInt(strings::numberedKey(strings::prefixCardCount, 6), 2);
    prefs().setInt(strings::keyBaseEnemyHp, -5);
    prefs().setString(strings::keyGold, "12,5");  // not a number of ours
    rt::Log::clear();

    Qwerty* r = restart();
    EXPECT_EQ(r->userHeroes[0]->heroWeaponIndex, -1);
    EXPECT_EQ(r->userHeroes[1]->heroWeaponIndex, -1);
    EXPECT_EQ(r->userHeroes[2]->heroWeaponIndex, -1);
    EXPECT_EQ(r->userHeroes[3]->heroWeaponIndex, 0);
    EXPECT_EQ(r->userHeroes[0]->level, 1);
    EXPECT_EQ(r->userHeroes[1]->level, 1);
    EXPECT_EQ(r->userCardList[4], Qwerty::cards_none);
    EXPECT_EQ(r->userCardNumber[4], 0);
    EXPECT_EQ(r->userCardList[5], Qwerty::cards_none);
    EXPECT_EQ(r->userCardList[6], Qwerty::cards_fly);
    EXPECT_EQ(r->userCardNumber[6], 2);
    EXPECT_EQ(r->baseEnemyHP, 10);
    EXPECT_EQ(r->userGold.storedInt, 0);
    // Three weapon indexes, two levels, two card kinds, one card count, the base hit points and
    // the gold make ten. The line about the copy is the eleventh.
    EXPECT_EQ(rt::Log::errorCount(), 11u);  // ten values (the count beside a bad card kind too), and the copy
    EXPECT_TRUE(rt::Log::contains("copied aside"));

    // The number fits in an int but is still refused, so the base hit points have an upper limit
    // as well as a lower one.
    prefs().setInt(strings::keyBaseEnemyHp, 2000000000);
    r = restart();
    EXPECT_EQ(r->baseEnemyHP, 10);
}

TEST_F(SaveStateTest, AmountTextsIgnoreTheDevicesConventions) {
    // A number format with a decimal comma and points between groups of three digits. Text written
    // by its rules would show 1234567 as 1.234.567, which couldn't be read back as the same
    // amount.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the new facet and deletes it, so there is no delete here. The
    // previous global locale is kept and put back at the end, because the setting affects the
    // whole process.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const double values[] = {0, 7, 1234567, 2.5e16, 1.2345678901234567e40, 1e300};
    for (double v : values) {
        Qwerty::writeBigNumber(strings::keyGold, big_int_tamsu(v));
        std::string text = prefs().getString(strings::keyGold);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        // Ending in a digit means the stored text is a plain number without an amount suffix, even
        // for 1e300.
        EXPECT_TRUE(text.back() >= '0' && text.back() <= '9') << text;
        EXPECT_EQ(Qwerty::readBigNumber(strings::keyGold).storedInt, v) << text;
    }
    std::locale::global(old);
}

TEST_F(SaveStateTest, AmountsBeyondNumbersStayReadable) {
    Qwerty* q = Qwerty::getCurrent();
    // Neither value can be kept as an ordinary number. Infinity comes back as the largest finite
    // double and a value that is not a number as 0, and the reload counts neither as damage.
    q->userEnemyHP.storedInt = std::numeric_limits<double>::infinity();
    q->userDiamond.storedInt = std::numeric_limits<double>::quiet_NaN();  // a corrupted value is written as 0
    q->saveEnemyHp();
    q->saveDiamond();
    EXPECT_EQ(rt::Prefs::instance().getString(strings::keyDiamond), "0");
    rt::Log::clear();
    Qwerty* r = restart();
    EXPECT_EQ(r->userEnemyHP.storedInt, std::numeric_limits<double>::max());
    EXPECT_EQ(r->userDiamond.storedInt, 0);
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

// Loading activates and equips the heroes only after every category is read, so a hero's
// hit points include the guardians.
TEST_F(SaveStateTest, HeroesComeOnTheFieldWithTheirGuardianBonuses) {
    Qwerty* q = Qwerty::getCurrent();
    q->userWeapons[0] = unit_hero::weapon_1_oldPistol;
    q->userGuardianList[0] = Qwerty::guardian_Cupid;
    q->userGuardianLevel[0] = 10;  // shooters +50 % hit points
    q->userHeroes[1]->heroWeaponIndex = 0;
    q->saveAll();

    Qwerty::discardCurrentForTests();
    // The controller is set before the restart so that it is already there when the load puts the
    // heroes on the field. The restart discards the save state a second time, although it is
    // already gone.
    controller();
    Qwerty* r = restart();
    unit_hero* ted = r->userHeroes[1].get();
    // The maximum stays at the base of 5, and the guardian's bonus shows in the current hit
    // points: 5 times 1.5 is 7.5, rounded down to 7.
    EXPECT_EQ(ted->maxHP.storedInt, 5);
    EXPECT_EQ(ted->currentHP.storedInt, 7);  // floor(5 x 1.5)
}

// The full save is one transaction of the store: a run that dies before the frame ends
// leaves no flagged store behind.
TEST_F(SaveStateTest, CrashDuringTheFirstSaveLeavesNoFlaggedStore) {
    // An open SQLite connection must not be carried across a fork, so the store is closed first
    // and the child opens its own.
    prefs().close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prefs().open(dir_);
        Qwerty::getCurrent();
        // _exit ends the child without running destructors or exit handlers, either of which could
        // otherwise still commit the open transaction.
        _exit(0);  // no frame commit, no flush
    }
    int status = 0;
    // Waiting for the child makes sure that its connection is gone before the parent opens the
    // store. A normal exit also shows that the child got as far as the end of its save.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(prefs().open(dir_));
    // Two keys of the same save are looked up, and both must be absent. A flag without its data
    // would make the next run load an incomplete save instead of starting a new game.
    EXPECT_FALSE(prefs().hasKey(strings::keySavedFlag));
    EXPECT_FALSE(prefs().hasKey(strings::keyQuests));
}

}  // namespace
