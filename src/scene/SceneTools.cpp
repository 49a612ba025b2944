/*
 * Helpers that build sprite objects and place them on screen. Layout positions are given in points
 * on a 320 by 569 design area, with the origin at the top left and y downwards, and are scaled to
 * the main camera's view. Sprites are found by key, either in a list of the resource manager or as
 * a texture path; createButton() builds on createSpriteObject(), which builds on loadSprite().
 */
#include "scene/SceneTools.h"

#include <cmath>

#include "data/ResourceManager.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/resources/Resources.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Ui.h"

namespace {

float orthographicSize() {
    if (auto* cam = rt::Camera::main()) return cam->orthographicSize;
    return 1.4225f;
}

// Null and an empty list mean different things to loadSprite(): null says that the group is
// unknown and the key is a texture path, while the empty list says that the group is known but
// there is no resource manager yet, so no texture is tried.
const std::vector<std::shared_ptr<rt::Sprite>>* listForGroup(std::string_view group) {
    static const std::vector<std::shared_ptr<rt::Sprite>> none;
    auto* e = engine::getInstance();
    ResourceManager* rm = e ? e->resourceManager : nullptr;

    if (group == strings::groupMenu) return rm ? &rm->spriteList_Menu : &none;
    if (group == strings::groupWeapon) return rm ? &rm->spriteList_Weapon : &none;
    if (group == strings::groupItems) return rm ? &rm->spriteList_Items : &none;
    if (group == strings::groupCards) return rm ? &rm->spriteList_Cards_Guardians : &none;
    if (group == strings::groupGuardians) return rm ? &rm->spriteList_Cards_Guardians : &none;
    return nullptr;
}

}  // namespace

rt::Vec2 SceneTools::layoutFactors() {
    float s = orthographicSize();
    float w = static_cast<float>(rt::Screen::width());
    float h = static_cast<float>(rt::Screen::height());
    // Keeps the division below from dividing by zero when the screen has no height.
    if (!(h > 0)) h = 1;
    // The factors are the visible world size divided by the design size of 3.2 by 5.69 units. With
    // a camera size of 2.845 on a 320 by 569 screen both come to 1; the fallback size of 1.4225
    // gives 0.5.
    float kx = 2.f * s / h * w / 3.2f;
    float ky = 2.f * s / 5.69f;
    return {kx, ky};
}

rt::Vec3 SceneTools::layoutToWorld(float x, float y, float z) {
    rt::Vec2 k = layoutFactors();
    // 100 points make one unit before scaling, and y is turned to point up. The design centre
    // (160, 284.5) lands on (0, 0); the corner (0, 0) lands on (-1.6, 2.845) times the factors.
    return {(x / 100.f - 1.6f) * k.x, (2.845f - y / 100.f) * k.y, z};
}

// A null object is allowed: the position is still computed and returned.
rt::Vec3 SceneTools::placeAtDesignPoint(rt::Object* object, float x, float y, float z) {
    rt::Vec3 p = layoutToWorld(x, y, z);
    if (object) object->transform().setPosition(p);
    return p;
}

// The key is split at the first separator into group and name. A name that is missing from a known
// group is not tried as a path. The result is null, after a log entry, when nothing was found.
std::shared_ptr<rt::Sprite> SceneTools::loadSprite(std::string_view key) {
    std::string_view group = key, name = key;
    size_t cut = key.find(strings::keySeparator);
    if (cut != std::string_view::npos) {
        group = key.substr(0, cut);
        name = key.substr(cut + strings::keySeparator.size());
    }
    std::shared_ptr<rt::Sprite> found;
    if (const auto* list = cut != std::string_view::npos ? listForGroup(group) : nullptr) {
        // Every entry is compared: the last one of that name wins.
        for (const auto& s : *list)
            if (s && s->name == name) found = s;
    } else {
        // Any other key is a texture path taken whole: a new sprite over the whole texture.
        if (auto tex = rt::Resources::loadTexture(key)) {
            rt::Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
            found = rt::Sprite::create(tex, r, {0.5f, 0.5f}, 100.f, std::string(name));
            // Art drawn at a finer resolution carries its size in points beside it: the sprite
            // keeps that size, so 100 points make one world unit whatever the texture's pixels.
            if (auto described = rt::Resources::loadSprite(key); described && described->hasSizePoints())
                found->setSizePoints(described->sizePoints());
        } else {
            rt::Log::errorf("{}{}", strings::ui::missingTexture, key);
        }
    }
    if (!found) rt::Log::errorf("{}{}", strings::ui::missingSprite, name);
    return found;
}

rt::Object* SceneTools::createSpriteObject(std::string_view key) {
    auto sprite = loadSprite(key);
    auto* o = rt::scene().createObject("GameObject");
    o->transform().setLocalScale({1, 1, 1});
    auto* r = o->addComponent<rt::SpriteRenderer>();
    // The sprite may be null here; the object is still created and returned, so callers need no
    // null check for a missing picture.
    r->sprite = sprite;
    o->addComponent<TouchButton>();
    return o;
}

rt::Object* SceneTools::createButton(std::string_view key, std::string_view name) {
    auto* o = createSpriteObject(key);
    o->setName(std::string(name));
    o->transform().setLocalScale({1, 1, 1});
    int layer = rt::Layers::nameToLayer(strings::ui::uiLayer);
    // A negative number means that the layer name is not known; the object then stays on the layer
    // it has.
    if (layer >= 0) o->setLayer(layer);
    o->addComponent<rt::BoxCollider2D>();
    if (auto* tb = o->getComponent<TouchButton>())
        tb->buttonEnabled = true;
    else
        rt::Log::debugf("button {} has no touch button", name);
    return o;
}

void SceneTools::attachTo(rt::Object* child, rt::Object* parent) {
    if (!child) return;
    // A null parent detaches the child. Position and scale are set afterwards, so they replace
    // whatever the change of parent left.
    child->transform().setParent(parent ? &parent->transform() : nullptr, true);
    child->transform().setPosition({0, 0, 10});
    child->transform().setLocalScale({1, 1, 1});
}

float SceneTools::absDiff(float a, float b) { return std::fabs(a - b); }

// Depth is ignored: (0, 0, 5) and (3, 4, -2) are 5 apart.
float SceneTools::planarDistance(rt::Vec3 a, rt::Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

rt::Vec3 SceneTools::toScreenScale(rt::Vec3 v) {
    // The layout is fitted to the screen uniformly: one factor across and down.
    float k = rt::Screen::scale();
    rt::Log::debug(strings::ui::screenScaleLog(k, k));
    // z is passed through unscaled: at a scale of 2, (10, 20, 3) becomes (20, 40, 3).
    return {v.x * k, v.y * k, v.z};
}
