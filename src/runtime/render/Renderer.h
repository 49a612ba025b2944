#pragma once
// Base of everything the cameras draw, and the drawing context handed to it.
#include <memory>
#include <string>

#include "runtime/core/Object.h"

namespace rt {

class Camera;
class Material;
class Sprite;
class Texture;

// A drawing pass of one camera into its target. Renderers describe quads in world units;
// the context maps them to the target's pixels and sends them to the GPU in batches.
class DrawContext {
public:
    struct Impl;
    explicit DrawContext(Impl& impl) : impl_(&impl) {}

    Camera& camera() const;
    // World (x, y) to target pixels (y down), and pixels per world unit of the camera.
    Vec2 toPixel(Vec2 world) const;
    float pixelsPerUnit() const;
    // One textured quad: corners in world units, lower left, lower right, upper right, upper
    // left; uv in the texture's 0..1 space (v down) for the same corners. A null texture
    // draws a solid quad. The colour is clamped to [0, 1] and multiplies the texture.
    void drawQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color color);
    void drawSprite(const Sprite& sprite, const Affine2& localToWorld, Color color, bool flipX = false, bool flipY = false);

    Impl& impl() const { return *impl_; }

private:
    Impl* impl_;
};

class Renderer : public Component {
public:
    Renderer() { addKind(kRenderer); }
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    std::shared_ptr<Material> sharedMaterial;  // null: the default routine ("sprite")

    virtual void draw(DrawContext&) {}
    // World-space bounds (for culling and hit tests); false when there is nothing to draw.
    virtual bool worldBounds(Rect&) const { return false; }

    // Keys: sortingLayer (text), sortingOrder (int), enabled (bool).
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;

    // Draw order: sorting layer index, order in layer, farther z first (larger z is farther),
    // then creation order. true when a is drawn before b (b shows in front of a).
    static bool drawsBefore(const Renderer& a, const Renderer& b);
    // World z used for ordering (the object's world position z).
    float sortZ() const;
    uint64_t creationSerial() const;

protected:
    // For a recycled instance (see Component::resetTo): the values every renderer holds.
    void resetRendererTo(const Renderer& p) {
        sortingLayer = p.sortingLayer;
        sortingOrder = p.sortingOrder;
        sharedMaterial = p.sharedMaterial;
    }
};

}  // namespace rt
