#pragma once
// Small helpers the progression windows share: named children's texts and pictures, the
// sorting layer of a whole window, and grid entries.
#include <string>
#include <string_view>

#include "runtime/core/Object.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"

namespace panel_tools {

inline rt::TextLabel* childLabel(rt::Object* o, std::string_view child) {
    rt::Object* c = o ? o->findChild(child) : nullptr;
    return c ? c->getComponent<rt::TextLabel>() : nullptr;
}

// Rows carry UI texts (culled with their rectangles when scrolled away), windows text labels.
inline void setChildText(rt::Object* o, std::string_view child, std::string_view text) {
    rt::Object* c = o ? o->findChild(child) : nullptr;
    if (!c) return;
    if (auto* l = c->getComponent<rt::TextLabel>()) l->text.assign(text);
    else if (auto* u = c->getComponent<rt::UiText>()) u->text.assign(text);
}

inline rt::UiText* childUiText(rt::Object* o, std::string_view child) {
    rt::Object* c = o ? o->findChild(child) : nullptr;
    return c ? c->getComponent<rt::UiText>() : nullptr;
}

inline std::string childText(rt::Object* o, std::string_view child) {
    rt::Object* c = o ? o->findChild(child) : nullptr;
    if (!c) return {};
    if (auto* l = c->getComponent<rt::TextLabel>()) return l->text;
    if (auto* u = c->getComponent<rt::UiText>()) return u->text;
    return {};
}

// The picture child's UI image (or sprite renderer) shows the sprite of that key.
inline void setChildPicture(rt::Object* o, std::string_view child, std::string_view key) {
    rt::Object* c = o ? o->findChild(child) : nullptr;
    if (!c) return;
    if (auto* img = c->getComponent<rt::UiImage>()) img->sprite = SceneTools::loadSprite(key);
    else if (auto* r = c->getComponent<rt::SpriteRenderer>()) r->sprite = SceneTools::loadSprite(key);
}

inline void setChildActive(rt::Object* o, std::string_view child, bool active) {
    if (rt::Object* c = o ? o->findChild(child) : nullptr) c->setActive(active);
}

// Puts every renderer of the object and its descendants on the sorting layer (a row
// template shown inside a pop-up window draws over the window).
inline void moveToSortingLayer(rt::Object* o, const std::string& layer) {
    if (!o) return;
    for (auto* r : o->getComponents<rt::Renderer>()) r->sortingLayer = layer;
    for (rt::Object* c : o->children()) moveToSortingLayer(c, layer);
}

// Destroys every child of the object, from the last to the first.
inline void destroyChildren(rt::Object* o) {
    if (!o) return;
    // A destroyed child leaves the list at once; the ones before it keep their places.
    const std::vector<rt::Object*>& kids = o->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (i < kids.size()) o->scene().destroy(kids[i]);
}

}  // namespace panel_tools
