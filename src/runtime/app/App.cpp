#include "runtime/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/app/Dump.h"
#include "runtime/app/FixedStep.h"
#include "runtime/app/RendererChoice.h"
#include "runtime/app/Script.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"

namespace rt {

namespace {

constexpr double kStep = 1.0 / FixedStep::stepsPerSecond;

struct AppState {
    bool running = false;
    bool headless = false;
    bool quitRequested = false;
    bool background = false;
    bool focusLost = false;
    bool paused = false;  // focusLost || background, as last announced
    bool needsRedraw = false;  // the window was uncovered or resized while no step draws
    bool screenSleepAllowed = false;  // the screen stays on while the game runs in a window
    int targetFrameRate = 60;
    int64_t framesRun = 0;
    std::function<void(AppEvent)> hook;
};

AppState g;

void announce(AppEvent e) {
    if (g.hook) g.hook(e);
}

// Steps and sound stop while the window has no focus or the app is in the background.
void updatePause() {
    bool shouldPause = g.focusLost || g.background;
    if (shouldPause == g.paused) return;
    g.paused = shouldPause;
    Audio::pauseAll(shouldPause);
    announce(shouldPause ? AppEvent::Pause : AppEvent::Resume);
}

void enterBackground() {
    if (g.background) return;
    g.background = true;
    updatePause();
    announce(AppEvent::Background);
    // The game has saved what it holds; make it durable before the system may kill us.
    Prefs::instance().commitFrame();
    Prefs::instance().flush();
}

void leaveBackground() {
    if (!g.background) return;
    g.background = false;
    updatePause();
}

std::string chooseSaveDir(const AppOptions& o) {
    if (!o.saveDir.empty()) return o.saveDir;
    if (const char* env = std::getenv("HOLDLINE_SAVE_DIR"); env && *env) return env;
    std::string dir;
    if (char* p = SDL_GetPrefPath("holdline", "holdline")) {
        dir = p;
        SDL_free(p);
    }
    if (dir.empty()) dir = ".";
    return dir;
}

// The drawing target: a window with its renderer, or a surface with a software renderer.
// A window without a real GPU is drawn like the headless surface, into a frame of our own
// that each present copies into the window's surface.
struct Backend {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    bool softwareWindow = false;  // `surface` is the window's frame, shown by present()
    int pixelW = 0, pixelH = 0;
    // The software window shows only the rows a frame changed while its surface is the one
    // shown last, whole; anything the window went through (a resize, being uncovered) shows
    // the whole frame again.
    SDL_Surface* shown = nullptr;
    void* shownPixels = nullptr;
    bool showWhole = true;
    std::vector<std::pair<int, int>> rows;  // kept: a present allocates nothing
    std::vector<SDL_Rect> rects;

    // `choice`: the renderer of a window, `Auto` settled by a probe before SDL started
    // when there was one.
    bool open(const AppOptions& o, RendererChoice choice) {
        if (o.headless) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
            if (!surface) return fail("cannot make the frame surface");
            renderer = SDL_CreateSoftwareRenderer(surface);
            if (!renderer) return fail("cannot make the software renderer");
        } else {
            int w = o.width, h = o.height;
            if (o.fitWindowToDisplay) fitToDisplay(w, h);
            window = SDL_CreateWindow("holdline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window) return fail("cannot open the window");
            if (choice != RendererChoice::Software) {
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                if (!renderer) {
                    Log::debugf("no accelerated renderer ({}); drawing in software", SDL_GetError());
                } else if (choice == RendererChoice::Auto && isSoftwareRasteriser(renderer)) {
                    Log::debugf("the accelerated renderer rasterises on the CPU; drawing in software");
                    SDL_DestroyRenderer(renderer);
                    renderer = nullptr;
                }
            }
            if (!renderer && !openSoftwareWindow()) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer) return fail("cannot make a renderer");
        }
        refreshSize();
        return true;
    }

    // The software window: a frame the size of the window's surface, drawn by a software
    // renderer exactly as the headless surface is. The window's surface is a plain
    // framebuffer (not one SDL would emulate with a texture of an accelerated renderer).
    bool openSoftwareWindow() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        if (!ws) {
            Log::debugf("no window surface ({})", SDL_GetError());
            return false;
        }
        return makeFrame(ws->w, ws->h);
    }

