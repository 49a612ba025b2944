/*
 * Queues pointer and back events as they come and applies them in order in dispatch, which also
 * updates the flags the game reads. A press is turned into a world point, hitTest picks the
 * object, and that object is remembered so that the end of the press goes to it. All of this
 * shares one static State. beginFrame has to run before the frame's dispatch, or the flags just
 * set would be lost.
 */
#include "runtime/input/Input.h"

#include <vector>

#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/Ui.h"

namespace rt {
namespace {

enum class Kind { Press, Release, Move, Back };
struct Event {
    Kind kind;
    Vec2 pixel;
};

struct State {
    std::vector<Event> queue;
    bool down = false;
    bool pressed = false;
    bool released = false;
    bool back = false;
    bool quit = false;
    Vec2 pixel{0, 0};
    Ref<Object> target;
    // Lets endPress notice that the target was switched off and on again during the press.
    uint64_t targetDeactivations = 0;  // the target's count at the press
};
State& st() {
    static State s;
    return s;
}

// Front-to-back order of what a press can hit: larger is nearer the player.
struct DrawKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    uint64_t serial = 0;
    bool inFrontOf(const DrawKey& o) const {
        // Each field counts only when those before it are equal: layer 1 with order 0 beats layer
        // 0 with order 9.
        if (layer != o.layer) return layer > o.layer;
        if (order != o.order) return order > o.order;
        if (z != o.z) return z < o.z;  // larger z is farther
        return serial > o.serial;
    }
};

DrawKey keyOf(const Renderer& r) {
    return {Layers::sortingLayerIndex(r.sortingLayer), r.sortingOrder, r.sortZ(), r.creationSerial()};
}

Vec3 pointerWorld(Vec2 pixel) {
    if (Camera* cam = Camera::main()) return cam->screenToWorld(pixel);
    // No camera: the default view, orthographic size 1.4225 centred on the origin.
    float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    const float s = 1.4225f;
    // Both axes are divided by the height, so pixels stay square, and y is flipped to point up. On
    // a screen 1000 high, pixel row 0 gives y = 1.4225 and row 500 gives 0.
    return {(pixel.x - w / 2) / h * 2 * s, (h / 2 - pixel.y) / h * 2 * s, 0};
}

void sendDown(Object& o) {
    // Handlers may add or destroy components, so the loop walks a list of handles and checks each
    // component and the object anew before its call.
    std::vector<Ref<Component>> comps;
    for (auto& c : o.components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->enabled() && !c->isBeingDestroyed() && o.activeInHierarchy()) c->onPointerDown();
}

void sendUp(Object& o) {
    std::vector<Ref<Component>> comps;
    for (auto& c : o.components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->enabled() && !c->isBeingDestroyed() && o.activeInHierarchy()) c->onPointerUp();
}

// The press in progress ends: its object hears of it if it is still there and active.
void endPress() {
    State& s = st();
    s.down = false;
    s.released = true;
    Object* t = s.target.get();
    // The state is settled before the handlers run, so in onPointerUp the pointer already reads as
    // up and pressedObject() is null.
    s.target.reset();
    if (t && !t->inDestruction() && t->activeInHierarchy() && t->deactivationCount() == s.targetDeactivations) sendUp(*t);
}

}  // namespace

bool Input::pointerReleasedThisFrame() { return st().released; }
bool Input::pointerPressedThisFrame() { return st().pressed; }
bool Input::pointerDown() { return st().down; }
Vec2 Input::pointerPixel() { return st().pixel; }
bool Input::backKeyPressed() { return st().back; }
bool Input::quitRequested() { return st().quit; }

// The held state, position, target, quit request and queue carry over to the next frame.
void Input::beginFrame() {
    State& s = st();
    s.pressed = false;
    s.released = false;
    s.back = false;
}

void Input::pressAt(Vec2 pixel) { st().queue.push_back({Kind::Press, pixel}); }
void Input::releaseAt(Vec2 pixel) { st().queue.push_back({Kind::Release, pixel}); }
void Input::moveTo(Vec2 pixel) { st().queue.push_back({Kind::Move, pixel}); }
void Input::pressBack() { st().queue.push_back({Kind::Back, {}}); }
// Quit skips the queue and is seen at once, without a dispatch.
void Input::requestQuit() { st().quit = true; }

Object* Input::pressedObject() { return st().target.get(); }

Object* Input::hitTest(Vec2 pixel) {
    Scene& scene = Scene::current();
    Vec3 w3 = pointerWorld(pixel);
    Vec2 world{w3.x, w3.y};
    // UI and world hits are ranked apart, because any UI hit wins over a box whatever their keys
    // say.
    Object* bestUi = nullptr;
    DrawKey uiKey;
    Object* bestWorld = nullptr;
    DrawKey worldKey;
    scene.walkActive([&](Object& o) {
        for (auto& cp : o.components()) {
            Component* c = cp.get();
            if (!c->enabled() || c->isBeingDestroyed()) continue;
            if (auto* ui = dynamic_cast<UiElement*>(c)) {
                if (!ui->raycastTarget || !ui->worldRect().contains(world)) continue;
                // An element scrolled out of its view cannot be hit, even where its own rect holds
                // the point.
                if (ScrollView* view = ScrollView::clippingViewOf(o); view && !view->worldRect().contains(world)) continue;
                DrawKey k = keyOf(*ui);
                if (!bestUi || k.inFrontOf(uiKey)) {
                    bestUi = &o;
                    uiKey = k;
                }
            } else if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
                if (!box->containsWorld(world)) continue;
                if (ScrollView* view = ScrollView::clippingViewOf(o); view && !view->worldRect().contains(world)) continue;
                DrawKey k;
                // A box without a renderer ranks at layer 0, order 0, by its depth and then its
                // object's serial.
                if (auto* r = o.getComponent<Renderer>())
                    k = keyOf(*r);
                else
                    k = {0, 0, o.transform().position().z, o.serial()};
                if (!bestWorld || k.inFrontOf(worldKey)) {
                    bestWorld = &o;
                    worldKey = k;
                }
            }
        }
        return true;
    });
    return bestUi ? bestUi : bestWorld;
}

void Input::dispatch() {
    State& s = st();
    if (s.queue.empty()) return;
    Scene::Guard guard(Scene::current());
    // Taking the queue first means that events fed by a handler wait for the next dispatch and do
    // not disturb this loop.
    auto events = std::move(s.queue);
    s.queue.clear();
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Move: s.pixel = e.pixel; break;
            case Kind::Back: s.back = true; break;
            case Kind::Press: {
                if (s.down) endPress();  // a press without a release: the old one ends first
                s.down = true;
                s.pressed = true;
                s.pixel = e.pixel;
                Object* hit = hitTest(e.pixel);
                s.target = hit;
                // Target and count are noted before the handlers run, so a handler that hides its
                // own object is noticed at the release.
                s.targetDeactivations = hit ? hit->deactivationCount() : 0;
                if (hit) sendDown(*hit);
                break;
            }
            case Kind::Release:
                // The position is set first, so onPointerUp reads where the release happened.
                // After a press and release in one dispatch, both frame flags are true and the
                // pointer is up.
                s.pixel = e.pixel;
                if (s.down) endPress();
                break;
        }
    }
}

// A press in progress is dropped without onPointerUp.
void Input::reset() { st() = State{}; }

}  // namespace rt
