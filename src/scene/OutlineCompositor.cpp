/*
 * Draws outlines in two steps per frame that are linked by outlineTexture. The buffer pass, run
 * from onPreCull(), swaps the materials and layers of the listed renderers, draws them with the
 * hidden camera and puts everything back before it returns. onRenderImage() then blends that
 * texture over the camera's image and gives it back to the pool. A null outlineTexture means that
 * the pass stopped early, and the image is then copied unchanged. Materials and shaders are
 * created on demand by createResources(), which both steps call, and dropped in onDisable().
 */
#include "scene/OutlineCompositor.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Shader.h"
#include "scene/Props.h"
#include "strings/Outline.h"

namespace ol = strings::outline;

namespace {

// Objects and materials that the effect makes for itself: hidden, never saved with the scene.
constexpr int kHideAndDontSave = 61;

std::string key(std::string_view k) { return std::string(k); }

}  // namespace

// The result is always 0, 1 or 2, so it can index outlineMaterials without a range check: 7 and -1
// both give 2.
int OutlineCompositor::materialSlotOf(int colorIndex) {
    if (colorIndex == 1) return 1;
    if (colorIndex == 0) return 0;
    return 2;
}

// Needs bufferShader to be loaded, as it is used here without a check; createResources() tests it
// first. The outline materials and the erase material differ just in the colour passed in.
std::shared_ptr<rt::Material> OutlineCompositor::makeBufferMaterial(rt::Color color) const {
    auto m = bufferShader->makeMaterial();
    m->setColor(key(ol::propColor), color);
    m->setInt(key(ol::propSrcBlend), 5);
    m->setInt(key(ol::propDstBlend), 10);
    m->setInt(key(ol::propZWrite), 0);
    m->disableKeyword(key(ol::keyAlphaTest));
    m->enableKeyword(key(ol::keyAlphaBlend));
    m->disableKeyword(key(ol::keyPremultiply));
    m->renderQueue = 3000;
    return m;
}

