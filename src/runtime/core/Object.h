#pragma once
// Scene objects, their transforms and their components.
#include <nlohmann/json_fwd.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {

class Object;
class Scene;
class Camera;
class RenderTexture;
struct RecycleBin;

// ---------------------------------------------------------------------------
// Transform: every object has one. Local position (with a real z), local scale in 3D
// (z may be 0), rotation about z in degrees. World placement composes the parents'.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { place(localPos_, p); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { place(localScale_, s); }
    float localRotation() const { return localRot_; }  // degrees about z
    void setLocalRotation(float degrees) { place(localRot_, degrees); }

    Vec3 position() const;                // world
    void setPosition(Vec3 world);
    float rotation() const;               // world degrees about z
    void setRotation(float degrees);
    Vec3 lossyScale() const;              // world scale, approximate under rotation (as usual)

    // Re-parents the object. keepWorld: the world position, rotation and scale stay (local
    // values are recomputed); otherwise the local values stay and the world placement moves.
    void setParent(Transform* parent, bool keepWorld = true);

    // Local to world mapping of the xy plane, and of z (worldZ = zScale * z + zOffset).
    Affine2 localToWorld() const;
    void worldZ(float& zScale, float& zOffset) const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;  // a zero scale maps to 0, never inf or NaN

    // Any transform moved or any object re-parented: every kept world placement is stale.
    static void moved() { ++s_placement; }

private:
    // World placements are kept once worked out, until anything moves: a frame draws a
    // crowd whose placements do not change while it is drawn, each asked for several times
    // (culling, ordering, drawing) and each through all its parents.
    static inline uint64_t s_placement = 1;
    void keepWorld() const;
    // A local value set: the kept placements go stale only when its bits change (setting what
    // is already there, as a camera following another does every frame, keeps them).
    template <class T>
    static void place(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        moved();
    }

    Object* owner_;
    Vec3 localPos_{0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    float localRot_ = 0;
    mutable uint64_t keptAt_ = 0;  // the value of s_placement the kept placement was worked out at
    mutable Affine2 world_;
    mutable float zScale_ = 1, zOffset_ = 0;
};

// ---------------------------------------------------------------------------
// Component: behaviour and data attached to an object. Hooks are called by the scene:
//   onCreate    when the component is added to (or instantiated with) an active object,
//               or when its object first becomes active;
//   onEnable / onDisable when it becomes active-and-enabled or stops being so;
//   onStart     once, before its first frame step (in the frame phase after creation);
//   onUpdate    every frame step while active and enabled;
//   onDestroy   when it or its object is finally destroyed;
//   onPointerDown / onPointerUp  a press on the object's collider or UI element, and the
//               end of that press (wherever the pointer is then);
//   onPreCull / onRenderImage   on a camera's object: before the camera draws, and after it
//               drew into `source` (copy into `destination`; return false when not handled).
//               An effect whose drawsOverImage() is true only draws over the image as it
//               is: the camera draws straight into its target and passes it as both.
//               One whose drawsThroughBlitOnly() is true too draws only by Graphics::blit,
//               which tells the software frame where it drew (and when it drew nothing);
//               the camera's list of the frame is left open for such effects, to add to.
class Component : public Lifetime {
public:
    virtual ~Component();

    Object* object() const { return object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Delayed call by name, after `seconds` of engine time; cancelled when this component is
    // destroyed. A second call with the same name adds a second pending call.
    void invoke(const std::string& callName, float seconds, std::function<void()> fn);
    void cancelInvoke(const std::string& callName);
    void cancelAllInvokes();
    bool isInvoking(const std::string& callName) const;

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onPreCull(Camera&) {}
    virtual bool onRenderImage(Camera&, RenderTexture* source, RenderTexture* destination) { return false; }
    virtual bool drawsOverImage() const { return false; }
    virtual bool drawsThroughBlitOnly() const { return false; }

    // Templates and scenes set properties by name. Return false for an unknown key; set
    // `error` and return false for a value of the wrong type.
    virtual bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error);
    // The scene dump: add this component's state (optional).
    virtual void dumpTo(nlohmann::json& out) const;
    // The registered type name (templates use it); empty for unregistered types.
    virtual std::string_view typeName() const { return {}; }

