#pragma once
// Pointer, back key and quit. The app (SDL mouse and touch events) and the automation script
// feed events in pixels; they are queued and dispatched in the first phase of the frame step.
//
// A press goes to the front-most object under the pointer among active objects: raycast UI
// elements (by their world rect) before world BoxCollider2D boxes; among several of a kind the
// one drawn in front (higher sorting layer, then higher order in layer, then nearer z, then the
// later created). Every enabled component of that object gets onPointerDown. The end of that
// press (onPointerUp) goes to the same object wherever the pointer is then, if the object is
// still alive and active in the hierarchy.
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {

class Object;

class Input {
public:
    // ---- state, read by the game ------------------------------------------------------
    static bool pointerReleasedThisFrame();  // the primary pointer went up (anywhere) this frame
    static bool pointerPressedThisFrame();
    static bool pointerDown();
    static Vec2 pointerPixel();               // last known pointer position in pixels
    static bool backKeyPressed();             // this frame
    static bool quitRequested();              // sticky until reset()

    // ---- fed by the app and the script ------------------------------------------------
    static void beginFrame();                 // clears the per-frame flags
    static void pressAt(Vec2 pixel);
    static void releaseAt(Vec2 pixel);
    static void moveTo(Vec2 pixel);
    static void pressBack();
    static void requestQuit();
    // Phase 1 of the frame step: applies the queued events in order and routes presses.
    static void dispatch();

    // The object that took the current press (empty when none or gone).
    static Object* pressedObject();
    // The object a press at this pixel would go to (null: none). Used by routing and tests.
    static Object* hitTest(Vec2 pixel);
    // Clears all state and the queue (tests, scene reloads).
    static void reset();
};

}  // namespace rt
