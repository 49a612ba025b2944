/*
 * Plays the main scene with simulated touches at a fixed 60 frames a second and records whatever
 * breaks its rules. The constructor prepares the runtime, the store and an empty scene; run loads
 * the main scene and calls frame until enough stages have ended or the frame limit is reached. In
 * a frame, act picks a tap, the runtime handles it, and the store is committed last; the release
 * follows one frame later. Checks compare the game state in memory with the store and add text to
 * the report instead of stopping the run. Clock, input, store, game state and controller are
 * shared by the whole process, so one Bot must be gone before the next is built.
 */
#include "Bot.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/DropItem.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/app/Script.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Screen.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace bot {

namespace {

// The screen size in pixels. The runtime's screen, the random taps and the search for an object's
// screen point all use it and have to agree.
constexpr int kW = 540, kH = 960;

// Linux reports this as a line like "VmRSS:   51234 kB"; stol skips the blanks and stops at the
// unit, giving 51234. Where the file does not exist the result is 0.
long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Hashes the bytes one by one, then mixes in 0xff as an end mark. Without the mark, "ab" followed
// by "c" would give the same digest as "a" followed by "bc".
uint64_t fnv(uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;
}

}  // namespace

// Hashes key and value in the order storeKeys gives, so two digests can be compared only if that
// order is the same. A missing key counts as "-", which keeps it apart from a key that holds empty
// text.
uint64_t storeDigest() {
    rt::Prefs& p = rt::Prefs::instance();
    uint64_t h = 1469598103934665603ull;
    for (const auto& key : Qwerty::storeKeys()) {
        h = fnv(h, key);
        if (!p.hasKey(key)) {
            h = fnv(h, "-");
            continue;
        }
        // An integer reads as its decimal text.
        h = fnv(h, p.getString(key));
    }
    return h;
}

// Overwrites the current game state with an advanced one and saves it. The store must already be
// open, and the weapons have to be added before the heroes look for one to hold.
void writeFarSave() {
    Qwerty& q = *Qwerty::getCurrent();
    q.userStage = 260;
    q.userEnemyHP = big_int_tamsu(5.0e7);
    q.userGold = big_int_tamsu(8.0e9);
    q.userDiamond = big_int_tamsu(5000);
    q.userToken = big_int_tamsu(400);
    for (int slot = 0; slot < 5; ++slot) {
        unit_hero* h = q.userHeroes[slot].get();
        if (!h) continue;
        h->isUnlocked = true;
        // The five slots get levels 150, 160, 170, 180 and 190.
        h->level = 150 + 10 * slot;
    }
    for (int w = 1; w < unit_hero::weaponCount; ++w)
        for (int i = 0; i < 3; ++i) q.addWeapon(static_cast<unit_hero::Weapons>(w));
    // Each hero holds a weapon of its kind (the Wall one of the Wall's own).
    for (int slot = 0; slot < 5; ++slot) {
        unit_hero* h = q.userHeroes[slot].get();
        if (!h) continue;
        // Slots are searched from the last one down and the first fit wins. A hero for whom
        // nothing fits keeps the index it had.
        for (int w = Qwerty::weaponSlots - 1; w >= 0; --w) {
            unit_hero::Weapons kind = q.userWeapons[w];
            if (kind != unit_hero::weapon_0_none && unit_hero::isWallWeapon(kind) == h->isWall) {
                h->heroWeaponIndex = w;
                break;
            }
        }
    }
    for (int g = 1; g <= 35; ++g) {
        int slot = q.addGuardian(static_cast<Qwerty::Guardians>(g));
        // A negative slot must not be used as an index, so that guardian gets no level. The levels
        // run from 1 to 5: guardian 4 gets 5, guardian 5 gets 1.
        if (slot >= 0) q.userGuardianLevel[slot] = 1 + g % 5;
    }
    for (int c = 1; c <= 20; ++c)
        for (int i = 0; i < 3; ++i) q.addCard(static_cast<Qwerty::Cards>(c));
    for (int m = 0; m <= 13; ++m)
        for (int i = 0; i < 20; ++i) q.addInventoryItem(static_cast<Qwerty::Items>(m));
    // Every feature open and every tutorial seen (the counters of the achievements stay).
    for (int e = Qwerty::event_cardLocked; e <= Qwerty::event_tutorial_gameOver_2; ++e) q.userEvent[e] = 1;
    q.userEvent[Qwerty::event_tutorial_quest_finished] = 1;
    q.saveAll();
    rt::Prefs::instance().commitFrame();
}

