/*
 * Turns JSON into scene objects, for single templates as well as whole scenes. Both routes go
 * through one recursive builder that creates the tree and sets its fields; activateSubtree runs
 * only after the whole tree stands, so create hooks never see a half-built one. Instantiating by
 * path first tries the instances kept in that template's bin and builds from JSON only when there
 * are none. A part that fails is logged with its source and place, destroyed and left out, while
 * its siblings are still built. Scene loading sets the layer tables before it builds objects,
 * since layer names are looked up during the build.
 */
#include "runtime/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/core/Log.h"
#include "runtime/core/detail/SceneImpl.h"
#include "runtime/resources/Resources.h"

namespace rt {
namespace {

// The path within a file that error lines show: "children[2]" and "layer" give
// "children[2]/layer", while the top object, whose place is empty, gives just "layer".
std::string joinPlace(const std::string& place, const std::string& part) { return place.empty() ? part : place + "/" + part; }

// Objects nest `children` at most this deep in one file (a scene or a template), and at
// most `kMaxBuildNesting` deep with the templates they use: past that a file is refused, as
// building it would run out of stack.
constexpr int kMaxChildrenNesting = 64;
// Needed besides the limits per file and on template depth, because those multiply: 16 templates
// inside one another, each with 64 levels of children, would allow about a thousand nested builds.
constexpr int kMaxBuildNesting = 256;
int g_buildNesting = 0;  // objects being built, one inside the other

// The deepest `children` nesting under `j` (1 for an object without children), counted no
// further than past the limit. Walked with a list of its own, never by recursion.
int childrenNesting(const nlohmann::json& j) {
    // Each entry pairs a value with its level. Entries of a `children` list count as a level even
    // when they are not objects, but an empty list adds none.
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&j, 1}};
    int deepest = 0;
    while (!todo.empty()) {
        auto [o, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
        // One level past the limit is enough to refuse the file, so the result never exceeds 65
        // and the rest of a huge tree is not visited.
        if (deepest > kMaxChildrenNesting) break;
        if (!o->is_object()) continue;
        auto it = o->find("children");
        if (it == o->end() || !it->is_array()) continue;
        for (const auto& c : *it) todo.emplace_back(&c, depth + 1);
    }
    return deepest;
}

std::string tooDeep(std::string_view what) {
    return fmt::format("{} nests children deeper than {} levels; refused", what, kMaxChildrenNesting);
}

// An empty place means the top object of the file, so the line then holds only the source and the
// message.
void placeError(const std::string& source, const std::string& place, const std::string& msg) {
    if (place.empty())
        Log::errorf("{}: {}", source, msg);
    else
        Log::errorf("{}: {}: {}", source, place, msg);
}

// Unknown keys are reported once per file and key so that a scene with many copies of an
// old field does not flood the log.
void unknownKeyOnce(const std::string& source, const std::string& place, const std::string& what, const std::string& key) {
    // Kept for the whole run. The place is not part of the key, so only the first spot is named;
    // `what` is, so the same stray key on two component types gives two lines.
    static std::set<std::string> seen;
    if (!seen.insert(source + "|" + what + "|" + key).second) return;
    placeError(source, place, fmt::format("unknown {} \"{}\" (ignored)", what, key));
}

// Takes two or three numbers; with two, z becomes `defaultZ` (0 for positions, 1 for scales, so
// that a flat scale leaves z unscaled). `out` is written only on success.
bool readVec3(const nlohmann::json& v, Vec3& out, float defaultZ) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
    return true;
}

// Line and column of a byte offset, for parse errors.
std::string textPlace(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return fmt::format("line {}, column {}", line, col);
}

}  // namespace

// ---- templates ---------------------------------------------------------------------------

