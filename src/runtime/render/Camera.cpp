/*
 * Maps points between world space and pixels for an orthographic camera, looks up the scene's main
 * camera and applies JSON values to camera fields. Both mappings take their pixel size from the
 * target texture when one is set, otherwise from the screen, so results change with the target.
 * Drawing itself is handed to detail::renderCamera.
 */
#include "runtime/render/Camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "runtime/core/Scene.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Screen.h"
#include "runtime/render/detail/Frame.h"
#include "runtime/render/detail/Props.h"

namespace rt {

void Camera::render() { detail::renderCamera(*this); }

void Camera::copyFrom(const Camera& o) {
    orthographicSize = o.orthographicSize;
    cullingMask = o.cullingMask;
    clearFlags = o.clearFlags;
    backgroundColor = o.backgroundColor;
    targetTexture = o.targetTexture;
    depth = o.depth;
    renderOnRequest = o.renderOnRequest;
    // Without an object on both sides there is no transform to read or write, so just the settings
    // are copied.
    if (object() && o.object()) {
        transform().setPosition(o.transform().position());
        transform().setRotation(o.transform().rotation());
    }
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height : Screen::height(); }

// orthographicSize is half the visible height in world units, and pixel y grows downward. With
// size 5 on an 800x1000 target, ppu is 100, so a point 1 right of and 2 above the camera lands at
// (500, 300). The camera's rotation plays no part.
Vec2 Camera::worldToScreen(Vec3 w) const {
    float W = static_cast<float>(pixelWidth()), H = static_cast<float>(pixelHeight());
    // Written as a negation so that a NaN size is caught as well as zero and negative ones; the
    // centre is returned instead of dividing by zero.
    if (!(orthographicSize > 0) || H <= 0) return {W * 0.5f, H * 0.5f};
    float ppu = H / (2 * orthographicSize);
    Vec3 c = object() ? transform().position() : Vec3{};
    return {(w.x - c.x) * ppu + W * 0.5f, H * 0.5f - (w.y - c.y) * ppu};
}

// Inverse of worldToScreen on the plane z = 0: in the same 800x1000 example, pixel (500, 300)
// gives back 1 right and 2 up.
Vec3 Camera::screenToWorld(Vec2 px) const {
    float W = static_cast<float>(pixelWidth()), H = static_cast<float>(pixelHeight());
    Vec3 c = object() ? transform().position() : Vec3{};
    if (!(orthographicSize > 0) || H <= 0) return {c.x, c.y, 0};
    float upp = 2 * orthographicSize / H;
    return {(px.x - W * 0.5f) * upp + c.x, (H * 0.5f - px.y) * upp + c.y, 0};
}

namespace {
// Ignores case, spaces and underscores: "Main Camera" and "main_camera" match, "Main Camera 2"
// does not.
bool isMainName(const std::string& n) {
    std::string l;
    for (char ch : n)
        if (ch != ' ' && ch != '_') l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    return l == "main" || l == "maincamera";
}
}  // namespace

Camera* Camera::main() {
    if (!Scene::hasCurrent()) return nullptr;
    // The main camera found last time, while it is still the current scene's, active, enabled
    // and so named: every layout placement asks, and a walk of the whole scene per request
    // made placing hundreds of objects quadratic.
    static Ref<Camera> cached;
    // Used just for an address comparison, never dereferenced.
    static const Scene* cachedScene = nullptr;
    if (Camera* c = cached.get(); c && cachedScene == &Scene::current() && c->isActiveAndEnabled() &&
                                  isMainName(c->object()->name()))
        return c;
    Camera* first = nullptr;
    for (Camera* c : Scene::current().findComponents<Camera>()) {
        if (!c->enabled()) continue;
        if (isMainName(c->object()->name())) {
            cached = c;
            cachedScene = &Scene::current();
            return c;
        }
        // The fallback is not cached, so a scene without a main-named camera is walked on every
        // call.
        if (!first) first = c;
    }
    return first;
}

bool Camera::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "orthographicSize") return detail::readFloat(value, orthographicSize, error);
    if (key == "cullingMask") {
        if (value.is_array()) {
            // Collected apart from cullingMask, so an unknown name leaves the old mask intact.
            // Layers 0 and 3 give 9; an empty list gives 0.
            uint32_t m = 0;
            for (auto& n : value) {
                if (!n.is_string()) {
                    error = "expected layer names";
                    return false;
                }
                int l = Layers::nameToLayer(n.get<std::string>());
                if (l < 0) {
                    error = "unknown layer \"" + n.get<std::string>() + "\"";
                    return false;
                }
                m |= 1u << l;
            }
            cullingMask = m;
            return true;
        }
        if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            // Signed and unsigned 32-bit spellings are both accepted: -1 and 4294967295 each set
            // all 32 bits.
            if (v < INT32_MIN || v > UINT32_MAX) {
                error = "culling mask out of range";
                return false;
            }
            cullingMask = static_cast<uint32_t>(v);
            return true;
        }
        error = "expected a layer mask or a list of layer names";
        return false;
    }
    if (key == "clearFlags") {
        std::string s;
        if (!detail::readString(value, s, error)) return false;
        if (s == "SolidColor") clearFlags = SolidColor;
        else if (s == "Depth") clearFlags = Depth;
        else if (s == "Nothing") clearFlags = Nothing;
        else {
            error = "expected \"SolidColor\", \"Depth\" or \"Nothing\"";
            return false;
        }
        return true;
    }
    if (key == "backgroundColor") return detail::readColor(value, backgroundColor, error);
    if (key == "depth") return detail::readInt(value, depth, error);
    if (key == "renderOnRequest") return detail::readBool(value, renderOnRequest, error);
    return Component::setProperty(key, value, error);
}

}  // namespace rt