// The seed is read from opt_ because options has been moved from by then, which needs opt_ to be
// declared before rng_. The same seed also drives the game's own random numbers, so one number
// fixes both the taps and the game's draws.
Bot::Bot(Options options) : opt_(std::move(options)), rng_(opt_.seed) {
    rt::Log::setEcho(false);
    // Components and audio belong to the process, not to one Bot, so a second Bot skips this part.
    static bool registered = false;
    if (!registered) {
        rt::registerRuntimeComponents();
        registerGameComponents();
        rt::Audio::open(true);
        registered = true;
    }
    rt::Screen::setSize(kW, kH);
    rt::Clock::reset();
    rt::Input::reset();
    rt::Random::seed(opt_.seed);
    rt::Prefs::instance().open(opt_.saveDir);
    // Drops the state and controller an earlier Bot in this process may have left, before the new
    // scene is made.
    Qwerty::discardCurrentForTests();
    engine::setInstance(nullptr);
    scene_ = std::make_unique<rt::Scene>();
    scene_->makeCurrent();
    if (opt_.farSave) writeFarSave();
    // Has to come after the far save is written and before run plays the first frame, which moves
    // the pending rewards onto the counters.
    startLedger_ = storedLedger(true);
    // Appending lets several runs continue one log. If the file cannot be opened the pointer stays
    // null and nothing is logged.
    if (!opt_.digestLog.empty()) digestFile_ = std::fopen(opt_.digestLog.c_str(), "a");
}

namespace {
// Amounts are stored as text; a key that is missing reads as the zero amount.
double storedAmount(rt::Prefs& p, std::string_view key) {
    return big_int_tamsu::fromText(p.getString(key, strings::zeroAmount)).storedInt;
}
int sumOf(const std::vector<int>& v) {
    int n = 0;
    for (int x : v) n += x;
    return n;
}
}  // namespace

// Adds up the holdings from the store alone, without asking the game state. With no save present
// it returns zeros and saved as false, which makes checkStartCredit skip its comparison.
// withPending adds the rewards that are stored but not yet credited.
Bot::Ledger Bot::storedLedger(bool withPending) {
    rt::Prefs& p = rt::Prefs::instance();
    Ledger l;
    l.saved = p.getInt(strings::keySavedFlag, 0) == 1;
    if (!l.saved) return l;
    l.gold = storedAmount(p, strings::keyGold);
    l.diamonds = storedAmount(p, strings::keyDiamond);
    l.tokens = storedAmount(p, strings::keyToken);
    for (int i = 0; i < Qwerty::cardSlots; ++i) l.cards += p.getInt(strings::numberedKey(strings::prefixCardCount, i), 0);
    std::vector<int> kinds = SceneTools::parseIntList(p.getString(strings::keyInventoryList));
    std::vector<int> counts = SceneTools::parseIntList(p.getString(strings::keyInventoryNumber));
    // Kinds and counts are parallel lists, read as far as the shorter one goes. A negative kind
    // marks an empty slot: kinds 3, -1, 5 with counts 20, 0, 7 give 27.
    for (size_t i = 0; i < kinds.size() && i < counts.size(); ++i)
        if (kinds[i] >= 0) l.materials += counts[i];
    if (withPending) {
        l.gold += storedAmount(p, strings::keyPendingGold);
        l.diamonds += storedAmount(p, strings::keyPendingDiamond);
        l.tokens += storedAmount(p, strings::keyPendingToken);
        l.cards += sumOf(SceneTools::parseIntList(p.getString(strings::keyPendingCards)));
        l.materials += sumOf(SceneTools::parseIntList(p.getString(strings::keyPendingItems)));
    }
    return l;
}

