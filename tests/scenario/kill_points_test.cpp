// The game killed (SIGKILL, as a phone kills an app) at the moments where something is paid
// for or earned, then started again on the same save: every tenth frame of a rebirth from the
// confirm to the last token landing, each store purchase, a quest claim, an achievement claim,
// a challenge won, a boss stage cleared with its tokens in flight and a stage lost. After the
// restart and a few hundred frames the save holds either the state before the moment or its
// whole result: what was spent brought what it buys, nothing counted is without its result,
// nothing was paid twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "data/Qwerty.h"
#include "panels/far_save.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

namespace fs = std::filesystem;
namespace ui = strings::ui;
namespace prog = strings::prog;

// ---- the saves ---------------------------------------------------------------------------------

// A save at stage 530, heroes at levels 180, 191, 202, 213 and 224 (far_save), every tutorial
// seen, Freyja at level 2 and Valkyrie at level 3, quest slot 0 complete (60 of 50 zombies,
// 4 diamonds), the highest-stage achievement at 15 of its first target 10 (5 diamonds).
void writeSave(const std::string& dir, int stage, double enemyHp, bool autoAdvance) {
    rt::Scene scene;
    scene.makeCurrent();
    rt::Prefs::instance().open(dir);
    Qwerty::discardCurrentForTests();
    Qwerty& q = *Qwerty::getCurrent();
    far_save::fill(q, stage);
    q.userEnemyHP = big_int_tamsu(enemyHp);
    q.opt_autoAdvance = autoAdvance;
    for (int e = Qwerty::event_cardLocked; e <= Qwerty::event_tutorial_gameOver_2; ++e) q.userEvent[e] = 1;
    q.userEvent[Qwerty::event_tutorial_quest_finished] = 1;
    q.userEvent[Qwerty::event_achievement_highest_stage] = 15;
    for (int s = 0; s < Qwerty::guardianSlots; ++s) {
        if (q.userGuardianList[s] == Qwerty::guardian_Freyja) q.userGuardianLevel[s] = 2;
        if (q.userGuardianList[s] == Qwerty::guardian_Valkyrie) q.userGuardianLevel[s] = 3;
    }
    const int quest[] = {1, 50, 3, 4, 60};  // kill enemies, target 50, diamonds, 4, progress 60
    for (int i = 0; i < 5; ++i) q.userQuest[i] = quest[i];
    q.saveAll();
    Qwerty::discardCurrentForTests();
    rt::Prefs::instance().close();
}

// What the store holds, read as the game reads it.
struct Saved {
    int stage = -1;
    double gold = 0, diamonds = 0, tokens = 0, enemyHp = 0;
    std::vector<int> events, quests, pendingCards, pendingItems;
    std::string pendingGold, pendingDiamond, pendingToken;
    int cards = 0;   // cards owned, all kinds
    int pumpkins = 0;
    int tedLevel = 0;
    int event(Qwerty::Events e) const { return e < static_cast<int>(events.size()) ? events[e] : -1; }
    bool nothingPending() const {
        auto zero = [](const std::vector<int>& v) { return std::all_of(v.begin(), v.end(), [](int n) { return n == 0; }); };
        return pendingGold == "0" && pendingDiamond == "0" && pendingToken == "0" && zero(pendingCards) &&
               zero(pendingItems);
    }
};

double amount(rt::Prefs& p, std::string_view key) { return big_int_tamsu::fromText(p.getString(key, "-1")).storedInt; }

Saved readSave(const std::string& dir) {
    rt::Prefs p;
    p.open(dir);
    Saved s;
    s.stage = p.getInt(strings::keyStage, -1);
    s.gold = amount(p, strings::keyGold);
    s.diamonds = amount(p, strings::keyDiamond);
    s.tokens = amount(p, strings::keyToken);
    s.enemyHp = amount(p, strings::keyEnemyHp);
    s.events = SceneTools::parseIntList(p.getString(strings::keyEvents));
    s.quests = SceneTools::parseIntList(p.getString(strings::keyQuests));
    s.pendingCards = SceneTools::parseIntList(p.getString(strings::keyPendingCards));
    s.pendingItems = SceneTools::parseIntList(p.getString(strings::keyPendingItems));
    s.pendingGold = p.getString(strings::keyPendingGold);
    s.pendingDiamond = p.getString(strings::keyPendingDiamond);
    s.pendingToken = p.getString(strings::keyPendingToken);
    for (int i = 0; i < Qwerty::cardSlots; ++i) s.cards += p.getInt(strings::numberedKey(strings::prefixCardCount, i), 0);
    std::vector<int> kinds = SceneTools::parseIntList(p.getString(strings::keyInventoryList));
    std::vector<int> counts = SceneTools::parseIntList(p.getString(strings::keyInventoryNumber));
    for (size_t i = 0; i < kinds.size() && i < counts.size(); ++i)
        if (kinds[i] == Qwerty::items_pumpkin) s.pumpkins += counts[i];
    s.tedLevel = p.getInt(strings::numberedKey(strings::prefixHeroLevel, 1), -1);
    p.close();
    return s;
}

