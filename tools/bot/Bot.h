#pragma once
// A bot that plays the real game in this process, headless, as a person would: it taps Go and
// the drops, levels heroes, opens the tabs and windows and taps what they offer, pauses and
// resumes, and now and then taps anywhere. After every stage it checks the save state and the
// store against each other and the log for errors. The same seed plays the same game.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rt {
class Object;
class Scene;
}  // namespace rt
class engine;

namespace bot {

struct Options {
    uint64_t seed = 1;
    int stages = 30;                  // stop after this many stage ends (clears and defeats)
    int64_t maxFrames = 0;            // 0: no limit but the stages
    std::string saveDir;              // made when missing; the store holdline.db lives there
    bool farSave = false;             // start from a save far into the game
    // When set: a line per commit, "FRAME DIGEST", written before it, with the moments of that
    // frame after it ("FRAME DIGEST rebirth purchase ..."): what was paid for or earned then.
    // The first line of a session says whether what the save held on its way was credited at
    // start-up: "0 start ok" or "0 start failed: WHAT".
    std::string digestLog;
    bool quiet = false;
};

struct Report {
    int stagesEnded = 0;
    int stagesCleared = 0;
    int highestStage = 0;
    int64_t frames = 0;
    double gameHours = 0;
    double wallSeconds = 0;
    long rssStartKb = 0, rssEndKb = 0;  // after the first stage end, and at the end
    int errorLines = 0;                 // error lines the bot did not cause on purpose
    std::vector<std::string> failures;  // broken invariants
    std::vector<std::string> errors;    // the error lines themselves (first few)
    // What the run did: the save's own counters at the end, and the windows opened.
    std::vector<std::pair<std::string, long long>> played;
};

// A digest of the values the store holds now under the save state's keys.
uint64_t storeDigest();
// Writes a save far into the game into the (open) store: stage, currencies, heroes, weapons,
// guardians, cards, materials.
void writeFarSave();

class Bot {
public:
    explicit Bot(Options options);
    ~Bot();
    // Plays until the stages are done or the frame limit is hit.
    Report run();

private:
    void frame();
    void act();
    void tapObject(rt::Object* o);
    void tapPixel(float x, float y);
    bool tapNamed(std::string_view name);
    std::vector<rt::Object*> clickables() const;
    void checkInvariants(const char* when);
    // What the store holds at the start and what the first frame must have made of it.
    struct Ledger {
        bool saved = false;
        double gold = 0, diamonds = 0, tokens = 0;
        int cards = 0, materials = 0;
    };
    static Ledger storedLedger(bool withPending);
    Ledger currentLedger() const;
    void checkStartCredit();
    // What this frame paid for or earned, for the digest log.
    struct Watch {
        int rebirthState = 0;
        double diamonds = 0;
        std::vector<int> events;
        double tokensInFlight = 0;
    };
    Watch watch() const;
    std::string momentsSince(const Watch& before) const;
    void onStageEnded();
    int chance(int percent);

    Options opt_;
    std::mt19937_64 rng_;
    std::unique_ptr<rt::Scene> scene_;
    engine* game_ = nullptr;
    Report report_;
    int64_t frameNo_ = 0;
    int lastStage_ = 0;
    bool releasePending_ = false;
    float releaseX_ = 0, releaseY_ = 0;
    int idleFrames_ = 0;
    std::vector<bool> windowWasOpen_;
    std::vector<long long> windowOpened_;
    FILE* digestFile_ = nullptr;
    Ledger startLedger_;
};

}  // namespace bot