// The same totals taken from the game in memory. It must count by the rules of storedLedger, such
// as leaving out slots with a negative kind, or the two could not be compared.
Bot::Ledger Bot::currentLedger() const {
    const Qwerty& q = *Qwerty::getCurrent();
    Ledger l;
    l.saved = true;
    l.gold = q.userGold.storedInt;
    l.diamonds = q.userDiamond.storedInt;
    l.tokens = q.userToken.storedInt;
    for (int n : q.userCardNumber) l.cards += n;
    for (int i = 0; i < Qwerty::inventorySlots; ++i)
        if (q.userInventoryList[i] >= 0) l.materials += q.userInventoryNumber[i];
    return l;
}

// After the first frame: what the save held, pending rewards included, is on the counters,
// once, and nothing is pending any more.
void Bot::checkStartCredit() {
    std::string failed;
    if (startLedger_.saved) {
        Ledger now = currentLedger();
        // Allows half a unit plus a billionth of the expected amount, since large amounts are
        // doubles that go through text. For 5000 a value of 5000.4 passes and 5001 fails; for 8
        // billion the margin is 8.5.
        auto near = [](double a, double b) { return std::abs(a - b) <= std::abs(b) * 1e-9 + 0.5; };
        // The first frame may pay Kleptomania's gold on top (enemy hit points x 0.083 a level).
        const Qwerty& q = *Qwerty::getCurrent();
        double klepto = q.userEnemyHP.storedInt * 0.083 * q.getGuardianLevel(Qwerty::guardian_Kleptomania);
        // The lower bound is what the save held; only the upper bound has room for the extra gold.
        // With 1000 hit points and guardian level 2 that room is 166.
        if (!(now.gold >= startLedger_.gold - 0.5 - std::abs(startLedger_.gold) * 1e-9 &&
              now.gold <= startLedger_.gold + klepto + 0.5 + std::abs(startLedger_.gold) * 1e-9))
            failed += " gold";
        if (!near(now.diamonds, startLedger_.diamonds)) failed += " diamonds";
        if (!near(now.tokens, startLedger_.tokens)) failed += " tokens";
        if (now.cards != startLedger_.cards) failed += " cards";
        if (now.materials != startLedger_.materials) failed += " materials";
        // Two readings of one store, with and without the pending rewards: equal totals mean that
        // none are left. Exact comparison is fine here, as adding zero changes nothing.
        Ledger pending = storedLedger(true), plain = storedLedger(false);
        if (pending.gold != plain.gold || pending.diamonds != plain.diamonds || pending.tokens != plain.tokens ||
            pending.cards != plain.cards || pending.materials != plain.materials)
            failed += " still-pending";
    }
    if (!failed.empty()) report_.failures.push_back("start-up credit of the pending rewards:" + failed);
    // run calls this after the first frame, so the line numbered 0 stands below the line of frame
    // 1. Flushing at once keeps it in the file if the process is killed.
    if (digestFile_) {
        std::fprintf(digestFile_, "0 start %s%s\n", failed.empty() ? "ok" : "failed:", failed.c_str());
        std::fflush(digestFile_);
    }
}

// A snapshot for momentsSince to compare. Before the game exists it has no events, and
// momentsSince takes that as nothing to report.
Bot::Watch Bot::watch() const {
    Watch w;
    if (!game_ || !Qwerty::currentQwerty) return w;
    const Qwerty& q = *Qwerty::currentQwerty;
    w.rebirthState = game_->rebirthState;
    w.diamonds = q.userDiamond.storedInt;
    // The copy starts at the first event, so event numbers index it directly; the + 1 takes in the
    // last one, as the end of a range is exclusive.
    w.events.assign(q.userEvent.begin(), q.userEvent.begin() + Qwerty::event_achievement_progress_quest_finished_count + 1);
    w.tokensInFlight = q.pendingInFlight.token.storedInt;
    return w;
}

// Names what happened between snapshot b and now by comparing values. Each word starts with a
// blank so that the result can follow the digest on its log line. A counter that rose by several
// still gives its word once.
std::string Bot::momentsSince(const Watch& b) const {
    Watch a = watch();
    if (a.events.empty() || b.events.empty()) return {};
    std::string m;
    auto rose = [&](Qwerty::Events e) { return a.events[e] > b.events[e]; };
    if (b.rebirthState == 0 && a.rebirthState == 1) m += " rebirth-confirm";
    if (b.rebirthState == 3 && a.rebirthState == 4) m += " rebirth";
    if (a.diamonds < b.diamonds) m += " purchase";
    if (rose(Qwerty::event_achievement_quest_finished_count)) m += " quest-claim";
    for (int e = Qwerty::event_achievement_progress_highest_stage; e <= Qwerty::event_achievement_progress_quest_finished_count; ++e)
        if (rose(static_cast<Qwerty::Events>(e))) m += " achievement-claim";
    if (rose(Qwerty::event_achievement_bosses_killed)) m += " boss";
    if (rose(Qwerty::event_achievement_challenge_finished_count)) m += " challenge-won";
    if (a.tokensInFlight > b.tokensInFlight) m += " tokens-in-flight";
    return m;
}