// Can be called repeatedly: whatever exists is kept and the gaps are filled. A shader that did not
// load leaves its materials null, and the load is tried again at the next call.
void OutlineCompositor::createResources() {
    if (!compositeShader) {
        compositeShader = rt::Shader::load(ol::compositeShaderPath);
        if (!compositeShader) rt::Log::errorf(ol::missingShader, ol::compositeShaderPath);
    }
    if (!bufferShader) {
        bufferShader = rt::Shader::load(ol::bufferShaderPath);
        if (!bufferShader) rt::Log::errorf(ol::missingShader, ol::bufferShaderPath);
    }
    if (!compositeMaterial && compositeShader) {
        compositeMaterial = compositeShader->makeMaterial();
        compositeMaterial->hideFlags = kHideAndDontSave;
        pushCompositeParameters();
    }
    if (bufferShader) {
        if (!eraseMaterial) eraseMaterial = makeBufferMaterial({0, 0, 0, 0});
        static constexpr rt::Color channel[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        for (int i = 0; i < 3; ++i)
            if (!outlineMaterials[i]) outlineMaterials[i] = makeBufferMaterial(channel[i]);
    }
    // Set on every call, not just at creation, so a changed alphaCutoff reaches outline materials
    // that already exist.
    for (auto& m : outlineMaterials)
        if (m) m->setFloat(key(ol::propCutoff), alphaCutoff);
}

void OutlineCompositor::pushCompositeParameters() {
    rt::Material* m = compositeMaterial.get();
    if (!m) return;
    // The thickness is given in thousandths, with the vertical value doubled: the default of 4
    // becomes 0.004 across and 0.008 down.
    m->setFloat(key(ol::propThicknessX), lineThickness / 1000.f);
    m->setFloat(key(ol::propThicknessY), lineThickness * 2 / 1000.f);
    m->setFloat(key(ol::propIntensity), lineIntensity);
    m->setColor(key(ol::propColor0), lineColor0);
    m->setColor(key(ol::propColor1), lineColor1);
    m->setColor(key(ol::propColor2), lineColor2);
    m->setFloat(key(ol::propFlip), flipY ? 1.f : 0.f);
    m->setFloat(key(ol::propDark), darkOutlines ? 1.f : 0.f);
}

void OutlineCompositor::destroyResources() {
    compositeMaterial.reset();
    eraseMaterial.reset();
    for (auto& m : outlineMaterials) m.reset();
    compositeShader.reset();
    bufferShader.reset();
}

void OutlineCompositor::onDisable() {
    destroyResources();
    if (rt::Camera* c = outlineCamera.get()) object()->scene().destroyImmediate(c->object());
    // With the reference cleared, the next buffer pass makes a new hidden camera.
    outlineCamera = {};
    // A texture taken by a buffer pass whose composite never came goes back to the pool.
    if (outlineTexture) {
        rt::RenderTexturePool::release(outlineTexture);
        outlineTexture = nullptr;
    }
}

// Whichever of onDisable() and onDestroy() comes first releases the texture and clears the
// pointer, so it is not released twice.
void OutlineCompositor::onDestroy() {
    if (outlineTexture) {
        rt::RenderTexturePool::release(outlineTexture);
        outlineTexture = nullptr;
    }
}

void OutlineCompositor::resolveNamedRenderers() {
    // The names are looked up once, at the first buffer pass; the flag is set before the search,
    // so missing objects are not searched for and logged again every frame.
    if (namesResolved_) return;
    namesResolved_ = true;
    auto resolve = [&](const std::vector<std::string>& names, std::vector<rt::Ref<rt::Renderer>>& into) {
        for (const auto& n : names) {
            rt::Object* o = object()->scene().find(n);
            rt::Renderer* r = o ? o->getComponent<rt::Renderer>() : nullptr;
            if (!r) rt::Log::errorf("outline effect: no renderer on an object named {}", n);
            // An entry is added even when nothing was found, so positions still match
            // outlineRendererColors. With names A, B, C and colours 0, 1, 2, a missing B leaves C
            // with colour 2.
            into.emplace_back(r);
        }
    };
    resolve(outlineNames_, outlineRenderers);
    resolve(eraseNames_, eraseRenderers);
}

void OutlineCompositor::onPreCull(rt::Camera& camera) { bufferPass(camera); }

void OutlineCompositor::bufferPass(rt::Camera& camera) {
    resolveNamedRenderers();
    // A texture left by a pass whose composite did not run is not reused by a later frame.
    if (outlineTexture) {
        rt::RenderTexturePool::release(outlineTexture);
        outlineTexture = nullptr;
    }
    // 1
    while (outlineRendererColors.size() < outlineRenderers.size()) outlineRendererColors.push_back(0);
    // 2: the renderers that exist, each looked up once, side by side in order of address.
    listed_.clear();
    for (const auto& ref : outlineRenderers)
        if (rt::Renderer* r = ref.get()) listed_.push_back(r);
    // Sorting puts equal pointers next to each other, so one pass over neighbours finds a renderer
    // listed twice. Such a renderer could ask for two colours, so the pass stops, before any
    // material is changed or texture taken. The erase list is not checked, because restoring in
    // reverse order copes with repeats there.
    std::sort(listed_.begin(), listed_.end());
    if (std::adjacent_find(listed_.begin(), listed_.end()) != listed_.end()) {
        rt::Log::error(ol::duplicateRenderer);
        return;
    }
    createResources();
    int layer = rt::Layers::nameToLayer(ol::outlineLayer);
    // Checked before the texture is taken and before the layer is used as a shift count below,
    // where a negative number would be undefined.
    if (layer < 0) {
        rt::Log::errorf(ol::missingLayer, ol::outlineLayer);
        return;
    }
    // 3
    outlineTexture = rt::RenderTexturePool::get(camera.pixelWidth(), camera.pixelHeight());
    // 4
    if (!outlineCamera) {
        rt::Object* o = object()->scene().createObject(std::string(ol::hiddenCameraObject));
        o->hidden = true;
        outlineCamera = o->addComponent<rt::Camera>();
    }
    rt::Camera* hidden = outlineCamera.get();
    // The copy must come first: the lines after it replace the settings in which the hidden camera
    // has to differ from the source, and a later copy would overwrite them.
    hidden->copyFrom(camera);
    hidden->setEnabled(false);
    hidden->backgroundColor = {0, 0, 0, 0};
    hidden->clearFlags = rt::Camera::SolidColor;
    // One bit for one layer, so layer 5 gives a mask of 32. The camera then sees what is on that
    // layer, which is why the listed renderers are moved there for the pass.
    hidden->cullingMask = 1u << layer;
    hidden->targetTexture = outlineTexture;
    hidden->object()->transform().setPosition(camera.object()->transform().position());

    // 5, 6: the saved arrays are as long as the lists; missing renderers are skipped.
    auto swapIn = [&](std::vector<rt::Ref<rt::Renderer>>& list, int which, auto&& materialFor) {
        auto& mats = savedMaterials[which];
        auto& layers = savedLayers[which];
        mats.assign(list.size(), nullptr);
        layers.assign(list.size(), 0);
        for (size_t i = 0; i < list.size(); ++i) {
            rt::Renderer* r = list[i].get();
            if (!r) continue;
            // The material and layer are saved before they are replaced, at the same index as the
            // renderer, which is how restoreAfterPass() matches them up.
            mats[i] = r->sharedMaterial;
            layers[i] = r->object()->layer();
            r->sharedMaterial = materialFor(i);
            r->object()->setLayer(layer);
        }
    };
    // The outline list goes first, so a renderer in both lists ends up with the erase material.
    // The colour index exists for every i because the colour list was padded with 0 above.
    swapIn(outlineRenderers, 0, [&](size_t i) { return outlineMaterials[materialSlotOf(outlineRendererColors[i])]; });
    swapIn(eraseRenderers, 1, [&](size_t) { return eraseMaterial; });
    // 7: the shapes' colour channels are all the composite reads of the buffer.
    outlineTexture->drawChannels = true;
    hidden->render();
    outlineTexture->drawChannels = false;
    // 8
    restoreAfterPass();
}

// Put back in the reverse order of saving, so a renderer listed twice (in both lists, or
// twice among the erase renderers) ends with what it had before the first change.
void OutlineCompositor::restoreAfterPass() {
    auto restore = [&](std::vector<rt::Ref<rt::Renderer>>& list, int which) {
        auto& mats = savedMaterials[which];
        auto& layers = savedLayers[which];
        // Counts down without the unsigned index dropping below zero in the body: a size of 3
        // visits 2, 1, 0. The smaller of the two sizes keeps the index inside both the list and
        // the saved arrays.
        for (size_t i = std::min(list.size(), mats.size()); i-- > 0;) {
            rt::Renderer* r = list[i].get();
            if (!r) continue;
            r->sharedMaterial = mats[i];
            r->object()->setLayer(layers[i]);
        }
    };
    // Erase goes first because it was swapped in last. For a renderer in both lists with its own
    // material M, the erase array holds the outline material and the outline array holds M, so
    // this order ends with M.
    restore(eraseRenderers, 1);
    restore(outlineRenderers, 0);
}

bool OutlineCompositor::onRenderImage(rt::Camera&, rt::RenderTexture* source, rt::RenderTexture* destination) {
    createResources();
    // Sent again for every image, so changes to thickness, intensity, colours or flags show up
    // without rebuilding the material.
    pushCompositeParameters();
    rt::Material* m = compositeMaterial.get();
    if (!m || !outlineTexture) {
        // No buffer this frame (the pass stopped early): the image goes through unchanged.
        rt::Graphics::blit(source, destination, nullptr);
        return true;
    }
    m->setTexture(key(ol::propBuffer), outlineTexture);
    rt::Graphics::blit(source, destination, m);
    // The material outlives this call while the texture goes back to the pool, so the link is cut
    // before the release.
    m->setTexture(key(ol::propBuffer), nullptr);
    rt::RenderTexturePool::release(outlineTexture);
    outlineTexture = nullptr;
    return true;
}

// A value of the wrong type returns false with a message in error and leaves the field as it was.
// Renderer names are just stored here; resolveNamedRenderers() turns them into references later.
bool OutlineCompositor::setProperty(std::string_view k, const nlohmann::json& v, std::string& error) {
    if (k == "lineThickness") return props::readFloat(v, lineThickness, error, k);
    if (k == "lineIntensity") return props::readFloat(v, lineIntensity, error, k);
    if (k == "alphaCutoff") return props::readFloat(v, alphaCutoff, error, k);
    if (k == "flipY") return props::readBool(v, flipY, error, k);
    if (k == "darkOutlines") return props::readBool(v, darkOutlines, error, k);
    auto readColor = [&](rt::Color& c) {
        if (!v.is_array() || v.size() < 3 || v.size() > 4 ||
            !std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); })) {
            error = std::string(k) + ": expected [r, g, b] or [r, g, b, a]";
            return false;
        }
        // Three numbers give an opaque colour: [1, 0.5, 0] is stored with alpha 1.
        c = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
        return true;
    };
    if (k == "lineColor0") return readColor(lineColor0);
    if (k == "lineColor1") return readColor(lineColor1);
    if (k == "lineColor2") return readColor(lineColor2);
    auto readList = [&](auto& out, auto isType, const char* what) {
        // The whole list is checked before the old one is cleared, so one bad element changes
        // nothing. An empty list passes the check and clears the stored one.
        if (!v.is_array() || !std::all_of(v.begin(), v.end(), isType)) {
            error = std::string(k) + ": expected a list of " + what;
            return false;
        }
        out.clear();
        // The element type is taken from the target vector, which lets the same lambda read
        // integers and names.
        for (const auto& e : v) out.push_back(e.template get<typename std::decay_t<decltype(out)>::value_type>());
        return true;
    };
    if (k == "outlineRendererColors")
        return readList(outlineRendererColors, [](const nlohmann::json& e) { return e.is_number_integer(); },
                        "integers");
    if (k == "outlineRenderers")
        return readList(outlineNames_, [](const nlohmann::json& e) { return e.is_string(); }, "object names");
    if (k == "eraseRenderers")
        return readList(eraseNames_, [](const nlohmann::json& e) { return e.is_string(); }, "object names");
    return Component::setProperty(k, v, error);
}

void OutlineCompositor::dumpTo(nlohmann::json& out) const {
    out["outlineRenderers"] = outlineRenderers.size();
    out["eraseRenderers"] = eraseRenderers.size();
    out["hasResources"] = compositeMaterial != nullptr;
    out["hasCamera"] = static_cast<bool>(outlineCamera);
}