    bool makeFrame(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
        if (!r) {
            if (s) SDL_FreeSurface(s);
            Log::debugf("no software frame of {} x {} ({})", w, h, SDL_GetError());
            return false;
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // copied over the window as it is
        surface = s;
        renderer = r;
        softwareWindow = true;
        return true;
    }

    // A resized software window gets a frame of its new size (and the drawing a new
    // renderer, its textures made again as they are drawn).
    void resizeFrame() {
        if (!softwareWindow) return;
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        if (!ws || (ws->w == surface->w && ws->h == surface->h)) return;
        SDL_Surface* oldSurface = surface;
        SDL_Renderer* oldRenderer = renderer;
        if (!makeFrame(ws->w, ws->h)) {
            surface = oldSurface;
            renderer = oldRenderer;
            return;
        }
        RenderSystem::init(renderer, surface);  // lets go of everything made for the old one
        SDL_DestroyRenderer(oldRenderer);
        SDL_FreeSurface(oldSurface);
    }

    // Shrinks w x h, keeping its shape, to fit the first display's usable area less room
    // for the window's frame. A display that tells nothing leaves the size alone.
    static void fitToDisplay(int& w, int& h) {
        constexpr int kFrameRoom = 48;
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= kFrameRoom || r.h <= kFrameRoom) return;
        double scale = std::min(double(r.w - kFrameRoom) / w, double(r.h - kFrameRoom) / h);
        if (scale >= 1) return;
        w = std::max(1, int(w * scale));
        h = std::max(1, int(h * scale));
        Log::debugf("window made {} x {} to fit the display", w, h);
    }

    bool fail(const char* what) {
        Log::errorf("{}: {}", what, SDL_GetError());
        return false;
    }

    // The drawable's size in pixels becomes the screen's output: the layout is fitted into
    // it again, at start-up and after every resize.
    void refreshSize() {
        int w = 0, h = 0;
        if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
            pixelW = w;
            pixelH = h;
            Screen::setSize(w, h);
        }
    }

    // Window coordinates (points) to pixels of the layout's frame (the drawable may have
    // more pixels than points on high-density screens).
    Vec2 toPixel(int x, int y) const {
        int ww = 0, wh = 0;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        float sx = ww > 0 ? float(Screen::outputWidth()) / float(ww) : 1.f;
        float sy = wh > 0 ? float(Screen::outputHeight()) / float(wh) : 1.f;
        return Screen::toFrame({float(x) * sx, float(y) * sy});
    }
    // A touch position (0..1 of the window) in the same pixels.
    static Vec2 touchPixel(float x, float y) {
        return Screen::toFrame({x * float(Screen::outputWidth()), y * float(Screen::outputHeight())});
    }

    void present() {
        if (!renderer) return;
        if (!softwareWindow) {
            SDL_RenderPresent(renderer);
            return;
        }
        const bool changedRows = RenderSystem::rowsToShow(rows);
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        if (!ws) {
            showWhole = true;
            return;
        }
        const bool sameSize = ws->w == surface->w && ws->h == surface->h;
        if (changedRows && !showWhole && sameSize && ws == shown && ws->pixels == shownPixels) {
            if (rows.empty()) return;  // nothing changed: the window shows this frame already
            rects.clear();
            for (auto [y0, y1] : rows) {
                SDL_Rect r{0, y0, surface->w, y1 - y0}, to = r;
                SDL_BlitSurface(surface, &r, ws, &to);
                rects.push_back(r);
            }
            SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
            return;
        }
        if (sameSize)
            SDL_BlitSurface(surface, nullptr, ws, nullptr);
        else
            SDL_BlitScaled(surface, nullptr, ws, nullptr);  // until the resize is seen
        SDL_UpdateWindowSurface(window);
        shown = ws;
        shownPixels = ws->pixels;
        showWhole = !sameSize;
    }

    void close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        surface = nullptr;
        window = nullptr;
    }
};