// The scene goes first, so that objects destroyed with it can still reach the controller, the game
// state and the store.
Bot::~Bot() {
    if (digestFile_) std::fclose(digestFile_);
    scene_.reset();
    engine::setInstance(nullptr);
    Qwerty::discardCurrentForTests();
    rt::Prefs::instance().close();
}

// The draw lies between 0 and 99, so 0 never succeeds and 100 always does. Every call uses up a
// random number: adding or removing one changes all later choices for the same seed.
int Bot::chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }

// Only presses. frame lifts the finger at the same point one frame later and makes no new choice
// in that frame, so two taps cannot overlap.
void Bot::tapPixel(float x, float y) {
    rt::Input::pressAt({x, y});
    releasePending_ = true;
    releaseX_ = x;
    releaseY_ = y;
}

void Bot::tapObject(rt::Object* o) {
    if (!o) return;
    auto p = rt::ScriptRunner::screenPointOf(*scene_, o->name(), kW, kH);
    if (!p) return;
    // screenPointOf finds the first active object of that name; taps go where a finger would.
    tapPixel(p->x, p->y);
}

// True means that an active object of that name was found, even if it had no point on the screen
// to press. act relies on false to try something else.
bool Bot::tapNamed(std::string_view name) {
    rt::Object* o = scene_->find(name);
    if (!o || !o->activeInHierarchy()) return false;
    tapObject(o);
    return true;
}

// Accepts both kinds of button, provided they are enabled. The pointers are meant for use at once,
// since objects may be destroyed when the scene next steps.
std::vector<rt::Object*> Bot::clickables() const {
    std::vector<rt::Object*> out;
    scene_->walkAll([&](rt::Object& o) {
        if (!o.activeInHierarchy() || o.isBeingDestroyed()) return true;
        auto* tb = o.getComponent<TouchButton>();
        auto* ub = o.getComponent<rt::UiButton>();
        if ((tb && tb->buttonEnabled) || (ub && ub->interactable)) out.push_back(&o);
        return true;
    });
    return out;
}

