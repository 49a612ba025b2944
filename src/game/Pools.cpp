// Object pools (bullets, drops, damage numbers) and the sprite factories.
#include "game/engine.h"

#include "battle/DropItem.h"
#include "battle/unit_bullet.h"

#include "game/EngineUtil.h"
#include "game/GameData.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/FadingNotice.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
using namespace engine_util;

// ---- pools --------------------------------------------------------------------------------

rt::Object* engine::newPoolObject(std::string_view name) { return rt::scene().createObject(std::string(name)); }

unit_bullet* engine::getPooledBullet() { return takePooled(array_unit_bullet, "unit_bullet"); }
DropItem* engine::getPooledDrop() { return takePooled(array_drop_item, "DropItem"); }

rt::Object* engine::acquireDamageNumber() {
    rt::Object* member = nullptr;
    // One pass: a member destroyed all the same is dropped where the scan meets it (a hit
    // asks for a number, so the pool is not walked twice per hit).
    for (size_t i = 0; i < array_damage_number.size();) {
        rt::Object* o = array_damage_number[i].get();
        if (!o || o->isBeingDestroyed()) {
            array_damage_number.erase(array_damage_number.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!o->activeInHierarchy()) {
            member = o;
            break;
        }
        ++i;
    }
    if (member) {
        member->setActive(true);
        if (auto* r = member->getComponent<rt::SpriteRenderer>()) r->color = {1, 1, 1, 1};
        member->transform().setLocalScale({0.8f, 0.4f, 1});
    } else {
        member = object()->scene().instantiate(ui::damageNumberTemplate, canvas_menu.get());
        if (!member) {
            rt::Log::errorf("damage number template {} is missing", ui::damageNumberTemplate);
            return nullptr;
        }
        member->transform().setLocalScale({0.8f, 0.4f, 1});
        array_damage_number.emplace_back(member);
        // The pool grows to the most numbers a fight shows at once: the next members are
        // built ahead, as many as it has (doubling), so that growth settles and a busy frame
        // only takes a built one. They carry what their first show adds: the sound source
        // their buttons' start makes, and the text's button with its own.
        rt::Scene& s = object()->scene();
        if (s.readyInstances(ui::damageNumberTemplate) == 0) {
            s.prebuildInstances(ui::damageNumberTemplate, array_damage_number.size(), [](rt::Object& number) {
                number.holdComponent(std::make_unique<rt::AudioSource>());
                if (rt::Object* text = number.findChild(ui::damageNumberText)) {
                    text->holdComponent(std::make_unique<TouchButton>());
                    text->holdComponent(std::make_unique<rt::AudioSource>());
                }
            });
            // The pool's list and the menu canvas have room for them too.
            const size_t ready = s.readyInstances(ui::damageNumberTemplate);
            array_damage_number.reserve(array_damage_number.size() + ready);
            if (rt::Object* menu = canvas_menu.get()) menu->reserveChildren(menu->children().size() + ready);
        }
    }
    if (auto* text = member->findChild(ui::damageNumberText)) {
        text->setActive(true);
        if (auto* l = text->getComponent<rt::TextLabel>()) l->color = {1, 1, 1, 1};
        text->transform().setLocalScale({0.011f, 0.02f, 1});
    }
    return member;
}

// ---- sprite factories ---------------------------------------------------------------------

rt::Object* engine::createSprite(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                 float depth, rt::Object* parent) {
    rt::Object* o = SceneTools::createSpriteObject(spriteKey);
    o->setName(objectName);
    SceneTools::attachTo(o, parent);
    SceneTools::placeAtDesignPoint(o, x, y, depth);
    return o;
}

rt::Object* engine::createMenuSprite(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                     float depth) {
    return createSprite(spriteKey, objectName, x, y, depth, canvas_menu.get());
}

rt::Object* engine::createButton(const std::string& spriteKey, const std::string& objectName, float x, float y,
                                 float depth, rt::Object* parent) {
    rt::Object* o = SceneTools::createButton(spriteKey, objectName);
    SceneTools::attachTo(o, parent);
    SceneTools::placeAtDesignPoint(o, x, y, depth);
    return o;
}

void engine::setSprite(rt::Object* o, const std::string& spriteKey) {
    if (!o) return;
    if (auto* r = o->getComponent<rt::SpriteRenderer>()) r->sprite = SceneTools::loadSprite(spriteKey);
}

void engine::makeTouchButton(rt::Object* o) {
    if (!o) return;
    auto* tb = o->getComponent<TouchButton>();
    if (!tb) tb = o->addComponent<TouchButton>();
    tb->enableClicks();
}
