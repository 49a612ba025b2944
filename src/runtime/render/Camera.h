#pragma once
// An orthographic camera looking toward +z. It shows a world rectangle of height
// 2 x orthographicSize and width 2 x orthographicSize x W / H, centred on its (x, y), where
// W x H is its target's size in pixels (the screen, or its target texture).
#include <cstdint>

#include "runtime/core/Object.h"

namespace rt {

class RenderTexture;

class Camera : public Component {
public:
    Camera() { addKind(kCamera); }
    enum ClearFlags { SolidColor, Depth, Nothing };

    float orthographicSize = 1.4225f;
    uint32_t cullingMask = 0xffffffffu;  // bit n: layer n is drawn
    ClearFlags clearFlags = SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    RenderTexture* targetTexture = nullptr;  // null: the screen
    int depth = 0;                           // cameras draw in increasing depth
    // A camera that is disabled (enabled() false) draws only when render() is called; a
    // renderOnRequest camera likewise never draws in the frame loop.
    bool renderOnRequest = false;

    // Draws now into the target (hooks of the camera's object included).
    void render();
    // Copies every setting (not the object, not enabled).
    void copyFrom(const Camera& other);

    // World point to target pixels (y down) and back (the input z is dropped; the
    // result's z is 0).
    Vec2 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec2 pixel) const;
    // Target size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // The first enabled camera on an active object named "Main Camera" (or "MainCamera",
    // "main"; case and blanks ignored; objects have no tags); else the first enabled camera
    // on an active object; else null.
    static Camera* main();

    // Keys: orthographicSize, cullingMask (int, or a list of layer names), clearFlags
    // ("SolidColor"/"Depth"/"Nothing"), backgroundColor, depth, renderOnRequest.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    std::string_view typeName() const override { return "Camera"; }
};

}  // namespace rt