// Window events into Input and the app's state.
void pollEvents(Backend& b, SDL_FingerID& primaryFinger, bool& hasPrimary) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: App::quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: leaveBackground(); break;
            case SDL_APP_TERMINATING: App::quit(); break;
            case SDL_WINDOWEVENT:
                b.showWhole = true;  // resized, uncovered, shown again: the whole frame next
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: g.focusLost = true; updatePause(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: g.focusLost = false; updatePause(); break;
                    case SDL_WINDOWEVENT_EXPOSED: g.needsRedraw = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        b.resizeFrame();
                        b.refreshSize();
                        g.needsRedraw = true;
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    Input::pressBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 p = b.toPixel(e.button.x, e.button.y);
                    Input::moveTo(p);
                    Input::pressAt(p);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::releaseAt(b.toPixel(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::moveTo(b.toPixel(e.motion.x, e.motion.y));
                break;
            // Touch: the first finger down is the pointer until it lifts; others are ignored,
            // and so are the touch copies SDL may make of mouse clicks.
            case SDL_FINGERDOWN:
                if (!hasPrimary && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                    hasPrimary = true;
                    primaryFinger = e.tfinger.fingerId;
                    Vec2 p = Backend::touchPixel(e.tfinger.x, e.tfinger.y);
                    Input::moveTo(p);
                    Input::pressAt(p);
                }
                break;
            case SDL_FINGERMOTION:
                if (hasPrimary && e.tfinger.fingerId == primaryFinger)
                    Input::moveTo(Backend::touchPixel(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (hasPrimary && e.tfinger.fingerId == primaryFinger) {
                    hasPrimary = false;
                    Input::releaseAt(Backend::touchPixel(e.tfinger.x, e.tfinger.y));
                }
                break;
            default: break;
        }
    }
}

bool quitting() { return g.quitRequested || Input::quitRequested(); }

}  // namespace

// ---------------------------------------------------------------------------------------

int App::run(const AppOptions& options, std::function<void()> registerGameComponents) {
    if (g.running) {
        Log::error("App::run called while the game is already running");
        return 1;
    }
    // A file-size limit makes a write fail (and the failure is reported) instead of
    // killing the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // The whole script is read before anything starts: a bad line stops the run at once.
    ScriptRunner runner;
    bool haveScript = !options.scriptPath.empty();
    if (haveScript) {
        ScriptError err;
        auto cmds = Script::load(options.scriptPath, err);
        if (!cmds) {
            Log::errorf("script {}: {}", options.scriptPath, err.message);
            return 2;
        }
        runner = ScriptRunner(std::move(*cmds));
    }
    if (options.width <= 0 || options.height <= 0) {
        Log::errorf("bad screen size {} x {}", options.width, options.height);
        return 2;
    }

    auto hook = std::move(g.hook);
    g = AppState{};
    g.hook = std::move(hook);
    g.running = true;
    g.headless = options.headless;

    if (options.headless) {
        // The dummy driver must be chosen before SDL starts; nothing is shown or heard.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    }
    // Whether this machine's accelerated renderer is a real GPU, asked before SDL starts here.
    RendererChoice choice = options.renderer;
    if (!options.headless && choice == RendererChoice::Auto) {
        std::string driver;
        if (auto probed = probeAcceleratedRenderer(driver)) {
            choice = *probed;
            Log::debugf("renderer: {}{}", choice == RendererChoice::Gpu ? "the GPU" : "software",
                        driver.empty() ? std::string() : " (the accelerated renderer is \"" + driver + "\")");
        }
    }
    Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (!options.headless) flags |= SDL_INIT_AUDIO;
    if (SDL_Init(flags) != 0) {
        // Without sound the game still plays.
        Log::errorf("SDL start failed ({}); trying without sound", SDL_GetError());
        if (!(flags & SDL_INIT_AUDIO) || SDL_Init(flags & ~SDL_INIT_AUDIO) != 0) {
            Log::errorf("SDL start failed: {}", SDL_GetError());
            g.running = false;
            return 1;
        }
    }

    Backend backend;
    if (!backend.open(options, choice)) {
        backend.close();
        SDL_Quit();
        g.running = false;
        return 1;
    }
    RenderSystem::init(backend.renderer, backend.surface);
    // A window the system sized otherwise than asked (before the game lays itself out) is
    // laid out at the size it got.
    if (!options.headless) SDL_PumpEvents();
    backend.refreshSize();
    if (!options.headless) SDL_DisableScreenSaver();
    Audio::open(options.headless);

    std::string saveDir = chooseSaveDir(options);
    {
        std::error_code ec;
        std::filesystem::create_directories(saveDir, ec);
    }
    // A store that cannot be had has said why in the log (once); play goes on unsaved.
    Prefs::instance().open(saveDir);

    uint64_t seed = options.seed;
    if (!options.seedGiven && !options.headless)
        seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::seed(seed);
    Clock::reset();
    Input::reset();

    registerRuntimeComponents();
    if (registerGameComponents) registerGameComponents();

    auto scene = std::make_unique<Scene>();
    scene->makeCurrent();
    int status = 0;
    if (!scene->loadSceneFile(options.scenePath)) {
        Log::errorf("the scene \"{}\" could not be loaded", options.scenePath);
        status = 1;
    }

    int frames = options.frames;
    if (frames < 0 && options.headless && haveScript) frames = std::max(1, runner.lastFrame());

    bool captured = false;
    int64_t lastDrawn = 0;  // the last frame step that was drawn
    auto finalCaptures = [&] {
        captured = true;
        if (!options.screenshotPath.empty()) {
            // A run stopped from outside may end on a frame that was not drawn.
            if (lastDrawn != g.framesRun) RenderSystem::renderFrame(*scene);
            if (!RenderSystem::saveScreenshot(options.screenshotPath)) status = 1;
        }
        if (!options.dumpPath.empty() && !writeDump(*scene, options.dumpPath)) status = 1;
    };

    // Headless, the frames nobody sees are not drawn: only the last one when a screenshot
    // is wanted, and those the script captures (unless every frame is to be drawn).
    bool finalShot = !options.headless || options.drawEveryFrame || !options.screenshotPath.empty();

    // One frame step, in the fixed phase order; `draw` false skips the drawing (catch-up,
    // or headless) but not the layout, so the scene does not depend on what was drawn.
    // Returns whether the frame was drawn.
    auto stepFrame = [&](bool draw) {
        int frameNo = int(g.framesRun + 1);
        Clock::advance(kStep);
        Input::beginFrame();
        runner.beginFrame(frameNo, *scene, Screen::width(), Screen::height());
        Input::dispatch();                      // (1) press and release callbacks
        scene->step();                          // (2)-(4) starts, frame steps, due calls
        bool last = (frames >= 0 && frameNo >= frames) || quitting();
        draw = draw || (last && finalShot) || runner.hasCaptureAt(frameNo);
        if (draw) {
            RenderSystem::renderFrame(*scene);  // (5)
            lastDrawn = frameNo;
        } else {
            RenderSystem::layoutFrame(*scene);
        }
        scene->runEndOfFrame();                 // (6) destroys of the frame, then the commit
        Prefs::instance().commitFrame();
        g.framesRun = frameNo;
        runner.endFrame(frameNo, *scene);
        if (last || quitting()) finalCaptures();
        return draw;
    };

    if (status == 0) {
        if (options.headless) {
            while (!quitting() && (frames < 0 || g.framesRun < frames)) {
                // Only an interrupt (SDL turns SIGINT and SIGTERM into SDL_QUIT) gets in.
                SDL_Event e;
                while (SDL_PollEvent(&e))
                    if (e.type == SDL_QUIT) App::quit();
                if (quitting()) break;
                if (stepFrame(options.drawEveryFrame)) backend.present();  // (7)
            }
        } else {
            SDL_FingerID finger = 0;
            bool hasFinger = false;
            FixedStep clock(SDL_GetPerformanceFrequency());
            Uint64 last = SDL_GetPerformanceCounter();
            while (!quitting() && (frames < 0 || g.framesRun < frames)) {
                pollEvents(backend, finger, hasFinger);
                if (quitting()) break;
                if (g.paused) {
                    // No steps while paused, but an uncovered or resized window shows the
                    // paused game again rather than stale or blank pixels.
                    if (g.needsRedraw) {
                        g.needsRedraw = false;
                        RenderSystem::renderFrame(*scene);
                        backend.present();
                    }
                    SDL_WaitEventTimeout(nullptr, 100);
                    last = SDL_GetPerformanceCounter();
                    clock.reset();
                    continue;
                }
                Uint64 now = SDL_GetPerformanceCounter();
                int steps = clock.advance(now - last);
                last = now;
                if (frames >= 0) steps = int(std::min<int64_t>(steps, frames - g.framesRun));
                bool drew = false;
                for (int i = 0; i < steps; ++i) {
                    if (i > 0) {
                        // Catch-up steps see the events that came in meanwhile, and stop
                        // at a pause or a quit like the first.
                        pollEvents(backend, finger, hasFinger);
                        if (quitting() || g.paused) break;
                    }
                    drew = stepFrame(i == steps - 1);
                }
                if (drew)
                    backend.present();  // (7)
                else if (steps == 0)
                    // Asleep until the next step is due (a vsync'd present waits by itself).
                    SDL_Delay(std::max<Uint32>(1, Uint32(clock.ticksToNextStep() * 1000 / SDL_GetPerformanceFrequency())));
            }
        }
    }
    // A run stopped from outside (window closed, interrupt) still leaves its files.
    if (status == 0 && !captured && g.framesRun > 0) finalCaptures();
    if (status == 0) runner.finish();
    if (runner.failures() > 0 && status == 0) status = 1;

    // Quit: the game saves what it holds, the store is made durable, then everything closes.
    announce(AppEvent::Quit);
    Prefs::instance().commitFrame();
    Prefs::instance().flush();
    scene.reset();
    Prefs::instance().close();
    Audio::close();
    RenderSystem::shutdown();
    Resources::clearCache();
    backend.close();
    Input::reset();
    SDL_Quit();
    g.hook = nullptr;
    g.running = false;
    return status;
}

void App::quit() { g.quitRequested = true; }
bool App::quitRequested() { return g.quitRequested; }

void App::setTargetFrameRate(int fps) { g.targetFrameRate = fps > 0 ? fps : 60; }
int App::targetFrameRate() { return g.targetFrameRate; }

void App::setScreenSleep(bool allowed) {
    g.screenSleepAllowed = allowed;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool App::isHeadless() { return g.headless; }
bool App::inBackground() { return g.background; }
bool App::isRunning() { return g.running; }
int64_t App::framesRun() { return g.framesRun; }

void App::setLifecycleHook(std::function<void(AppEvent)> hook) { g.hook = std::move(hook); }

}  // namespace rt
