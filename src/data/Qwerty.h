#pragma once
// The player's progress: stage, currencies, heroes, weapons, guardians, cards, materials,
// costumes, quests, one-time events and counters, and the options. One instance for the
// whole run, built on first use by getCurrent(); it alone reads and writes the store.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/unit_hero.h"
#include "data/big_int_tamsu.h"
#include "runtime/core/Ref.h"

class Qwerty {
public:
    enum Guardians : int {
        guardian_none = 0,
        guardian_Bhaal = 1,
        guardian_Travelor = 2,
        guardian_Exploda = 3,
        guardian_Breaker = 4,
        guardian_BigBang = 5,
        guardian_Mamamoo = 6,
        guardian_AOA = 7,
        guardian_Twice = 8,
        guardian_Fortuna = 9,
        guardian_Henmez = 10,
        guardian_Plutus = 11,
        guardian_Tenjin = 12,
        guardian_Nergal = 13,
        guardian_Goldia = 14,
        guardian_Oracle = 15,
        guardian_Celsius = 16,
        guardian_Amaterasu = 17,
        guardian_Tsukuyomi = 18,
        guardian_Hadez = 19,
        guardian_Cupid = 20,
        guardian_Ares = 21,
        guardian_Atlas = 22,
        guardian_Artemis = 23,
        guardian_Richie = 24,
        guardian_Kleptomania = 25,
        guardian_Chrono = 26,
        guardian_Commander = 27,
        guardian_Fortitude = 28,
        guardian_Justice = 29,
        guardian_Prudence = 30,
        guardian_Virtue = 31,
        guardian_Freyja = 32,
        guardian_Valkyrie = 33,
        guardian_Temperance = 34,
        guardian_Juggernaut = 35,
    };
    static constexpr int guardianKindCount = 36;

    enum Cards : int {
        cards_none = 0,
        cards_inspire = 1,
        cards_midasTouch = 2,
        cards_freezingAura = 3,
        cards_invulnerable = 4,
        cards_eagleEye = 5,
        cards_bearClaw = 6,
        cards_batWing = 7,
        cards_gorillaHand = 8,
        cards_lionFace = 9,
        cards_phoenixFeather = 10,
        cards_teleporter = 11,
        cards_cheetahLeg = 12,
        cards_chargeForward = 13,
        cards_lottery = 14,
        cards_jackpot = 15,
        cards_candy = 16,
        cards_summonSkeleton = 17,
        cards_summonShield = 18,
        cards_gem = 19,
        cards_fly = 20,
    };
    static constexpr int cardKindCount = 21;

    enum Events : int {
        event_cardLocked = 0,
        event_guardianLocked = 1,
        event_craftingLocked = 2,
        event_costumeLocked = 3,
        event_tutorial_firstGame = 4,
        event_tutorial_levelup = 5,
        event_tutorial_guardian = 6,
        event_tutorial_crafting = 7,
        event_tutorial_cards = 8,
        event_challengeLocked = 9,
        event_tutorial_challenge = 10,
        event_tutorial_costume = 11,
        event_tutorial_gameOver = 12,
        event_tutorial_gameOver_2 = 13,
        event_premium_item_double_attack = 14,
        event_watch_ads_cooldown = 15,
        event_achievement_highest_stage = 16,
        event_achievement_enemies_killed = 17,
        event_achievement_level_up_count = 18,
        event_achievement_bosses_killed = 19,
        event_achievement_cards_used_count = 20,
        event_achievement_rebirth_count = 21,
        event_achievement_challenge_finished_count = 22,
        event_achievement_quest_finished_count = 23,
        event_tutorial_quest_finished = 24,
        event_achievement_progress_highest_stage = 25,
        event_achievement_progress_enemies_killed = 26,
        event_achievement_progress_level_up_count = 27,
        event_achievement_progress_bosses_killed = 28,
        event_achievement_progress_cards_used_count = 29,
        event_achievement_progress_rebirth_count = 30,
        event_achievement_progress_challenge_finished_count = 31,
        event_achievement_progress_quest_finished_count = 32,
    };