Object* Scene::build(const nlohmann::json& j, Object* parent, const std::string& source, const std::string& place, int depth) {
    // `depth` counts templates inside templates, not children. On failure the result is null, the
    // reason is already logged and nothing of the object remains.
    if (!j.is_object()) {
        placeError(source, place, "an object must be a JSON object");
        return nullptr;
    }
    if (g_buildNesting >= kMaxBuildNesting) {
        placeError(source, place, fmt::format("objects and templates nested deeper than {} levels", kMaxBuildNesting));
        return nullptr;
    }
    // Counts this call until it returns by whichever path, so the many early returns below cannot
    // leave the count too high.
    struct Nesting {
        Nesting() { ++g_buildNesting; }
        ~Nesting() { --g_buildNesting; }
    } nesting;
    Object* o = nullptr;
    bool fromTemplate = false;
    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) {
            placeError(source, joinPlace(place, "template"), "expected a template path");
            return nullptr;
        }
        std::string path = it->get<std::string>();
        // Also what ends a template that names itself, directly or through others: depths 0 to 15
        // may load one, and the next is refused.
        if (depth >= 16) {
            placeError(source, joinPlace(place, "template"), fmt::format("templates nested too deep at \"{}\"", path));
            return nullptr;
        }
        const nlohmann::json* t = Resources::loadTemplate(path);
        if (!t) {
            placeError(source, joinPlace(place, "template"), fmt::format("template \"{}\" not found", path));
            return nullptr;
        }
        // childrenNesting does not follow "template" keys, so the check on the outer file says
        // nothing about this one; each template is measured as it is loaded.
        if (childrenNesting(*t) > kMaxChildrenNesting) {
            placeError(source, joinPlace(place, "template"), tooDeep(fmt::format("template \"{}\"", path)));
            return nullptr;
        }
        // The template is built straight under the final parent, and the fields of `j` are then
        // written over its own. Source and place start anew so that errors inside it name the
        // template's file.
        o = build(*t, parent, path + ".json", "", depth + 1);
        if (!o) {
            placeError(source, joinPlace(place, "template"), fmt::format("template \"{}\" could not be built", path));
            return nullptr;
        }
        fromTemplate = true;
    } else {
        o = createObject("GameObject", parent);
    }

    // For errors found once the object exists. Destroying it also removes whatever was built below
    // it, such as the children its template brought, so the caller gets either a usable object or
    // nothing.
    auto fail = [&](const std::string& where, const std::string& msg) -> Object* {
        placeError(source, where, msg);
        destroyImmediate(o);
        return nullptr;
    };

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        // These need the object's plain fields done or have their own order: the template came
        // first, components and children follow after the loop.
        if (key == "template" || key == "components" || key == "children") continue;
        if (key == "name") {
            if (!v.is_string()) return fail(joinPlace(place, key), "expected a text");
            o->name_ = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) return fail(joinPlace(place, key), "expected true or false");
            o->activeSelf_ = v.get<bool>();  // no hooks yet: nothing of this tree is created
        } else if (key == "layer") {
            if (v.is_string()) {
                int l = Layers::nameToLayer(v.get<std::string>());
                if (l < 0)
                    placeError(source, joinPlace(place, key), fmt::format("unknown layer \"{}\" (layer 0 used)", v.get<std::string>()));
                else
                    o->layer_ = l, noteLayer(l);
            } else if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31) {
                // The layer is written directly, so noteLayer must go with it: layer 5 sets bit 5
                // in layersEverUsed, and a draw pass for that layer would otherwise find it unused
                // and skip the object.
                o->layer_ = v.get<int>();
                noteLayer(o->layer_);
            } else {
                return fail(joinPlace(place, key), "expected a layer name or a number 0-31");
            }
        } else if (key == "position") {
            Vec3 p;
            if (!readVec3(v, p, 0)) return fail(joinPlace(place, key), "expected [x, y] or [x, y, z]");
            o->transform_.setLocalPosition(p);
        } else if (key == "scale") {
            Vec3 s;
            if (v.is_number()) {
                float k = v.get<float>();
                // A single number scales all three axes, z included, unlike [x, y], which gives z
                // 1.
                s = {k, k, k};
            } else if (!readVec3(v, s, 1)) {
                return fail(joinPlace(place, key), "expected [x, y], [x, y, z] or a number");
            }
            o->transform_.setLocalScale(s);
        } else if (key == "rotation") {
            if (!v.is_number()) return fail(joinPlace(place, key), "expected degrees");
            o->transform_.setLocalRotation(v.get<float>());
        } else {
            unknownKeyOnce(source, place, "object field", key);
        }
    }

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) return fail(joinPlace(place, "components"), "expected a list");
        // Components already matched by an entry of this list, so that repeated types pair up in
        // order. If the template has two of a type and the list names three, the first two entries
        // set values on those and the third adds a new one.
        std::set<const Component*> claimed;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& cj = (*it)[i];
            std::string cplace = joinPlace(place, fmt::format("components[{}]", i));
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                return fail(cplace, "a component needs a \"type\"");
            std::string type = cj["type"].get<std::string>();
            Component* c = nullptr;
            if (fromTemplate) {  // a type the template already has: these values override its own
                for (auto& existing : o->components_)
                    if (existing->typeName() == type && !claimed.count(existing.get())) {
                        c = existing.get();
                        break;
                    }
            }
            if (!c) {
                auto made = ComponentRegistry::create(type);
                if (!made) return fail(cplace, fmt::format("unknown component \"{}\"", type));
                c = o->attachComponent(std::move(made), false);
            }
            // New components are claimed too; otherwise a later entry of the same type would
            // overwrite this one instead of adding its own.
            claimed.insert(c);
            for (auto p = cj.begin(); p != cj.end(); ++p) {
                if (p.key() == "type") continue;
                // Fresh for each property, because its text decides the outcome below: a refusal
                // with a message is a bad value and drops the whole object, a refusal without one
                // is an unknown key and is only logged.
                std::string error;
                if (c->setProperty(p.key(), p.value(), error)) continue;
                if (!error.empty()) return fail(cplace, fmt::format("{}.{}: {}", type, p.key(), error));
                unknownKeyOnce(source, cplace, type + " property", p.key());
            }
        }
    }

    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) return fail(joinPlace(place, "children"), "expected a list");
        // The result is not needed: a child that fails has logged its reason and removed itself,
        // and the next ones are still built. `depth` stays the same, as children are not a
        // template level.
        for (size_t i = 0; i < it->size(); ++i) build((*it)[i], o, source, joinPlace(place, fmt::format("children[{}]", i)), depth);
    }
    return o;
}