// Tries things in order of priority: an open window, the start button, drops, a level-up, and last
// a random mix. A step that finds nothing to tap, or whose chance fails, falls through to the
// next.
void Bot::act() {
    // One action at a time, about every 12 to 40 frames, as a thumb would.
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    // Set before the choice, so an action that taps nothing also waits. With 12 drawn in frame
    // 100, the release is in 101, frames 102 to 113 are idle and the next choice comes in 114.
    idleFrames_ = 12 + static_cast<int>(rng_() % 29);
    engine& g = *game_;
    // These are the same eight flags as in kWindows; a new window has to be added in both places.
    bool windowOpen = g.isCraftingPanelOpen || g.isOptionsOpen || g.isCostumePanelOpen || g.isChallengePanelOpen ||
                      g.isRebirthPanelOpen || g.isRewardPopupOpen || g.isAchievementPanelOpen ||
                      g.isGuardianPickOpen;
    if (windowOpen) {
        // Inside a window: tap one of its buttons (the close button among them), or anywhere.
        auto all = clickables();
        if (!all.empty() && chance(85)) tapObject(all[rng_() % all.size()]);
        else tapPixel(static_cast<float>(rng_() % kW), static_cast<float>(rng_() % kH));
        return;
    }
    // Until the game has started the button is tried at every action, afterwards in about 30 of
    // 100.
    if (!g.isGameStarted || chance(30)) {
        if (tapNamed(strings::ui::buttonGo)) return;
    }
    // The drops on the field.
    std::vector<rt::Object*> drops;
    scene_->walkAll([&](rt::Object& o) {
        if (o.activeInHierarchy() && !o.isBeingDestroyed())
            if (auto* d = o.getComponent<DropItem>(); d && d->state < 3) drops.push_back(&o);
        return true;
    });
    if (!drops.empty() && chance(60)) {
        rt::Object* d = drops[rng_() % drops.size()];
        tapObject(d);
        return;
    }
    // Gold for a level is spent at once most of the time, as the tutorial teaches; the hero
    // picked may be any of them.
    if (g.selectedHero && chance(70)) {
        Qwerty& q = *Qwerty::getCurrent();
        // If the level-up button is not active, the unit tab is tapped instead, so that a later
        // action can find the button.
        if (q.userGold.isAtLeast(g.selectedHero->getLevelUpCost())) {
            if (tapNamed(strings::ui::buttonLevelUp)) return;
            if (tapNamed(strings::ui::tabUnit)) return;  // back to the heroes first
        }
    }
    // One draw decides the rest: 25% level-up, 10% a hero icon, 13% a tab, 10% a window button,
    // 32% any clickable object and 10% a random point. The divisors 5, 5 and 6 below must match
    // the lengths of their arrays.
    int r = static_cast<int>(rng_() % 100);
    if (r < 25) {
        tapNamed(strings::ui::buttonLevelUp);
    } else if (r < 35) {
        static constexpr std::string_view heroes[] = {strings::ui::heroIconTed, strings::ui::heroIconClaire,
                                                      strings::ui::heroIconSmith, strings::ui::heroIconLeon,
                                                      strings::ui::heroIconWall};
        tapNamed(heroes[rng_() % 5]);
    } else if (r < 48) {
        static constexpr std::string_view tabs[] = {strings::ui::tabUnit, strings::ui::tabCard,
                                                    strings::ui::tabGuardian, strings::ui::tabQuest,
                                                    strings::ui::tabStore};
        tapNamed(tabs[rng_() % 5]);
    } else if (r < 58) {
        static constexpr std::string_view windows[] = {strings::ui::buttonCrafting, strings::ui::buttonCostume,
                                                       strings::ui::buttonChallenge, strings::ui::buttonRebirth,
                                                       strings::ui::buttonAchievement, strings::ui::buttonPause};
        tapNamed(windows[rng_() % 6]);
    } else if (r < 90) {
        // Whatever the open tab offers: weapon tiles, card rows, guardian rows, quest claims,
        // store rows, the summon button.
        auto all = clickables();
        if (!all.empty()) tapObject(all[rng_() % all.size()]);
    } else {
        tapPixel(static_cast<float>(rng_() % kW), static_cast<float>(rng_() % kH));
    }
}

// The order matters: the touch is set before dispatch, so the game sees it in this same frame, and
// the commit comes after everything that can change the store. Time advances by a fixed step
// whatever the real speed, which keeps a run repeatable.
void Bot::frame() {
    ++frameNo_;
    rt::Clock::advance(1.0 / 60);
    rt::Input::beginFrame();
    if (releasePending_) {
        rt::Input::releaseAt({releaseX_, releaseY_});
        releasePending_ = false;
    } else if (game_) {
        act();
    }
    // Taken before dispatch because the tap itself may already buy or claim something.
    Watch before = digestFile_ ? watch() : Watch();
    rt::Input::dispatch();
    scene_->step();
    scene_->runEndOfFrame();
    if (digestFile_) {
        // Written before the commit: after a kill the store holds this state or an earlier one.
        std::fprintf(digestFile_, "%lld %016llx%s\n", static_cast<long long>(frameNo_),
                     static_cast<unsigned long long>(storeDigest()), momentsSince(before).c_str());
        std::fflush(digestFile_);
    }
    rt::Prefs::instance().commitFrame();
}

