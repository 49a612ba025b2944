#pragma once
// The frame's drawing, for the app. No SDL type appears here: the renderer is passed as a
// plain pointer (an SDL_Renderer*).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class Scene;

class RenderSystem {
public:
    // Takes the SDL_Renderer the app made (software or accelerated). Sets the Screen size
    // from its output size when the Screen has none. Logs once whether custom blend modes
    // work there. `frameSurface`: the SDL_Surface a software renderer draws into, when the
    // app made it; the screen is then drawn on it in bands, on several threads.
    static bool init(void* sdlRenderer, void* frameSurface = nullptr);
    // Frees the GPU textures (text images, sprite textures, render textures). The app calls
    // it before destroying the renderer.
    static void shutdown();
    static void* nativeRenderer();
    // Draws every enabled camera of the scene by depth, with the camera hooks. Does not
    // present.
    static void renderFrame(Scene& scene);
    // What renderFrame() does to the scene besides drawing: layout groups arrange their
    // children and scroll views place their content. A step that is not drawn calls it, so
    // the scene is the same whether a frame is drawn or not.
    static void layoutFrame(Scene& scene);
    // Writes the last drawn frame (the screen) as a PNG. false (and a log line) on failure.
    static bool saveScreenshot(const std::string& pngPath);
    static bool customBlendSupported();
    // Axis-aligned, unmirrored quads are filled or copied as rectangles (on by default);
    // off, every quad goes through the triangle path. For tests and benchmarks that compare.
    static void setRectanglePath(bool on);
    static bool rectanglePath();
    // Outline buffers kept as channel numbers where their pass can be (on by default); off,
    // they are always drawn and read back as pixels. For tests and benchmarks that compare.
    static void setChannelBuffers(bool on);
    static bool channelBuffers();
    // Bands the software frame is drawn in (one thread each, the same pixels whatever the
    // count): n > 0 forces n, 0 lets the machine's cores decide (the default; the
    // HOLDLINE_DRAW_BANDS environment variable forces a count too). drawBands(): the count
    // used, 0 when the frame is not drawn in bands.
    static void setDrawBands(int n);
    static int drawBands();
    // A frame on the software frame is drawn only on the rows whose drawing changed since
    // the last frame (the same pixels as a full draw); off, every frame is drawn whole. On
    // by default (the HOLDLINE_FULL_REDRAW environment variable set to 1 turns it off).
    static void setChangedRowsOnly(bool on);
    static bool changedRowsOnly();
    // The rows of the software frame changed since the last call, as pairs of the first row
    // and the row past the last (top to bottom, in `rows`, reused); false when the whole
    // frame is to be shown (drawn whole, or a new frame).
    static bool rowsToShow(std::vector<std::pair<int, int>>& rows);
    // An output of another shape than the layout's: the layout's frame is drawn in bands
    // (and by changed rows) into a frame of its own, then put on the output (on by default;
    // the same pixels as SDL drawing it). Off, SDL draws it into its frame texture. The
    // HOLDLINE_SHAPED_FRAME_SDL environment variable set to 1 turns it off too.
    static void setShapedFrameBands(bool on);
    static bool shapedFrameBands();
    // Statistics of the last frame (tests and benchmarks).
    struct Stats {
        int renderersDrawn = 0;
        int geometryCalls = 0;
        int copyCalls = 0;       // rectangles filled or copied whole (axis-aligned quads)
        int textImagesMade = 0;  // text rasterisations (cache misses) in the frame
        int channelPasses = 0;   // camera passes kept as channel numbers (outline buffers)
    };
    static Stats lastFrameStats();
    // Frames drawn since start (a redraw without a step counts too).
    static int64_t framesRendered();
    // init() calls it; it may be called any number of times.
    // Makes sure the runtime's component types (render ones included) are registered with the
    // ComponentRegistry: the same as registerRuntimeComponents().
    static void registerComponents();
};

}  // namespace rt