// ---- runs of the real game, several at once ------------------------------------------------

struct GameRun {
    std::string saveDir;
    std::string script;  // may end with "F kill"
    int frames = -1;     // -1: until the script's last frame
    pid_t pid = -1;
    int status = 0;
};

void start(GameRun& r, const std::string& scriptPath) {
    {
        std::ofstream(scriptPath) << r.script;
    }
    std::vector<std::string> args{HOLDLINE_BINARY, "--headless", "--seed", "3", "--save-dir", r.saveDir,
                                  "--script", scriptPath};
    if (r.frames > 0) args.insert(args.end(), {"--frames", std::to_string(r.frames)});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    r.pid = fork();
    if (r.pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

// Runs them all, a few at a time (each is one process of the game).
void runAll(std::vector<GameRun*> runs, const std::string& tmp) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
    constexpr size_t atOnce = 6;
    size_t next = 0, running = 0;
    std::map<pid_t, GameRun*> live;
    while (next < runs.size() || running > 0) {
        while (running < atOnce && next < runs.size()) {
            GameRun* r = runs[next];
            start(*r, tmp + "/script-" + std::to_string(next) + ".txt");
            ASSERT_GT(r->pid, 0);
            live[r->pid] = r;
            ++next;
            ++running;
        }
        int st = 0;
        pid_t done = waitpid(-1, &st, 0);
        if (done < 0) break;
        if (auto it = live.find(done); it != live.end()) {
            it->second->status = st;
            live.erase(it);
            --running;
        }
    }
}

// A kill point: the save copied, the script played up to the kill, then a restart that plays
// a few hundred frames with no input.
struct KillPoint {
    std::string name;
    int killFrame = 0;
    GameRun killed, restarted;
};

class KillPoints : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/holdline-killpoints-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        tmp = tmpl;
    }
    void TearDown() override {
        if (!std::getenv("HOLDLINE_KEEP_KILLPOINTS")) fs::remove_all(tmp);
    }

    std::string makeSave(const std::string& name, int stage, double enemyHp, bool autoAdvance) {
        std::string dir = tmp + "/" + name;
        fs::create_directories(dir);
        writeSave(dir, stage, enemyHp, autoAdvance);
        return dir;
    }
    // Each kill frame of `frames`: the script, then the game killed at that frame.
    std::vector<KillPoint> play(const std::string& save, const std::string& name, const std::string& script,
                                const std::vector<int>& frames) {
        std::vector<KillPoint> points(frames.size());
        std::vector<GameRun*> first, second;
        for (size_t i = 0; i < frames.size(); ++i) {
            KillPoint& k = points[i];
            k.name = name + " killed at frame " + std::to_string(frames[i]);
            k.killFrame = frames[i];
            std::string dir = tmp + "/" + name + "-" + std::to_string(frames[i]);
            fs::create_directories(dir);
            for (const auto& f : fs::directory_iterator(save)) fs::copy(f.path(), dir + "/" + f.path().filename().string());
            k.killed.saveDir = k.restarted.saveDir = dir;
            k.killed.script = script + std::to_string(frames[i]) + " kill\n";
            k.restarted.frames = 300;
            first.push_back(&k.killed);
            second.push_back(&k.restarted);
        }
        runAll(first, tmp);
        runAll(second, tmp);
        for (auto& k : points) {
            EXPECT_TRUE(WIFSIGNALED(k.killed.status) && WTERMSIG(k.killed.status) == SIGKILL) << k.name;
            EXPECT_TRUE(WIFEXITED(k.restarted.status) && WEXITSTATUS(k.restarted.status) == 0) << k.name;
        }
        return points;
    }
    // The same script played to its end without a kill (and `frames` more).
    Saved reference(const std::string& save, const std::string& name, const std::string& script, int frames) {
        std::string dir = tmp + "/" + name + "-reference";
        fs::create_directories(dir);
        for (const auto& f : fs::directory_iterator(save)) fs::copy(f.path(), dir + "/" + f.path().filename().string());
        GameRun r;
        r.saveDir = dir;
        r.script = script;
        r.frames = frames;
        runAll({&r}, tmp);
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << name;
        return readSave(dir);
    }
    std::string tmp;
};

