#pragma once
// A camera image effect that draws coloured outlines around chosen renderers. Before the
// camera culls, a hidden copy of it draws the chosen renderers flat-coloured (red, green or
// blue by colour index) into a temporary texture; the erase renderers go in as transparent
// black, so outlines behind them vanish. After the camera has drawn its image, the
// composite copies the image and draws the outlines from that texture over it.
// The lists are filled in the scene; the game itself never adds to them.
#include <array>
#include <memory>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {
class Camera;
class Material;
class Renderer;
class RenderTexture;
class Shader;
}  // namespace rt

class OutlineCompositor : public rt::Component {
public:
    std::vector<rt::Ref<rt::Renderer>> outlineRenderers;
    std::vector<int> outlineRendererColors;
    std::vector<rt::Ref<rt::Renderer>> eraseRenderers;
    float lineThickness = 4;
    float lineIntensity = 0.5f;
    rt::Color lineColor0{1, 0, 0, 1};
    rt::Color lineColor1{0, 1, 0, 1};
    rt::Color lineColor2{0, 0, 1, 1};
    bool flipY = false;
    bool darkOutlines = false;
    float alphaCutoff = 0.5f;
    std::array<std::shared_ptr<rt::Material>, 3> outlineMaterials;
    std::shared_ptr<rt::Material> eraseMaterial;
    std::shared_ptr<rt::Shader> compositeShader;
    std::shared_ptr<rt::Shader> bufferShader;
    std::shared_ptr<rt::Material> compositeMaterial;
    rt::RenderTexture* outlineTexture = nullptr;
    rt::Ref<rt::Camera> outlineCamera;
    // What each listed renderer had before the buffer pass: [0] outline, [1] erase renderers.
    std::array<std::vector<std::shared_ptr<rt::Material>>, 2> savedMaterials;
    std::array<std::vector<int>, 2> savedLayers;

    void onStart() override { createResources(); }
    void onEnable() override { createResources(); }
    void onDisable() override;
    void onDestroy() override;
    void onPreCull(rt::Camera& camera) override;
    bool onRenderImage(rt::Camera& camera, rt::RenderTexture* source, rt::RenderTexture* destination) override;
    // The composite is the image as it is with the outlines drawn over it.
    bool drawsOverImage() const override { return true; }
    bool drawsThroughBlitOnly() const override { return true; }
    std::string_view typeName() const override { return "OutlineCompositor"; }
    // Scene keys: lineThickness, lineIntensity, lineColor0..2, flipY, darkOutlines,
    // alphaCutoff, outlineRendererColors (a list of integers), outlineRenderers and
    // eraseRenderers (lists of object names: the first renderer of each object, found when
    // the effect starts).
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;

    void createResources();
    void destroyResources();
    void pushCompositeParameters();
    // The buffer material of a colour index: 1 is colour 1, 0 (or a missing index) colour 0,
    // any other value colour 2.
    static int materialSlotOf(int colorIndex);

private:
    std::shared_ptr<rt::Material> makeBufferMaterial(rt::Color color) const;
    void bufferPass(rt::Camera& camera);
    void restoreAfterPass();
    void resolveNamedRenderers();
    std::vector<std::string> outlineNames_, eraseNames_;
    bool namesResolved_ = false;
    // Renderers changed by the pass under way, in the order they were changed.
    struct Saved {
        rt::Ref<rt::Renderer> renderer;
        std::shared_ptr<rt::Material> material;
        int layer;
    };
    std::vector<Saved> changed_;
    std::vector<rt::Renderer*> listed_;  // the pass's outline renderers that exist (kept: no allocation)
};
