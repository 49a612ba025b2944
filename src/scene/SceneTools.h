#pragma once
// The scene toolkit: the 320 x 569 layout of the portrait screen, sprite keys, sprite objects
// and named buttons, parenting, distances and the integer-list text form of the save state.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {
class Object;
class Sprite;
}  // namespace rt

class SceneTools {
public:
    SceneTools() = delete;

    // Moves the object's world position to the layout point (x, y) with world depth z and
    // returns that world position.
    static rt::Vec3 placeAtDesignPoint(rt::Object* object, float x, float y, float z);
    // Layout point to world position (the same mapping, without an object).
    static rt::Vec3 layoutToWorld(float x, float y, float z);
    // The canvas scale factors kx, ky of the current camera and screen.
    static rt::Vec2 layoutFactors();

    // Sprite key: "group/name" selects a sprite list of the resource manager; any other key
    // is a texture path taken whole. Failures are logged; the result is then null.
    static std::shared_ptr<rt::Sprite> loadSprite(std::string_view key);
    // A new object at the scene root with a sprite renderer and a (not clickable) TouchButton.
    static rt::Object* createSpriteObject(std::string_view key);
    // A named clickable sprite object on the interface layer.
    static rt::Object* createButton(std::string_view key, std::string_view name);
    // Parents the child, then puts it at world (0, 0, 10) with local scale 1.
    static void attachTo(rt::Object* child, rt::Object* parent);

    static float absDiff(float a, float b);
    static float planarDistance(rt::Vec3 a, rt::Vec3 b);

    // Integer lists as the save state stores them (implemented in SceneToolsLists.cpp).
    static std::optional<std::string> joinInts(const std::vector<int>* values);
    // The same text appended to `out` (which keeps its capacity from call to call).
    static void appendJoinedInts(std::string& out, const int* values, size_t count);
    static std::vector<int> parseIntList(std::string_view text, bool* ok = nullptr);

    // Scale of the layout onto the screen in pixels: (x W / 320, y H / 569, z).
    static rt::Vec3 toScreenScale(rt::Vec3 v);
};
