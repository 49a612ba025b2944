#include "runtime/app/Dump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <map>
#include <typeinfo>

#include "runtime/core/Clock.h"
#include "runtime/core/FileWrite.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Sprite.h"

namespace rt {

namespace {

using nlohmann::json;

json vec3(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json color(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// World rectangles to pixels of the screenshot (the output, bands included), through the
// main camera: [x, y, width, height], y down, rounded to a tenth of a pixel.
struct ScreenMap {
    Camera* cam = Camera::main();
    float ppu() const {
        if (!cam || !(cam->orthographicSize > 0)) return 0;
        return float(cam->pixelHeight()) / (2 * cam->orthographicSize);
    }
    json rect(Rect r) const {
        if (!cam) return nullptr;
        Vec2 a = Screen::toOutput(cam->worldToScreen({r.x, r.y + r.h, 0}));
        Vec2 b = Screen::toOutput(cam->worldToScreen({r.x + r.w, r.y, 0}));
        auto tenth = [](float v) { return std::round(v * 10.f) / 10.f; };
        return json::array({tenth(a.x), tenth(a.y), tenth(b.x - a.x), tenth(b.y - a.y)});
    }
};

bool shown(const Renderer& r, const Object& o) { return r.enabled() && o.activeInHierarchy(); }

// What the object draws on the screen: its graphic's rectangle (sprite or UI element), else
// its text's; and for a shown text with a box, whether the text stays inside it (a pixel
// of slack each side, for the rounding of glyph images).
void dumpScreenFacts(const Object& o, json& j) {
    ScreenMap m;
    float ppu = m.ppu();
    if (!m.cam || ppu <= 0) return;
    Rect graphic, text, box;
    bool hasGraphic = false, hasText = false, hasBox = false;
    for (const auto& c : o.components()) {
        auto* r = dynamic_cast<const Renderer*>(c.get());
        if (!r || !r->isAlive() || !shown(*r, o)) continue;
        if (auto* tl = dynamic_cast<const TextLabel*>(r)) {
            if (!hasText && tl->color.a > 0 && tl->textWorldRect(ppu, text)) {
                hasText = true;
                hasBox = tl->boxWorldRect(box);
            }
        } else if (auto* ut = dynamic_cast<const UiText*>(r)) {
            if (!hasText && ut->color.a > 0 && ut->textWorldRect(ppu, text)) {
                hasText = true;
                box = ut->worldRect();
                hasBox = true;
            }
        } else if (!hasGraphic && r->worldBounds(graphic)) {
            hasGraphic = true;
        }
    }
    if (hasGraphic)
        j["screenRect"] = m.rect(graphic);
    else if (hasText)
        j["screenRect"] = m.rect(text);
    if (hasText) {
        j["textRect"] = m.rect(text);
        if (hasBox) {
            float slack = 1.f / ppu;
            j["textBox"] = m.rect(box);
            j["textFits"] = text.x >= box.x - slack && text.y >= box.y - slack &&
                            text.x + text.w <= box.x + box.w + slack && text.y + text.h <= box.y + box.h + slack;
        }
    }
}

std::string typeNameOf(const Component& c) {
    std::string_view t = c.typeName();
    if (!t.empty()) return std::string(t);
    // Unregistered types still show under their C++ name, without the namespace noise.
    int status = 0;
    const char* raw = typeid(c).name();
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    return name;
}

void dumpObject(const Object& o, json& list) {
    if (o.hidden) return;  // internal helpers (and everything under them) stay out of dumps
    json j;
    j["name"] = o.name();
    j["path"] = o.path();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = vec3(o.transform().position());
    j["scale"] = vec3(o.transform().localScale());
    if (auto* sr = o.getComponent<SpriteRenderer>()) {
        j["sprite"] = sr->sprite ? json(sr->sprite->name) : json(nullptr);
        j["color"] = color(sr->color);
    } else if (auto* img = o.getComponent<UiImage>()) {
        j["sprite"] = img->sprite ? json(img->sprite->name) : json(nullptr);
        j["color"] = color(img->color);
    }
    if (auto* tl = o.getComponent<TextLabel>()) {
        j["text"] = tl->text;
        if (!j.contains("color")) j["color"] = color(tl->color);
    } else if (auto* ut = o.getComponent<UiText>()) {
        j["text"] = ut->text;
        if (!j.contains("color")) j["color"] = color(ut->color);
    }
    dumpScreenFacts(o, j);
    json types = json::array();
    json state = json::object();
    std::map<std::string, int> seen;
    for (const auto& c : o.components()) {
        if (!c || !c->isAlive()) continue;
        std::string t = typeNameOf(*c);
        types.push_back(t);
        json s = json::object();
        c->dumpTo(s);
        if (!s.empty()) {
            int n = ++seen[t];
            state[n == 1 ? t : t + "#" + std::to_string(n)] = std::move(s);
        }
    }
    j["components"] = std::move(types);
    if (!state.empty()) j["state"] = std::move(state);
    list.push_back(std::move(j));
    for (const Object* ch : o.children()) dumpObject(*ch, list);
}

}  // namespace

nlohmann::json dumpScene(Scene& scene) {
    json out;
    out["frame"] = Clock::frameCount();
    json objects = json::array();
    for (const Object* root : scene.roots()) dumpObject(*root, objects);
    out["objects"] = std::move(objects);
    json log = json::array();
    for (const auto& line : Log::lines())
        log.push_back((line.level == LogLevel::Error ? "[error] " : "[debug] ") + line.text);
    out["log"] = std::move(log);
    return out;
}

bool writeDump(Scene& scene, const std::string& path) {
    // Names, texts and log lines come from files and stores that may hold any bytes: what
    // is not UTF-8 is replaced (U+FFFD), so nothing in a dump can stop the game.
    std::string text;
    try {
        text = dumpScene(scene).dump(1, ' ', false, json::error_handler_t::replace);
    } catch (const json::exception& e) {
        Log::errorf("cannot make the scene dump \"{}\": {}", path, e.what());
        return false;
    }
    text += '\n';
    std::string why;
    if (!writeFileWhole(path, text, why)) {
        Log::errorf("cannot write the scene dump \"{}\": {}", path, why);
        return false;
    }
    return true;
}

}  // namespace rt
