// A played battle drawn every frame, with taps all over the screen (panels opened, drops
// picked, buttons pressed): drawn only on the rows that changed, every screenshot has the
// bytes of the same run drawn whole every frame. And the software window, shown by rows:
// what it shows after a frame is that frame.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenario/harness.h"

using scenario::Result;
using scenario::RunOptions;

namespace {

// Go, then a tap somewhere every few frames (a seeded sequence), and a screenshot into `dir`
// every 45 frames.
std::string tapsAndShots(const std::string& dir, int frames, int shotEvery = 45) {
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
    for (int f = shotEvery; f < frames; f += shotEvery) script += std::to_string(f) + " screenshot " + dir + "/shot" + std::to_string(f) + ".png\n";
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

// The window's own pixels, as SDL's dummy display saves them (a picture of the window's
// surface each time it is shown, in the folder the game runs in): every screenshot of a frame
// the window showed must be one of those pictures, byte for byte.
void windowShowsEveryFrameAsDrawn(int w, int h) {
    namespace fs = std::filesystem;
    scenario::TempDir run;
    const std::string script = run.file("taps.txt");
    std::ofstream(script) << tapsAndShots(run.path(), 180, 15);
    const fs::path was = fs::current_path();
    fs::current_path(run.path());
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const Result r = scenario::runBinary({"--renderer", "software", "--size", size, "--save-dir", run.file("save"),
                                          "--script", script, "--frames", "180", "--seed", "3"});
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    fs::current_path(was);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    std::vector<std::vector<Uint8>> shown;  // RGB bytes of each picture of the window
    for (const auto& e : fs::directory_iterator(run.path())) {
        if (e.path().extension() != ".bmp") continue;
        SDL_Surface* bmp = SDL_LoadBMP(e.path().c_str());
        ASSERT_NE(bmp, nullptr) << SDL_GetError();
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(bmp);
        ASSERT_NE(rgb, nullptr);
        std::vector<Uint8> bytes;
        for (int y = 0; y < rgb->h; ++y) {
            const auto* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
            bytes.insert(bytes.end(), row, row + rgb->w * 3);
        }
        SDL_FreeSurface(rgb);
        shown.push_back(std::move(bytes));
    }
    ASSERT_FALSE(shown.empty()) << "the window was never shown";
    int shots = 0;
    for (int f = 15; f < 180; f += 15) {
        scenario::Picture shot(run.path() + "/shot" + std::to_string(f) + ".png");
        ASSERT_TRUE(shot.ok()) << "no screenshot at frame " << f;
        ASSERT_EQ(shot.width(), w);
        ASSERT_EQ(shot.height(), h);
        std::vector<Uint8> bytes;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const scenario::Rgb c = shot.at(x, y);
                bytes.insert(bytes.end(), {static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b)});
            }
        bool found = false;
        for (const auto& s : shown) found = found || s == bytes;
        EXPECT_TRUE(found) << "the window never showed the frame " << f << " as drawn";
        ++shots;
    }
    EXPECT_EQ(shots, 11);
}

TEST(ChangedRows, TheSoftwareWindowShowsEveryFrameAsDrawn) { windowShowsEveryFrameAsDrawn(270, 480); }

// Taller than the layout: the layout's frame is put on the window's frame by rows.
TEST(ChangedRows, ATallerSoftwareWindowShowsEveryFrameAsDrawn) { windowShowsEveryFrameAsDrawn(270, 560); }

}  // namespace
