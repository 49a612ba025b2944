#pragma once
// Inside the runtime only: the software frame drawn in horizontal bands, one thread each.
// A pass drawn straight onto the frame records its fills and copies in one list; the list is
// then replayed by every band, clipped to its rows, in the order it was recorded, so every
// pixel is blended in the same order as on one thread and comes out the same. A crowded list
// is replayed while it is still being recorded: the bands follow the recording. Copies read
// image pixels that do not change while a frame is drawn (sprites, text images, kept scaled
// copies); anything else (triangles, added fills, mirrored or render-texture copies)
// first lets the bands finish, then goes through SDL as before.
#include <SDL.h>

#include <cstdint>

namespace rt::detail {

// Pixels a band may read while it draws.
struct BandImage {
    const void* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    Uint32 format = 0;
    uint64_t version = 0;  // of its content (see FrameRows.h): 0 unknown
};

// The surface the software renderer draws the screen into (null: none, everything goes
// through SDL). Set by RenderSystem::init.
void setBandFrame(SDL_Surface* frame);
SDL_Surface* bandFrame();
// n > 0: exactly n bands (tests, benchmarks); 0: as many as the machine's cores allow (the
// HOLDLINE_DRAW_BANDS environment variable, when set, forces the count too).
void setBandCount(int n);
int bandCount();
// Whether the count is forced (by setBandCount or the environment) rather than the machine's.
bool bandCountForced();

// The pixels of an image texture (a streaming texture of the software renderer); false when
// the bands cannot read it.
bool bandImageOf(SDL_Texture* tex, BandImage& out);

// Recording, on the main thread. `clip`: null for none. A fill sets the pixels to the colour;
// a blended fill lays the colour over them by its alpha (false: not on this frame's format).
void bandFill(const SDL_Rect& dst, SDL_Color c, const SDL_Rect* clip);
bool bandBlendFill(const SDL_Rect& dst, SDL_Color c, const SDL_Rect* clip);
// src and dst of the same size: copied; otherwise stretched (linearly, as SDL's software
// renderer stretches a texture of linear scaling) first, then copied. false: not recorded
// (an image or a stretch the bands do not take).
bool bandCopy(const BandImage& img, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod, SDL_BlendMode blend,
              const SDL_Rect* clip);
// A command of whole rows y0 .. y1 - 1 (`cost`: its work on each of them, as pixels touched):
// each band calls draw(context, frame, a, b, alone) on its thread for the rows a .. b - 1 it
// holds of them, in the list's order. It changes only the frame's pixels on those rows, and
// the same way however the rows are cut; `alone`: the list is drawn on this thread only (the
// command may share its rows out to threads of its own). `context` is read until the list is
// drawn. Such a command counts as changed in every frame. false: no list is being recorded.
using BandRowsFn = void (*)(void* context, SDL_Surface* frame, int y0, int y1, bool alone);
bool bandRows(int y0, int y1, int cost, BandRowsFn draw, void* context);
// Work the drawing threads may take up while the next list (or the one being recorded) is
// recorded, before they draw it: work(context, 0) .. work(context, count - 1), each taken at
// most once; what none has taken when the list is drawn is left. Gone once a list is drawn.
void bandPrework(void (*work)(void*, int), void* context, int count);
bool bandsPending();
// Counts the lists drawn: a command recorded while it read n is drawn once it reads past n.
uint64_t bandListsDrawn();
// Draws what SDL has queued, then what was recorded, and waits until it is drawn. A list
// drawn on a frame that holds the last frame's list (see FrameRows.h) is compared with it
// command by command, and drawn only on the rows where the two differ.
void drawBands(SDL_Renderer* sdl);
// Other work of the frame on the bands' threads, awake for a moment after they have drawn:
// task(context, 0) .. task(context, count - 1), taken in that order, on them and this thread;
// returns once all are done. false (nothing run): the bands hold no threads now.
bool runOnBandThreads(int count, void (*task)(void*, int), void* context);
// Stops the threads and frees the list and the scratch (renderer going).
void releaseBands();

}  // namespace rt::detail