// Call it after a frame has been committed, as the last part compares the store with the state in
// memory. Failures are collected with the frame number and the checks go on.
void Bot::checkInvariants(const char* when) {
    Qwerty& q = *Qwerty::getCurrent();
    auto fail = [&](const std::string& what) {
        report_.failures.push_back(std::string(when) + " (frame " + std::to_string(frameNo_) + "): " + what);
    };
    // Written as !(x >= 0) because a NaN fails every comparison and would slip past x < 0.
    // Infinite amounts are reported with the same words.
    for (auto [name, amount] : {std::pair{"gold", &q.userGold}, std::pair{"diamonds", &q.userDiamond},
                                std::pair{"tokens", &q.userToken}})
        if (!(amount->storedInt >= 0) || !std::isfinite(amount->storedInt)) fail(std::string(name) + " is negative");
    for (int slot = 0; slot < 5; ++slot) {
        unit_hero* h = q.userHeroes[slot].get();
        if (!h) {
            fail("hero slot " + std::to_string(slot) + " is empty");
            continue;
        }
        int w = h->heroWeaponIndex;
        // -1 means that the hero holds nothing. The range is tested before the index is used on
        // the weapon list.
        if (w != -1 && (w < 0 || w >= Qwerty::weaponSlots || q.userWeapons[w] == unit_hero::weapon_0_none))
            fail(h->nama + " holds weapon index " + std::to_string(w) + " that points at no owned weapon");
        if (h->level < 1) fail(h->nama + " has level " + std::to_string(h->level));
    }
    for (int s = 0; s < Qwerty::cardSlots; ++s) {
        bool empty = q.userCardList[s] == Qwerty::cards_none;
        // An empty slot must count 0 and a used one at least 1.
        if (q.userCardNumber[s] < 0 || (empty && q.userCardNumber[s] != 0) || (!empty && q.userCardNumber[s] <= 0))
            fail("card slot " + std::to_string(s) + " holds kind " + std::to_string(q.userCardList[s]) + " x " +
                 std::to_string(q.userCardNumber[s]));
    }
    for (int s = 0; s < Qwerty::inventorySlots; ++s)
        if (q.userInventoryNumber[s] < 0) fail("material slot " + std::to_string(s) + " is negative");
    // The store after a commit says what the save state says.
    rt::Prefs& p = rt::Prefs::instance();
    // The stage is saved when it ends, not when it starts: the one in play may be one ahead.
    int stored = p.getInt(strings::keyStage, -1);
    // With stage 12 in play, 12 and 11 are accepted. A missing key reads as -1 and so fails from
    // stage 1 on.
    if (stored != q.userStage && stored != q.userStage - 1)
        fail("stored stage " + std::to_string(p.getInt(strings::keyStage, -1)) + " but " +
             std::to_string(q.userStage) + " in play");
    big_int_tamsu storedGold = big_int_tamsu::fromText(p.getString(strings::keyGold));
    if (std::abs(storedGold.storedInt - q.userGold.storedInt) > std::abs(q.userGold.storedInt) * 1e-9 + 0.5)
        fail("stored gold differs from the gold in play");
}

void Bot::onStageEnded() {
    ++report_.stagesEnded;
    // Memory is measured from the first stage end on: by then everything a stage needs has
    // been loaded once (textures, clips, pools).
    if (report_.stagesEnded == 1) report_.rssStartKb = residentKb();
    checkInvariants("stage end");
}

namespace {

// A pointer to a member lets run go through the controller's flags in a loop; the name is the
// label in the report.
struct WindowFlag {
    const char* name;
    bool engine::*open;
};
// The position in this table is also the index into windowWasOpen_ and windowOpened_.
constexpr WindowFlag kWindows[] = {
    {"crafting", &engine::isCraftingPanelOpen},       {"options", &engine::isOptionsOpen},
    {"costume", &engine::isCostumePanelOpen},         {"challenge", &engine::isChallengePanelOpen},
    {"rebirth", &engine::isRebirthPanelOpen},         {"reward popup", &engine::isRewardPopupOpen},
    {"achievements", &engine::isAchievementPanelOpen}, {"guardian pick", &engine::isGuardianPickOpen},
};

}  // namespace