    // What the frame's walks look for, set by the constructors of those types: one test of
    // a byte instead of a cast for every component of every object in every frame.
    enum KindBit : uint8_t { kRenderer = 1, kScrollView = 2, kLayoutGroup = 4, kCamera = 8 };
    uint8_t kindBits() const { return kinds_; }

    // The scene keeps finished instances of a template and builds the next instance from
    // one of them. A component that allows it answers true (for its own type only, not for
    // types derived from it) and, in resetTo, takes every value a fresh instance of the
    // template has from `prototype` (the same type, built from the template and never
    // created) and forgets what its life added (listeners, particles, caches).
    virtual bool recyclable() const { return false; }
    virtual void resetTo(const Component& prototype) { (void)prototype; }

    bool hasStarted() const { return started_; }
    bool hasCreated() const { return created_; }
    bool isBeingDestroyed() const { return destroying_; }
    uint64_t serial() const { return serial_; }

protected:
    void addKind(KindBit k) { kinds_ = static_cast<uint8_t>(kinds_ | k); }

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    uint8_t kinds_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable has run without a matching onDisable
    bool destroying_ = false;
    bool finalized_ = false;      // onDisable/onDestroy of the final destruction have run
    uint64_t serial_ = 0;         // creation order
    void kill() { markDead(); }
};

// ---------------------------------------------------------------------------
// Object: a named node of the scene with a transform, ordered children and components.
class Object : public Lifetime {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string path() const;  // names from the root, joined by '/'

    bool activeSelf() const { return activeSelf_; }
    // Active itself and through every parent; false once a destroy of it (or of a parent)
    // has begun.
    bool activeInHierarchy() const;
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer);          // 0-31
    bool hidden = false;               // not saved, not listed in dumps
    bool dontDestroyOnLoad = false;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    int siblingIndex() const;
    // Room for that many children, so that adding them up to there allocates nothing.
    void reserveChildren(size_t n) { children_.reserve(n); }
    void setSiblingIndex(int index);

    // Finds a direct child by name, or a path of names "a/b/c", including inactive children.
    Object* findChild(std::string_view nameOrPath) const;
    // Depth-first search of all descendants by name, including inactive ones.
    Object* findDescendant(std::string_view name) const;

    template <class T, class... A>
    T* addComponent(A&&... args) {
        if constexpr (sizeof...(A) == 0)
            if (!held_.empty())
                if (Component* made = attachHeld(typeid(T))) return static_cast<T*>(made);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (templates). Runs onCreate/onEnable when active and
    // runCreate; with runCreate false the component waits for the object's next activation
    // (the template loader creates a whole built tree at once).
    Component* attachComponent(std::unique_ptr<Component> c, bool runCreate = true);
    // Keeps a component made ahead (as its type makes it, never attached) for the object's
    // next addComponent of exactly that type without arguments, with room for it in the
    // component list: what a pool's member adds on its first use is made when the pool
    // grows, and that use allocates nothing. Until then nothing sees it.
    void holdComponent(std::unique_ptr<Component> c);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The kind bits of every component the object has had (a removed one may leave its bit).
    uint8_t componentKinds() const { return componentKinds_; }

    Scene& scene() const { return *scene_; }
    uint64_t serial() const { return serial_; }
    bool isBeingDestroyed() const { return destroyRequested_; }
    // This object or one of its parents is being destroyed.
    bool inDestruction() const;
    bool isDescendantOf(const Object* ancestor) const;
    // Counts the times this object stopped being active in the hierarchy (input uses it: a
    // press ends unheard on an object that was deactivated meanwhile, even if active again).
    uint64_t deactivationCount() const { return deactivations_; }

private:
    friend class Scene;
    friend class Transform;
    void setParentInternal(Object* p, int index = -1);
    void propagateActive(bool wasActive);

    Scene* scene_;
    // What the frame's walks read of every object, side by side: a crowd's objects lie all
    // over the heap, and each line of memory fetched is a wait.
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    uint8_t componentKinds_ = 0;
    int layer_ = 0;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t serial_ = 0;
    std::string name_;
    Transform transform_;
    Object* parent_ = nullptr;
    uint64_t deactivations_ = 0;
    RecycleBin* recycleBin_ = nullptr;  // the template this instance goes back to
    std::vector<std::unique_ptr<Component>> held_;  // made ahead for addComponent
    Component* attachHeld(const std::type_info& type);
    void kill() { markDead(); }
};

template <class T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace rt
