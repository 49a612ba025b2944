#pragma once
// Inside the runtime only: the layout's frame on the output.
//
// When the output has the layout's frame size, cameras draw straight onto it. Otherwise
// (an output of another shape, or resized since the screen was last laid out) the cameras
// draw into a frame texture of Screen::width() x height(), which the end of the frame puts
// on the output scaled uniformly and centred, with the bands beside it carrying on the
// frame's edge rows (or columns), so the scenery and the dashboard run on to the edges.
#include <SDL.h>

namespace rt::detail {

// Start of a drawn frame: chooses where "the screen" is for this frame's cameras.
void beginScreenFrame(SDL_Renderer* sdl);
// The texture the cameras draw into for the screen, or null for the output itself.
SDL_Texture* screenTarget();
// The size in pixels of what the cameras draw into for the screen.
void screenTargetSize(SDL_Renderer* sdl, int& w, int& h);
// End of a drawn frame: the frame texture onto the output, bands beside it.
void endScreenFrame(SDL_Renderer* sdl);
void releaseScreenFrame();

}  // namespace rt::detail