// If the scene or its controller is missing, it returns early with a failure and without the
// closing figures. Otherwise it plays at least one frame, whatever the limits are.
Report Bot::run() {
    auto t0 = std::chrono::steady_clock::now();
    report_.rssStartKb = residentKb();
    if (!scene_->loadSceneFile("scenes/main")) {
        report_.failures.push_back("the main scene did not load");
        return report_;
    }
    // The constructor cleared the instance, so one found here comes from the scene just loaded.
    game_ = engine::getInstance();
    if (!game_) {
        report_.failures.push_back("no controller in the main scene");
        return report_;
    }
    frame();
    checkStartCredit();
    // Read after the first frame, so the stage an existing save starts with does not count as a
    // stage end.
    lastStage_ = rt::Prefs::instance().getInt(strings::keyStage, 0);
    // A maxFrames of 0 or less means no limit.
    while (report_.stagesEnded < opt_.stages && (opt_.maxFrames <= 0 || frameNo_ < opt_.maxFrames)) {
        frame();
        Qwerty& q = *Qwerty::getCurrent();
        // A stage has ended when the stage saved changes: up after a clear, back after a defeat.
        int stored = rt::Prefs::instance().getInt(strings::keyStage, 0);
        // Any change counts as an end: 41 to 42 adds to both counters, 41 to 40 only to the stages
        // ended.
        if (stored != lastStage_) {
            if (stored > lastStage_) ++report_.stagesCleared;
            if (std::getenv("HOLDLINE_BOT_TRACE"))
                std::fprintf(stderr, "bot: frame %lld stored stage %d -> %d (in play %d), Ted level %d, gold %.0f, tab %s\n",
                             static_cast<long long>(frameNo_), lastStage_, stored, q.userStage,
                             q.findHero(strings::heroNameTed) ? q.findHero(strings::heroNameTed)->level : -1,
                             q.userGold.storedInt, q.last_activeToggle.c_str());
            lastStage_ = stored;
            onStageEnded();
        }
        report_.highestStage = std::max(report_.highestStage, q.userStage);
        windowWasOpen_.resize(std::size(kWindows));
        windowOpened_.resize(std::size(kWindows));
        for (size_t i = 0; i < std::size(kWindows); ++i) {
            bool open = game_->*kWindows[i].open;
            // Counts the change from closed to open, so a window left open for 100 frames counts
            // once.
            if (open && !windowWasOpen_[i]) ++windowOpened_[i];
            windowWasOpen_[i] = open;
        }
        for (const auto& l : rt::Log::lines()) {
            if (l.level != rt::LogLevel::Error) continue;
            // What a thumb causes on purpose: a video asked for before the sponsor's break has
            // loaded is refused by the advertising service, and says so.
            if (l.text.rfind("ads: video failed: no video is loaded", 0) == 0) continue;
            ++report_.errorLines;
            // Every error is counted, but only the first 20 texts are kept, so a repeating error
            // cannot fill the report.
            if (report_.errors.size() < 20) report_.errors.push_back(l.text);
        }
        // Emptied after each frame, or the next pass would count the same lines again.
        rt::Log::clear();
        // 36000 frames are ten minutes of game time.
        if (!opt_.quiet && frameNo_ % 36000 == 0)
            std::fprintf(stderr, "bot: frame %lld, stage %d, %d stages ended\n", static_cast<long long>(frameNo_),
                         q.userStage, report_.stagesEnded);
    }
    // A frame limit can stop the run in the middle of a stage, so the rules are checked once more
    // here.
    checkInvariants("end");
    {
        Qwerty& q = *Qwerty::getCurrent();
        // These are the game's running counters as they stand, not differences since the run
        // began.
        const std::pair<const char*, Qwerty::Events> counters[] = {
            {"enemies killed", Qwerty::event_achievement_enemies_killed},
            {"bosses killed", Qwerty::event_achievement_bosses_killed},
            {"level-ups", Qwerty::event_achievement_level_up_count},
            {"cards used", Qwerty::event_achievement_cards_used_count},
            {"quests finished", Qwerty::event_achievement_quest_finished_count},
            {"challenges finished", Qwerty::event_achievement_challenge_finished_count},
            {"rebirths", Qwerty::event_achievement_rebirth_count},
        };
        for (auto [name, ev] : counters) report_.played.emplace_back(name, q.getEvent(ev));
        for (size_t i = 0; i < windowOpened_.size(); ++i)
            report_.played.emplace_back(std::string(kWindows[i].name) + " opened", windowOpened_[i]);
    }
    report_.frames = frameNo_;
    // 216000 frames make one hour of game time, however long the run really took.
    report_.gameHours = static_cast<double>(frameNo_) / 60 / 3600;
    report_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    report_.rssEndKb = residentKb();
    return report_;
}

}  // namespace bot