// Frames from `from` to `to`, `step` apart.
std::vector<int> every(int step, int from, int to) {
    std::vector<int> v;
    for (int f = from; f <= to; f += step) v.push_back(f);
    return v;
}

// ---- the table -------------------------------------------------------------------------------------

// A rebirth at stage 530 with hero levels summing to 1010: multiplier 9 (stage 500-549),
// 53 stage points and 101 level points, so 9 x 154 = 1386 tokens; Freyja at level 2 restarts
// at stage 20, Valkyrie at level 3 drops three cards.
TEST_F(KillPoints, ARebirthKilledAtAnyTenthFrameIsWholeOrNotAtAll) {
    std::string save = makeSave("rebirth", 530, 1e6, false);
    const Saved before = readSave(save);
    ASSERT_EQ(before.stage, 530);
    const int confirm = 41;  // the confirm's release (pressed on frame 40)
    std::string script = "10 tap " + std::string(ui::buttonRebirth) + "\n40 tap " + std::string(prog::rebirthConfirm) + "\n";
    // From the confirm to the last token's landing: the reset 232 frames after the confirm, the
    // drops pop, settle, wait 180 frames and fly.
    auto points = play(save, "rebirth", script, every(10, confirm + 1, confirm + 481));
    int reborn = 0;
    for (const auto& k : points) {
        Saved s = readSave(k.restarted.saveDir);
        EXPECT_TRUE(s.nothingPending()) << k.name;
        bool done = s.event(Qwerty::event_achievement_rebirth_count) == 1;
        if (done) {
            ++reborn;
            EXPECT_EQ(s.stage, 20) << k.name;
            EXPECT_EQ(s.tedLevel, 1) << k.name;
            EXPECT_DOUBLE_EQ(s.tokens, before.tokens + 1386) << k.name;
            EXPECT_EQ(s.cards, before.cards + 3) << k.name;
        } else {
            EXPECT_EQ(s.event(Qwerty::event_achievement_rebirth_count), 0) << k.name;
            EXPECT_EQ(s.stage, 530) << k.name;
            EXPECT_EQ(s.tedLevel, 191) << k.name;
            EXPECT_DOUBLE_EQ(s.tokens, before.tokens) << k.name;
            EXPECT_EQ(s.cards, before.cards) << k.name;
        }
    }
    // Killed before the reset the rebirth is not done; from the reset on it is, every time.
    EXPECT_GT(reborn, 0);
    EXPECT_LT(reborn, static_cast<int>(points.size()));
    for (size_t i = 1; i < points.size(); ++i) {
        bool was = readSave(points[i - 1].restarted.saveDir).event(Qwerty::event_achievement_rebirth_count) == 1;
        bool is = readSave(points[i].restarted.saveDir).event(Qwerty::event_achievement_rebirth_count) == 1;
        EXPECT_TRUE(!was || is) << points[i].name;
    }
}