Object* Scene::instantiate(const nlohmann::json& tmpl, Object* parent, std::string_view source) {
    // A parent that is dead or belongs to another scene is not an error; the object goes to the
    // root instead.
    if (parent && (&parent->scene() != this || !parent->isAlive())) parent = nullptr;
    if (childrenNesting(tmpl) > kMaxChildrenNesting) {
        Log::error(fmt::format("{}: {}", source, tooDeep("the template")));
        return nullptr;
    }
    // Held through build and hooks, so an object destroyed by a hook is not freed while
    // activateSubtree may still be using it.
    Guard guard(*this);
    Object* o = build(tmpl, parent, std::string(source), "", 0);
    if (!o) return nullptr;
    // A create hook may destroy the very object being made. The Ref notices, so the caller can get
    // null even though the build succeeded.
    Ref<Object> ref(o);
    if (o->activeInHierarchy()) activateSubtree(*o);
    return ref.get();
}

Object* Scene::instantiate(std::string_view templatePath, Object* parent) {
    const nlohmann::json* t = Resources::loadTemplate(templatePath);
    if (!t) {
        Log::errorf("instantiate: template \"{}\" not found", templatePath);
        return nullptr;
    }
    // One bin per template path. Instances store its address below, so it has to stay in place for
    // as long as they exist.
    RecycleBin& bin = binOf(impl_->bins, templatePath);
    // The generation is compared along with the pointer, since a template loaded anew could land
    // at the same address.
    const bool fresh = !bin.madeFrom(t, Resources::cacheGeneration());
    if (fresh) {
        // First use, or the template was loaded anew: start over (instances still out keep
        // pointing here; they come back as the new template's, reset from its prototype).
        bin.startOver(t, Resources::cacheGeneration());
    } else if (!bin.spares.empty()) {  // finished instances (usable bins) or ones built ahead
        // The same parent rule as in the JSON overload, repeated because revive does not go
        // through it.
        if (parent && (&parent->scene() != this || !parent->isAlive())) parent = nullptr;
        return revive(bin, parent);
    }
    const std::string source = std::string(templatePath) + ".json";
    // The count is taken around both the build and the create hooks, so an error logged by a hook
    // also keeps the template from getting its bin set up.
    const size_t errorsBefore = Log::errorCount();
    Object* o = instantiate(*t, parent, source);
    // A template that built without a word of complaint keeps its finished instances to
    // build the next ones from.
    if (fresh && o && Log::errorCount() == errorsBefore) makeRecycleBin(bin, *t, source);
    if (o) {
        o->recycleBin_ = &bin;
        keepShellForNewInstance(bin);
    }
    return o;
}

