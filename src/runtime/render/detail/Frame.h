#pragma once
// Inside the runtime only: one camera's pass and the frame's bookkeeping.
#include <SDL.h>

#include <vector>

namespace rt {
class Camera;
class Component;
class Scene;
class RenderTexture;
namespace detail {

// What a component is for the frame, from the kind bits its type's constructor set: a dynamic
// cast for every component of every object in every frame costs more than drawing a crowd.
// A renderer, scroll view, layout group or camera is then reached by a static cast.
struct Kinds {
    bool renderer = false, scrollView = false, layoutGroup = false, camera = false;
};
Kinds kindsOf(const Component& c);

// Layout groups and scroll positions, once per frame before any camera draws; `cameras`
// (when given) receives the camera components of the active objects, in scene order.
void layoutPass(Scene& scene, std::vector<Camera*>* cameras = nullptr);
// Draws one camera into its target now, with its object's hooks.
void renderCamera(Camera& cam);
// The native texture of a render texture; for the screen, its frame texture or null (the
// output itself).
SDL_Texture* targetOf(RenderTexture* t);
void endFrame();
void releaseFrameResources();

}  // namespace detail
}  // namespace rt
