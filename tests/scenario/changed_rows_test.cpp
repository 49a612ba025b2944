// A played battle drawn every frame, with taps all over the screen (panels opened, drops
// picked, buttons pressed): drawn only on the rows that changed, every screenshot has the
// bytes of the same run drawn whole every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "scenario/harness.h"

using scenario::Result;
using scenario::RunOptions;

namespace {

// Go, then a tap somewhere every few frames (a seeded sequence), and a screenshot into `dir`
// every 45 frames.
std::string tapsAndShots(const std::string& dir, int frames) {
    std::string script = "10 tap buttonGo\n";
    uint32_t r = 12345;
    auto next = [&r](uint32_t n) {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) % n;
    };
    for (int f = 30; f < frames; f += 4 + static_cast<int>(next(12))) {
        const std::string at = std::to_string(5 + next(310)) + " " + std::to_string(5 + next(559));
        script += std::to_string(f) + " press " + at + "\n";
        script += std::to_string(f + 1 + static_cast<int>(next(3))) + " release " + at + "\n";
    }
    for (int f = 45; f < frames; f += 45) script += std::to_string(f) + " screenshot " + dir + "/shot" + std::to_string(f) + ".png\n";
    return script;
}

Result play(const scenario::TempDir& shots, bool whole) {
    RunOptions run;
    run.frames = 900;
    run.script = tapsAndShots(shots.path(), run.frames);
    run.extraArgs = {"--draw-every-frame"};
    run.dump = false;
    if (whole) setenv("HOLDLINE_FULL_REDRAW", "1", 1);
    Result r = scenario::runGame(run);
    unsetenv("HOLDLINE_FULL_REDRAW");
    return r;
}

TEST(ChangedRows, APlayedBattleShowsTheBytesOfFramesDrawnWhole) {
    scenario::TempDir byRows, whole;
    const Result a = play(byRows, false);
    const Result b = play(whole, true);
    ASSERT_EQ(a.status, 0) << a.stderrText;
    ASSERT_EQ(b.status, 0) << b.stderrText;
    int compared = 0;
    for (int f = 45; f < 900; f += 45) {
        const std::string name = "/shot" + std::to_string(f) + ".png";
        const std::string shot = scenario::readFile(byRows.path() + name);
        ASSERT_FALSE(shot.empty()) << "no screenshot at frame " << f;
        EXPECT_TRUE(shot == scenario::readFile(whole.path() + name)) << "the screenshot at frame " << f << " differs";
        ++compared;
    }
    EXPECT_EQ(compared, 19);
}

}  // namespace