// ---- scene files -------------------------------------------------------------------------

bool Scene::loadScene(const nlohmann::json& sceneJson, std::string_view sourceView) {
    // False means that no object was built: the scene is not an object, its "objects" is not a
    // list, or a root nests too deep. Bad layer entries and roots that fail to build are logged
    // and still give true.
    std::string source(sourceView);
    if (!sceneJson.is_object()) {
        Log::errorf("{}: a scene must be a JSON object", source);
        return false;
    }
    if (auto it = sceneJson.find("sortingLayers"); it != sceneJson.end()) {
        // Collected first and applied as a whole: one entry that is not a text leaves the previous
        // sorting layers untouched.
        std::vector<std::string> names;
        bool ok = it->is_array();
        if (ok)
            for (auto& n : *it) {
                if (!n.is_string()) {
                    ok = false;
                    break;
                }
                names.push_back(n.get<std::string>());
            }
        if (ok)
            Layers::setSortingLayers(names);
        else
            Log::errorf("{}: sortingLayers: expected a list of names", source);
    }
    if (auto it = sceneJson.find("layers"); it != sceneJson.end()) {
        if (!it->is_object()) {
            Log::errorf("{}: layers: expected {{\"number\": \"name\"}}", source);
        } else {
            for (auto l = it->begin(); l != it->end(); ++l) {
                int index = -1;
                try {
                    // stoi stops at the first character that is no digit, so "3x" would pass as 3;
                    // comparing `used` (1) with the key's length (2) rejects it. Keys without
                    // digits or too large for an int throw and end up as -1 too.
                    size_t used = 0;
                    index = std::stoi(l.key(), &used);
                    if (used != l.key().size()) index = -1;
                } catch (...) {
                    index = -1;
                }
                if (index < 0 || index > 31 || !l.value().is_string()) {
                    Log::errorf("{}: layers/{}: expected a layer number 0-31 and a name", source, l.key());
                    continue;
                }
                Layers::setName(index, l.value().get<std::string>());
            }
        }
    }
    Guard guard(*this);
    if (auto it = sceneJson.find("objects"); it != sceneJson.end()) {
        if (!it->is_array()) {
            Log::errorf("{}: objects: expected a list", source);
            return false;
        }
        // All roots are measured before the first is built, so a refused scene adds no objects.
        // Its layer names and sorting layers have been applied by then.
        for (const auto& root : *it)
            if (childrenNesting(root) > kMaxChildrenNesting) {
                Log::error(fmt::format("{}: {}", source, tooDeep("the scene")));
                return false;
            }
        // Build every root first, then create them in order, so that the create hooks of the
        // first objects can already find the later ones.
        std::vector<Ref<Object>> built;
        // Roots that fail are left out of `built`. Refs rather than pointers, because the hooks of
        // an earlier root may destroy a later one before its turn; it is then skipped.
        for (size_t i = 0; i < it->size(); ++i)
            if (Object* o = build((*it)[i], nullptr, source, fmt::format("objects[{}]", i), 0)) built.emplace_back(o);
        for (auto& r : built)
            if (Object* o = r.get(); o && o->activeInHierarchy()) activateSubtree(*o);
    }
    return true;
}

bool Scene::loadSceneFile(std::string_view scenePath) {
    std::string path(scenePath);
    namespace fs = std::filesystem;
    // "levels/main" is looked up through Resources, while "levels/main.json" or an absolute path
    // is read from disk as a file. An absolute path may omit the extension, which is added below.
    bool direct = fs::path(path).is_absolute() || (path.size() > 5 && path.ends_with(".json"));
    if (!direct) {
        const nlohmann::json* j = Resources::loadTemplate(path);
        if (!j) {
            Log::errorf("scene \"{}\" could not be loaded", path);
            return false;
        }
        return loadScene(*j, path + ".json");
    }
    std::string file = path.ends_with(".json") ? path : path + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::errorf("{}: cannot be read", file);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and textPlace from 0, hence the minus one; the test for 0
        // keeps the unsigned value from wrapping around.
        Log::errorf("{}: {}: bad JSON: {}", file, textPlace(text, e.byte > 0 ? e.byte - 1 : 0), e.what());
        return false;
    }
    return loadScene(j, file);
}

}  // namespace rt