    enum Items : int {
        items_ironPiece = 0,
        items_screw = 1,
        items_pumpkin = 2,
        items_silverOre = 3,
        items_sengokuCoin = 4,
        items_goldScrew = 5,
        items_goldDust = 6,
        items_magicOrb = 7,
        items_dragonScale = 8,
        items_warriorSoul = 9,
        items_dogBone = 10,
        items_woodenBoard = 11,
        items_terraScrew = 12,
        items_terraStar = 13,
    };
    static constexpr int itemKindCount = 14;

    static constexpr int heroSlots = 90;
    static constexpr int weaponSlots = 999;
    static constexpr int guardianSlots = 99;
    static constexpr int cardSlots = 99;
    static constexpr int eventSlots = 999;
    static constexpr int inventorySlots = 999;
    static constexpr int costumeSlots = 99;
    static constexpr int questSlots = 99;
    static constexpr int storedHeroSlots = 5;  // the Wall, Ted, Claire, Smith, Leon
    static constexpr int inventorySaveInterval = 15;  // frames between throttled saves
    static constexpr int maxBaseEnemyHp = 1000000;     // a stored base above this is damaged
    static constexpr int adCooldownSeconds = 60;       // the store's video cooldown
    static constexpr int maxQuestTarget = 6400;        // the largest target a quest rolls
    static constexpr int maxQuestRewardAmount = 150;   // the largest reward amount a quest rolls

    // ---- the single instance ----------------------------------------------------------
    static std::string game_version;
    static Qwerty* currentQwerty;
    // The instance, built on the first call: the five heroes, then the saved game (when the
    // store's saved flag is 1) or a new game saved at once.
    static Qwerty* getCurrent();
    // A new scene object with a hero component set up by that name.
    static unit_hero* createHero(std::string_view heroName);
    // Tests only: forgets the instance (its hero objects stay in their scene).
    static void discardCurrentForTests();

    // ---- fields -------------------------------------------------------------------------
    int userStage = 0;
    big_int_tamsu userGold;
    big_int_tamsu userDiamond;
    big_int_tamsu userToken;
    std::array<rt::Ref<unit_hero>, heroSlots> userHeroes{};
    std::array<unit_hero::Weapons, weaponSlots> userWeapons{};
    bool opt_bgm = true;
    bool opt_sfx = true;
    bool opt_autoAdvance = false;
    bool opt_particle = true;
    bool opt_damageNumber = true;
    std::string last_activeToggle;
    int baseEnemyHP = 10;
    big_int_tamsu userEnemyHP;
    std::array<Guardians, guardianSlots> userGuardianList{};
    std::array<int, guardianSlots> userGuardianLevel{};
    big_int_tamsu guardianSummonCost;
    std::array<Cards, cardSlots> userCardList{};
    std::array<int, cardSlots> userCardNumber{};
    std::array<int, eventSlots> userEvent{};
    std::array<int, inventorySlots> userInventoryList{};
    std::array<int, inventorySlots> userInventoryNumber{};
    std::array<int, costumeSlots> userCostume_ted{};
    std::array<int, costumeSlots> userCostume_claire{};
    std::array<int, costumeSlots> userCostume_leon{};
    std::array<int, questSlots> userQuest{};
    int cardDropChancePlus = 0;         // not stored
    float richieSpawnChancePlus = 0;    // not stored
    int limit_stage_second_weapon = 81;
    int limit_stage_third_weapon = 151;
    int limit_stage_fourth_weapon = 221;
    int limit_stage_fifth_weapon = 301;
    int limit_stage_sixth_weapon = 391;
    int limit_stage_seventh_weapon = 521;
    int lastInventorySaveFrame = 0;     // not stored
    // A material pick-up that the store has not received yet (not stored).
    bool inventoryPending = false;

    // Rewards on their way: earned, not yet on their counters. The store holds their sum
    // beside the counters, written in the frame that earns them and in the frame each one
    // lands, so a kill at any frame neither loses them nor pays them twice.
    struct Pending {
        big_int_tamsu gold, diamond, token;
        std::array<int, cardKindCount> cards{};  // by card kind
        std::array<int, itemKindCount> items{};  // by material kind
        bool isEmpty() const;
    };
    // Read from the store at start-up and not yet credited (creditPending).
    Pending pendingAtLoad;
    // The drops in flight now (kept by the drops themselves).
    Pending pendingInFlight;
    // Material pieces counted since the inventory was last written (the save throttle).
    std::array<int, itemKindCount> itemsNotInStore{};
    // What savePending last wrote: only what changed is written again.
    Pending pendingStored;
    bool pendingStoredValid = false;

