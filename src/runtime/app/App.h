#pragma once
// The application: opens SDL, the save store and the main scene, then runs the frame loop
// in a window or headless (a software renderer into a surface, for tests and benchmarks).
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/app/RendererChoice.h"

namespace rt {

struct AppOptions {
    bool headless = false;
    int frames = -1;                 // frame steps to run; -1 = until quit
    uint64_t seed = 0;
    bool seedGiven = false;          // false: seeded from the clock (headless runs default to 0)
    std::string saveDir;             // empty: $HOLDLINE_SAVE_DIR, else the SDL pref path
    std::string scriptPath;          // automation script (see Script.h)
    std::string screenshotPath;      // PNG written after the last frame
    std::string dumpPath;            // scene dump (JSON) written after the last frame
    int width = 540, height = 960;   // window size (points) or headless surface size (pixels)
    // A window that the display cannot hold (a small laptop screen, a phone's size asked
    // for) is made smaller, keeping its shape, to fit the display's usable area. false: as
    // given.
    bool fitWindowToDisplay = true;
    // Headless runs draw only the frames a screenshot needs (the final one, a script's
    // screenshot or dump); true draws every frame, for draw benchmarks and tests of the
    // camera hooks, which run only on drawn frames. A window draws every presented frame.
    bool drawEveryFrame = false;
    // A window's renderer: `Auto` takes the accelerated one unless it is a software
    // rasteriser, then draws as headless does, into the window's surface.
    RendererChoice renderer = RendererChoice::Auto;
    std::string scenePath = "scenes/main";  // resource path, or an absolute path to a .json file
};

// Lifecycle events the game hears about (it saves pending data on Background and Quit).
enum class AppEvent { Pause, Resume, Background, Quit };

class App {
public:
    // Runs the game; returns the process exit status (0 ok, 1 a failure during the run).
    static int run(const AppOptions& options, std::function<void()> registerGameComponents);
    // The loop ends after the current frame.
    static void quit();
    static bool quitRequested();

    static void setTargetFrameRate(int fps);  // the game steps stay at 60 Hz; kept for the game
    static int targetFrameRate();
    static void setScreenSleep(bool allowed);
    static bool isHeadless();
    static bool inBackground();
    static bool isRunning();
    static int64_t framesRun();  // frame steps completed by the current run

    // One hook for the game: paused (focus lost), resumed, gone to the background, quitting.
    static void setLifecycleHook(std::function<void(AppEvent)> hook);
};

}  // namespace rt