// Each store row on the screen bought (the video row watched), killed just before the click,
// just after it and while what it bought is still on its way. (The jackpot card's row lies
// below the visible part of the list, out of a tap's reach without scrolling; its purchase
// pays and charges in the one click.) Prices and amounts are the store's texts;
// the gold pack is 1e6 x 0.09 (single precision, floored: 90000) x 500 = 45,000,000.
TEST_F(KillPoints, AStorePurchaseKilledAtAnyMomentIsPaidForAndDeliveredOnce) {
    std::string save = makeSave("store", 530, 1e6, false);
    const Saved before = readSave(save);
    struct Row {
        const char* name;
        int index;         // the row's place in the list at stage 530
        double price;      // diamonds
        double diamonds;   // diamonds it gives
        double gold, tokens;
        int cards;
        std::vector<int> after;  // kill frames after the tap's release
    };
    const Row rows[] = {
        {"gold pack", 1, 20, 0, 45000000, 0, 0, {0, 1, 2, 30}},
        {"rebirth tokens", 2, 100, 0, 0, 1386, 0, {0, 1, 2, 20, 60, 120, 200, 260}},
        // The video plays its sponsor break (five seconds) before it pays.
        {"free diamonds", 0, 0, 10, 0, 0, 0, {1, 2, 100, 200, 290, 320, 360, 400}},
    };
    for (const Row& row : rows) {
        const int click = 31;  // pressed on 30, released (clicked) on 31
        std::string script = "10 tap " + std::string(ui::tabStore) + "\n30 tap " + std::string(prog::storeRowPrefix) +
                             std::to_string(row.index) + "/" + std::string(prog::storeButtonChild) + "\n";
        std::vector<int> frames;
        for (int a : row.after) frames.push_back(click + a);
        auto points = play(save, std::string("store-") + std::to_string(row.index), script, frames);
        int bought = 0;
        for (const auto& k : points) {
            Saved s = readSave(k.restarted.saveDir);
            SCOPED_TRACE(std::string(row.name) + ", " + k.name);
            EXPECT_TRUE(s.nothingPending());
            double got = s.diamonds - (before.diamonds - row.price + row.diamonds);
            bool paid = row.price > 0 ? s.diamonds == before.diamonds - row.price + row.diamonds
                                      : s.diamonds == before.diamonds + row.diamonds;
            if (paid) {
                ++bought;
                EXPECT_GE(s.gold, before.gold + row.gold);  // timed guardian gold may come on top
                EXPECT_LT(s.gold, before.gold + row.gold + 1e12);
                EXPECT_DOUBLE_EQ(s.tokens, before.tokens + row.tokens);
                EXPECT_EQ(s.cards, before.cards + row.cards);
            } else {
                EXPECT_DOUBLE_EQ(s.diamonds, before.diamonds) << got;
                EXPECT_DOUBLE_EQ(s.tokens, before.tokens);
                EXPECT_EQ(s.cards, before.cards);
                EXPECT_LT(s.gold, before.gold + row.gold / 2 + 1);
            }
        }
        // Killed before the click it is not bought; from the click (or the video's reward) on it is.
        EXPECT_GT(bought, 0) << row.name;
        EXPECT_LT(bought, static_cast<int>(points.size())) << row.name;
    }
}

// A quest claim (4 diamonds) and an achievement claim (the first highest-stage tier: 5
// diamonds), killed just before and just after the click.
TEST_F(KillPoints, AClaimKilledAtAnyMomentPaysOnceWithItsCount) {
    std::string save = makeSave("claims", 530, 1e6, false);
    const Saved before = readSave(save);
    struct Claim {
        const char* name;
        std::string script;
        int click;
        double diamonds;
        Qwerty::Events count;
    };
    const Claim claims[] = {
        {"quest", "10 tap " + std::string(ui::tabQuest) + "\n30 tap " + std::string(ui::questClaim0) + "\n", 31, 4,
         Qwerty::event_achievement_quest_finished_count},
        {"achievement",
         "10 tap " + std::string(ui::buttonAchievement) + "\n40 tap " + std::string(prog::achievementClaimChild) + "\n", 41,
         5, Qwerty::event_achievement_progress_highest_stage},
    };
    for (const Claim& c : claims) {
        auto points = play(save, c.name, c.script, {c.click, c.click + 1, c.click + 2, c.click + 60});
        int paid = 0;
        for (const auto& k : points) {
            Saved s = readSave(k.restarted.saveDir);
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            EXPECT_TRUE(s.nothingPending());
            if (s.event(c.count) == 1) {
                ++paid;
                EXPECT_DOUBLE_EQ(s.diamonds, before.diamonds + c.diamonds);
            } else {
                EXPECT_EQ(s.event(c.count), 0);
                EXPECT_DOUBLE_EQ(s.diamonds, before.diamonds);
            }
            // The claimed quest's slot is emptied and rolled again exactly when it paid.
            if (std::string(c.name) == "quest") {
                EXPECT_EQ(s.quests[4] == 0, s.event(c.count) == 1);
            }
        }
        EXPECT_GT(paid, 0) << c.name;
        EXPECT_LT(paid, static_cast<int>(points.size())) << c.name;
    }
}

