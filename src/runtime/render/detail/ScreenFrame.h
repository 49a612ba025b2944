#pragma once
// Inside the runtime only: the layout's frame on the output.
//
// When the output has the layout's frame size, cameras draw straight onto it. Otherwise
// (an output of another shape, or resized since the screen was last laid out) the cameras
// draw into a frame texture of Screen::width() x height(), which the end of the frame puts
// on the output scaled uniformly and centred, with the bands beside it carrying on the
// frame's edge rows (or columns), so the scenery and the dashboard run on to the edges.
//
// On the software renderer that frame is drawn in bands (see Bands.h) into a surface of its
// own, the band frame for as long as the output keeps another shape, and each list drawn
// there is copied into the frame texture (only its changed rows, when drawn by rows). What
// SDL draws onto the frame goes into the texture, which is read back into the surface before
// the bands draw again; the frame texture then goes onto the output as when SDL draws it all.
#include <SDL.h>

#include <vector>

#include "runtime/render/detail/FrameRows.h"

namespace rt::detail {

// The surface the software renderer draws its output into (null: not a software renderer).
void setOutputFrame(SDL_Surface* output);

// Start of a drawn frame: chooses where "the screen" is for this frame's cameras.
void beginScreenFrame(SDL_Renderer* sdl);
// The texture the cameras draw into for the screen, or null for the output itself.
SDL_Texture* screenTarget();
// The size in pixels of what the cameras draw into for the screen.
void screenTargetSize(SDL_Renderer* sdl, int& w, int& h);
// Whether a pass onto `target` is drawn in bands onto the layout's frame of its own.
bool screenTargetInBands(SDL_Texture* target);
// The bands are to draw onto `frame`: what SDL drew into the frame texture since is read
// back first.
void bandsWillDraw(SDL_Surface* frame);
// A list of the bands was drawn onto `frame`: all of it, or only the rows of `rows`.
void bandsDrew(SDL_Surface* frame, bool partial, const std::vector<RowSpan>& rows);
// Something other than the bands drew (or may draw) onto the frame this frame.
void screenFrameOtherDrawing();
// End of a drawn frame: the frame texture onto the output, bands beside it.
void endScreenFrame(SDL_Renderer* sdl);
void releaseScreenFrame();

}  // namespace rt::detail
