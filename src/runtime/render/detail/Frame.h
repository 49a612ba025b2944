#pragma once
// Inside the runtime only: one camera's pass and the frame's bookkeeping.
#include <SDL.h>

namespace rt {
class Camera;
class Scene;
class RenderTexture;
namespace detail {

// Layout groups and scroll positions, once per frame before any camera draws.
void layoutPass(Scene& scene);
// Draws one camera into its target now, with its object's hooks.
void renderCamera(Camera& cam);
// The native texture of a render texture; for the screen, its frame texture or null (the
// output itself).
SDL_Texture* targetOf(RenderTexture* t);
void endFrame();
void releaseFrameResources();

}  // namespace detail
}  // namespace rt