    Qwerty();

    // ---- storage: each category's save, the full save and load ----------------------
    void saveStage();
    void saveGold();
    void saveDiamond();
    void saveToken();
    void saveEvents();
    void saveOptions();
    void saveProgress();
    void saveWeapons();
    void saveHeroes();
    void saveEnemyHp();
    void saveGuardians();
    void saveCards();
    void saveInventory();
    void saveCostumes();
    void saveQuests();
    // The rewards on their way: what the load left uncredited, the drops in flight and the
    // material pieces the stored inventory lacks.
    void savePending();
    // The saved flag and every category, in one transaction of the store.
    void saveAll();
    void loadAll();
    static void writeBigNumber(std::string_view key, const big_int_tamsu& amount);
    // The amount under the key; 0 when missing; 0 and a log line when it does not read.
    static big_int_tamsu readBigNumber(std::string_view key);
    // Writes a material pick-up that the throttle held back (pause, background, quit).
    void flushPendingInventory();
    // Writes a held-back pick-up once the throttle allows it again (the controller's frame
    // step calls it).
    void saveInventoryIfDue();

    // ---- operations ---------------------------------------------------------------------
    unit_hero* findHero(std::string_view heroName) const;
    int getGuardianLevel(Guardians kind) const;
    void addGold(const big_int_tamsu& amount);
    void addDiamond(const big_int_tamsu& amount);
    void addToken(const big_int_tamsu& amount);
    int addWeapon(unit_hero::Weapons weapon);
    int addGuardian(Guardians kind);
    int addCard(Cards kind);
    int addInventoryItem(Items kind);
    static int getItemCount(Items kind);
    void unlockCostume(int slot, std::string_view heroName);
    int getEvent(Events event) const;
    void setEvent(Events event, int value);
    void incrementEvent(Events event);
    // Start-up: what was still on its way when the game last stopped goes to its counters,
    // with a log line; true when there was any.
    bool creditPending();

    // ---- catalogue ------------------------------------------------------------------------
    static constexpr int recipeLength = 20;
    static std::array<int, recipeLength> getCraftingRecipe(unit_hero::Weapons weapon);
    static std::string getItemIconPath(Items item);
    static std::string getItemName(Items item);
    static std::string getWeaponIconPath(unit_hero::Weapons weapon);
    static std::string getWeaponName(unit_hero::Weapons weapon);
    // One key of the store: its name, how it is stored and the range play can give it.
    struct StoreKey {
        enum class Kind { Flag, Integer, Amount, List, Text };
        std::string key;
        Kind kind;
        // Brings what the load read for this key into its range: returns what it changed
        // (empty when the value was sound). Runs in table order, after the whole load.
        std::function<std::string(Qwerty&)> repair;
    };
    // Every key the save state reads and writes in the store, with its range (QwertyKeys.cpp).
    static const std::vector<StoreKey>& storeKeyTable();
    // The names of storeKeyTable(), in its order.
    static const std::vector<std::string>& storeKeys();
    // Whether an amount's stored text is of the form the writer makes (a plain or exponent
    // decimal number, nothing before or after it).
    static bool isWrittenAmount(std::string_view text);
    static std::string getGuardianName(Guardians kind);
    static std::string getGuardianIconPath(Guardians kind);
    static std::string getGuardianDescription(Guardians kind, int level);
    static int getGuardianMaxLevel(Guardians kind);
    big_int_tamsu getGuardianUpgradeCost(int slot) const;
    std::string getGuardianNameInSlot(int slot) const;
    std::string getGuardianIconPathInSlot(int slot) const;
    int getGuardianMaxLevelInSlot(int slot) const;
    std::string getGuardianDescriptionInSlot(int slot) const;

private:
    void writeInventoryNow();
};
