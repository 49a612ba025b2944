/*
 * Settles which of two renderers is drawn first, and reads the two sorting keys that can be set by
 * name. drawsBefore() tries one key after another and moves on only when the current one ties.
 */
#include "runtime/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "runtime/core/Scene.h"
#include "runtime/render/detail/Props.h"

namespace rt {

bool Renderer::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "sortingLayer") return detail::readString(value, sortingLayer, error);
    if (key == "sortingOrder") return detail::readInt(value, sortingOrder, error);
    return Component::setProperty(key, value, error);
}

void Renderer::dumpTo(nlohmann::json& out) const { Component::dumpTo(out); }

float Renderer::sortZ() const { return object() ? transform().position().z : 0.f; }
uint64_t Renderer::creationSerial() const { return object() ? object()->serial() : 0; }

bool Renderer::drawsBefore(const Renderer& a, const Renderer& b) {
    int la = Layers::sortingLayerIndex(a.sortingLayer), lb = Layers::sortingLayerIndex(b.sortingLayer);
    if (la != lb) return la < lb;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    float za = a.sortZ(), zb = b.sortZ();
    if (za != zb) return za > zb;
    uint64_t sa = a.creationSerial(), sb = b.creationSerial();
    if (sa != sb) return sa < sb;
    // Renderers on one object share z and serial, so their place in its component list decides.
    if (a.object() == b.object() && a.object()) {
        for (auto& c : a.object()->components()) {
            // Comparing a renderer with itself must give false, since a sort needs a strict order.
            if (c.get() == &a) return &a != &b;
            if (c.get() == &b) return false;
        }
    }
    return false;
}

}  // namespace rt