// A boss stage: stage 530 from a save at 529, enemies weak enough to fall at once. Its boss
// drops 1 + (530 - 500) / 10 + 25 = 29 tokens. Killed while they fly, at the clear and after,
// the boss is counted only with its tokens, and the tokens come once.
TEST_F(KillPoints, ABossStageKilledWithItsTokensInFlightKeepsThem) {
    std::string save = makeSave("boss", 529, 10, false);
    const Saved before = readSave(save);
    std::string script = "10 tap " + std::string(ui::buttonGo) + "\n";
    Saved whole = reference(save, "boss", script, 1000);
    ASSERT_EQ(whole.stage, 530);
    ASSERT_EQ(whole.event(Qwerty::event_achievement_bosses_killed), before.event(Qwerty::event_achievement_bosses_killed) + 1);
    ASSERT_DOUBLE_EQ(whole.tokens, before.tokens + 29);
    auto points = play(save, "boss", script, every(10, 350, 700));
    int counted = 0;
    for (const auto& k : points) {
        Saved s = readSave(k.restarted.saveDir);
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(s.nothingPending());
        bool bossCounted = s.event(Qwerty::event_achievement_bosses_killed) > before.event(Qwerty::event_achievement_bosses_killed);
        bool tokensIn = s.tokens == before.tokens + 29;
        EXPECT_TRUE(tokensIn || s.tokens == before.tokens) << s.tokens;
        if (bossCounted || s.stage == 530) {
            ++counted;
            EXPECT_TRUE(tokensIn);
            EXPECT_EQ(s.cards, whole.cards);
        }
        EXPECT_LE(s.cards, whole.cards);
    }
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, static_cast<int>(points.size()));
}

// The first challenge (ten stages, pumpkins as its currency) won with auto-advance on.
// Killed in its last stage, at the win and after: a challenge counted as finished has every
// pumpkin of the whole run, and no kill brings more pumpkins than the whole run did.
TEST_F(KillPoints, AChallengeWonKeepsItsCurrencyWithItsCount) {
    std::string save = makeSave("challenge", 529, 10, true);
    const Saved before = readSave(save);
    std::string script = "10 tap " + std::string(ui::buttonChallenge) + "\n40 tap " +
                         std::string(prog::challengeStartButton) + "\n";
    Saved whole = reference(save, "challenge", script, 6800);
    const auto finished = Qwerty::event_achievement_challenge_finished_count;
    ASSERT_EQ(whole.event(finished), before.event(finished) + 1);
    ASSERT_GT(whole.pumpkins, before.pumpkins);
    // Its last stage is cleared between frames 6000 and 6200 of this script and seed: killed
    // every 50 frames from 5950 to 6350, before, at and after the win with pumpkins in flight.
    auto points = play(save, "challenge", script, every(50, 5950, 6350));
    int won = 0;
    for (const auto& k : points) {
        Saved s = readSave(k.restarted.saveDir);
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(s.nothingPending());
        EXPECT_EQ(s.stage, 529);  // a challenge leaves the stage as it was
        EXPECT_LE(s.pumpkins, whole.pumpkins);
        EXPECT_GE(s.pumpkins, before.pumpkins);
        if (s.event(finished) > before.event(finished)) {
            ++won;
            EXPECT_EQ(s.pumpkins, whole.pumpkins);
        }
    }
    EXPECT_GT(won, 0);
    EXPECT_LT(won, static_cast<int>(points.size()));
}

// A stage lost: enemies far too strong for the heroes at stage 530 (a save at 529). At full
// fade the stage goes back twice (530 to 529, not a multiple of ten, then 528), with the
// enemy hit points of each step, in one frame: a kill leaves 529 or 528, never a retreat
// half done, and the enemy hit points went down exactly when the stage did.
TEST_F(KillPoints, ADefeatKilledAtAnyMomentRetreatsWholeOrNotAtAll) {
    std::string save = makeSave("defeat", 529, 1e12, false);
    const Saved before = readSave(save);
    std::string script = "10 tap " + std::string(ui::buttonGo) + "\n";
    Saved whole = reference(save, "defeat", script, 3000);
    ASSERT_EQ(whole.stage, 528);
    auto points = play(save, "defeat", script, every(150, 300, 3000));
    int retreated = 0;
    for (const auto& k : points) {
        Saved s = readSave(k.restarted.saveDir);
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(s.stage == 529 || s.stage == 528) << s.stage;
        EXPECT_EQ(s.enemyHp < before.enemyHp, s.stage == 528);
        if (s.stage == 528) {
            ++retreated;
            EXPECT_EQ(s.enemyHp, whole.enemyHp);
        }
    }
    EXPECT_GT(retreated, 0);
    EXPECT_LT(retreated, static_cast<int>(points.size()));
}

}  // namespace
