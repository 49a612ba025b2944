#pragma once
// The scene: owns every object, runs the frame phases, finds objects by name, instantiates
// templates and destroys objects (at the end of the frame, now, or after engine seconds).
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

// Component types that templates and scenes can name. The runtime registers its own;
// the game registers its components once at start (before loading the main scene).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void add(std::string typeName, Factory f);
    template <class T>
    static void add(std::string typeName) {
        add(std::move(typeName), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static std::unique_ptr<Component> create(std::string_view typeName);  // null when unknown
    static bool has(std::string_view typeName);
};

// Layers 0-31 with a name table; sorting layers as an ordered list of names.
class Layers {
public:
    static int nameToLayer(std::string_view name);  // -1 when unknown
    static std::string layerToName(int layer);
    static void setName(int layer, std::string name);
    static int sortingLayerIndex(std::string_view name);  // 0 (the default) when unknown
    static void setSortingLayers(std::vector<std::string> ordered);
    static const std::vector<std::string>& sortingLayers();
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in. Set by the app (or a test) with makeCurrent().
    static Scene& current();
    static bool hasCurrent();
    void makeCurrent();

    // ---- objects -----------------------------------------------------------------------
    Object* createObject(std::string name = "GameObject", Object* parent = nullptr);
    const std::vector<Object*>& roots() const { return roots_; }
    // The layers any object of the scene has ever been on (bit l: layer l). A pass that
    // draws only other layers has nothing to look for.
    uint32_t layersEverUsed() const { return layersUsed_; }
    void noteLayer(int layer) { layersUsed_ |= uint32_t(1) << layer; }
    // First active object with this name (or path "a/b"), depth-first in scene order.
    Object* find(std::string_view nameOrPath) const;
    // First component of type T on an active object, depth-first in scene order.
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        walkActive([&](Object& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        auto f = [&](Object& o) {
            for (auto* c : o.getComponents<T>()) out.push_back(c);
            return true;
        };
        includeInactive ? walkAll(f) : walkActive(f);
        return out;
    }
    // Depth-first walks; the visitor returns false to stop.
    void walkActive(const std::function<bool(Object&)>& visit) const;
    void walkAll(const std::function<bool(Object&)>& visit) const;
    // walkActive with the visitor inlined and no early stop, for the walks of every frame.
    template <class F>
    void forEachActive(F&& visit) const {
        for (size_t i = 0; i < roots_.size(); ++i) forEachActiveFrom(*roots_[i], visit);
    }
    template <class F>
    static void forEachActiveFrom(Object& o, F& visit) {
        if (!o.activeSelf()) return;
        visit(o);
        const auto& ch = o.children();
        for (size_t i = 0; i < ch.size(); ++i) {
            if (i + 1 < ch.size()) __builtin_prefetch(ch[i + 1]);  // the next one is on its way meanwhile
            forEachActiveFrom(*ch[i], visit);
        }
    }
    size_t objectCount() const;

    // ---- templates ---------------------------------------------------------------------
    // Instantiates a template (JSON: name, active, layer, position, scale, rotation,
    // components [{type, ...properties}], children [...]) under `parent` (null: the root).
    // `source` names the file in error lines. Bad parts are logged and skipped: an object
    // with an unknown component or a value of the wrong type is left out (with its children),
    // an unknown key is logged and ignored. "template": "path" builds that template first and
    // then applies this object's fields: a component of a type the template already has sets
    // values on the template's one, other components and children are added.
    // Create hooks run once the whole tree is built.
    Object* instantiate(const nlohmann::json& tmpl, Object* parent = nullptr, std::string_view source = "template");
    // Loads a template resource by path (through Resources) and instantiates it; null if missing.
    Object* instantiate(std::string_view templatePath, Object* parent = nullptr);
    // A path given as a literal or a std::string means the template resource (not JSON text).
    Object* instantiate(const char* templatePath, Object* parent = nullptr) { return instantiate(std::string_view(templatePath), parent); }
    Object* instantiate(const std::string& templatePath, Object* parent = nullptr) { return instantiate(std::string_view(templatePath), parent); }
    // Builds up to `count` instances of a template already instantiated once and keeps them
    // aside (in no list, lookup or walk) for the next instantiate calls to hand out as they
    // would a fresh build: a pool that grows can build ahead, away from its busy frames.
    // `prepare` (when given) sees each one built, before it is set aside: what it holds for
    // its first use (Object::holdComponent) goes out with it.
    void prebuildInstances(std::string_view templatePath, size_t count,
                           const std::function<void(Object&)>& prepare = {});
    // Builds instances ahead as prebuildInstances does, up to `count` kept aside, also for a
    // template not instantiated yet (a game readies at its start what its busy frames will
    // ask for). A template that is missing or does not build cleanly gets none.
    void prepareInstances(std::string_view templatePath, size_t count);
    // How many instances of the template are kept aside, ready to hand out.
    size_t readyInstances(std::string_view templatePath) const;
    // Loads a scene file: sortingLayers, layers and objects (each a template) at the root.
    bool loadSceneFile(std::string_view scenePath);
    bool loadScene(const nlohmann::json& sceneJson, std::string_view source);
    // Destroys every object not marked dontDestroyOnLoad.
    void clear();

    // ---- destruction -------------------------------------------------------------------
    // At the end of this frame (delay 0) or after `delaySeconds` of engine time. With delay 0
    // the object is detached from its parent and hidden from lookups at once (a Ref to it
    // still reads it until the end of the frame); a delayed destroy leaves the object in
    // place until it comes due, then acts as a destroy at the end of that frame. Asking twice
    // is harmless (the earlier time wins). Its components get onDisable/onDestroy at the
    // real destruction, and its children go with it.
    void destroy(Object* o, float delaySeconds = 0);
    void destroyImmediate(Object* o);
    void destroy(Component* c);
    void destroyImmediate(Component* c);

    // ---- delayed calls (used by Component::invoke) -------------------------------------
    void addDelayedCall(Component* owner, std::string name, double due, std::function<void()> fn);
    void cancelDelayedCalls(Component* owner, std::string_view name);  // empty name: all
    bool hasDelayedCall(const Component* owner, std::string_view name) const;

    // ---- frame phases (called by the app's loop, in this order) ----------------------
    void runStarts();        // (2) start hooks of components created since the last step
    void runUpdates();       // (3) frame steps of active components in scene order
    void runDue();           // (4) delayed calls and delayed destroys that are due
    void runEndOfFrame();    // (6) destroys requested during the frame
    void step();             // runStarts + runUpdates + runDue (render is the app's)

    // The object whose components take their frame steps first (the game controller's
    // object; its own components only, the rest of the scene follows in scene order).
    void setFirstObject(Object* o) { firstObject_ = o; }
    Object* firstObject() const { return firstObject_.get(); }

    uint64_t nextSerial() { return ++serial_; }

    // Held while hooks run: objects destroyed meanwhile are freed only when the outermost
    // guard ends, so pointers taken before a hook stay valid (alive or not) after it.
    class Guard {
    public:
        explicit Guard(Scene& s);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Scene& scene_;
    };

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Object*> roots_;
    Ref<Object> firstObject_;
    uint64_t serial_ = 0;
    uint32_t layersUsed_ = 1;  // every object starts on layer 0

    Object* build(const nlohmann::json& j, Object* parent, const std::string& source, const std::string& place, int depth);
    void activateSubtree(Object& o);
    void deactivateSubtree(Object& o);
    void createComponent(Component& c);
    void beginDestroy(Object& o);
    void finishDestroy(Object& o);
    void finishDestroy(Component& c);
    void detach(Object& o);
    void attach(Object& o, Object* parent, int index);
    void flushGraveyard();
    // The tree under `root` in pre-order (each object, then its children's subtrees in order)
    // into `out`, which is cleared first.
    static void listPreOrder(Object& root, std::vector<Object*>& out);
    // Template instances kept to be built again (see RecycleBin in detail/SceneImpl.h).
    void makeRecycleBin(RecycleBin& bin, const nlohmann::json& tmpl, const std::string& source);
    bool recycle(Object& root, const std::vector<Object*>& preOrder);
    Object* revive(RecycleBin& bin, Object* parent);
    // A template built aside: it takes no serials from the scene (`span` is set to those a
    // build takes), never comes alive and is detached from the roots. Null when it fails.
    Object* buildAside(const nlohmann::json& tmpl, const std::string& source, uint64_t& span);
};

// Convenience: the current scene.
inline Scene& scene() { return Scene::current(); }

}  // namespace rt
