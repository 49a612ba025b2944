#include "runtime/core/Scene.h"
#include "runtime/core/detail/Path.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/resources/Resources.h"

namespace rt {
namespace {

Scene* g_current = nullptr;

std::map<std::string, ComponentRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
    return f;
}

struct LayerTable {
    std::array<std::string, 32> names{"Default"};
    std::vector<std::string> sorting{"Default"};
};
LayerTable& layerTable() {
    static LayerTable t;
    return t;
}

std::string joinPlace(const std::string& place, const std::string& part) { return place.empty() ? part : place + "/" + part; }

// Objects nest `children` at most this deep in one file (a scene or a template), and at
// most `kMaxBuildNesting` deep with the templates they use: past that a file is refused, as
// building it would run out of stack.
constexpr int kMaxChildrenNesting = 64;
constexpr int kMaxBuildNesting = 256;
int g_buildNesting = 0;  // objects being built, one inside the other

// The deepest `children` nesting under `j` (1 for an object without children), counted no
// further than past the limit. Walked with a list of its own, never by recursion.
int childrenNesting(const nlohmann::json& j) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&j, 1}};
    int deepest = 0;
    while (!todo.empty()) {
        auto [o, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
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

void placeError(const std::string& source, const std::string& place, const std::string& msg) {
    if (place.empty())
        Log::errorf("{}: {}", source, msg);
    else
        Log::errorf("{}: {}: {}", source, place, msg);
}

// Unknown keys are reported once per file and key so that a scene with many copies of an
// old field does not flood the log.
void unknownKeyOnce(const std::string& source, const std::string& place, const std::string& what, const std::string& key) {
    static std::set<std::string> seen;
    if (!seen.insert(source + "|" + what + "|" + key).second) return;
    placeError(source, place, fmt::format("unknown {} \"{}\" (ignored)", what, key));
}

bool readVec3(const nlohmann::json& v, Vec3& out, float defaultZ) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
    return true;
}

void walkActiveFrom(Object& o, const std::function<bool(Object&)>& visit, bool& go) {
    if (!o.activeSelf()) return;
    if (!visit(o)) {
        go = false;
        return;
    }
    const auto& ch = o.children();
    for (size_t i = 0; go && i < ch.size(); ++i) walkActiveFrom(*ch[i], visit, go);
}

void walkAllFrom(Object& o, const std::function<bool(Object&)>& visit, bool& go) {
    if (!visit(o)) {
        go = false;
        return;
    }
    const auto& ch = o.children();
    for (size_t i = 0; go && i < ch.size(); ++i) walkAllFrom(*ch[i], visit, go);
}

Object* findNameActive(Object& o, std::string_view name) {
    if (!o.activeSelf()) return nullptr;
    if (o.name() == name) return &o;
    for (Object* ch : o.children())
        if (Object* r = findNameActive(*ch, name)) return r;
    return nullptr;
}


Object* matchActivePath(Object& o, const std::vector<std::string_view>& parts, size_t i) {
    if (!o.activeSelf() || o.name() != parts[i]) return nullptr;
    if (i + 1 == parts.size()) return &o;
    for (Object* ch : o.children())
        if (Object* r = matchActivePath(*ch, parts, i + 1)) return r;
    return nullptr;
}

Object* findPathAnywhere(Object& o, const std::vector<std::string_view>& parts) {
    if (!o.activeSelf()) return nullptr;
    if (Object* r = matchActivePath(o, parts, 0)) return r;
    for (Object* ch : o.children())
        if (Object* r = findPathAnywhere(*ch, parts)) return r;
    return nullptr;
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

// ---- registry and layers -----------------------------------------------------------------

void ComponentRegistry::add(std::string typeName, Factory f) { factories()[std::move(typeName)] = std::move(f); }

std::unique_ptr<Component> ComponentRegistry::create(std::string_view typeName) {
    auto it = factories().find(typeName);
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

bool ComponentRegistry::has(std::string_view typeName) { return factories().find(typeName) != factories().end(); }

int Layers::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& t = layerTable();
    for (int i = 0; i < 32; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return layerTable().names[layer];
}

void Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::errorf("layer {} is out of 0-31", layer);
        return;
    }
    layerTable().names[layer] = std::move(name);
}

int Layers::sortingLayerIndex(std::string_view name) {
    const auto& s = layerTable().sorting;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == name) return static_cast<int>(i);
    return 0;
}

void Layers::setSortingLayers(std::vector<std::string> ordered) {
    if (ordered.empty()) ordered.push_back("Default");
    layerTable().sorting = std::move(ordered);
}

const std::vector<std::string>& Layers::sortingLayers() { return layerTable().sorting; }

// ---- scene state -------------------------------------------------------------------------

struct DelayedCall {
    Component* owner;
    std::weak_ptr<LifeToken> token;
    uint32_t generation = 0;  // the owner's life the call belongs to
    std::string name;
    double due;
    uint64_t seq;
    std::function<void()> fn;
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<Object> object;
    double due;
};

namespace {
// The lists that (de)activating a subtree walks, one pair a level of nesting (a component's
// enable may activate another subtree), kept between calls so that showing and hiding
// pooled objects allocates nothing.
struct SubtreeLists {
    std::vector<Ref<Component>> comps;
    std::vector<Ref<Object>> kids;
};
struct SubtreeListStack {
    std::vector<std::unique_ptr<SubtreeLists>> levels;
    size_t depth = 0;
};
class SubtreeLease {
public:
    explicit SubtreeLease(SubtreeListStack& st) : st_(st) {
        if (st_.depth == st_.levels.size()) st_.levels.push_back(std::make_unique<SubtreeLists>());
        lists_ = st_.levels[st_.depth++].get();
    }
    ~SubtreeLease() {
        lists_->comps.clear();
        lists_->kids.clear();
        --st_.depth;
    }
    SubtreeLease(const SubtreeLease&) = delete;
    SubtreeLease& operator=(const SubtreeLease&) = delete;
    SubtreeLists& operator*() const { return *lists_; }

private:
    SubtreeListStack& st_;
    SubtreeLists* lists_;
};
}  // namespace

using ObjectMap = std::unordered_map<const Object*, std::unique_ptr<Object>>;

// A template's finished instances, kept out of the scene (in no list, lookup or walk) to be
// built from: the next instance takes one, sets every object and component back to the
// template's values (copied from a prototype built once from the template and never
// created), lives under a new generation (handles to its earlier life stay empty) and takes
// the creation serials a fresh build would have had, so nothing tells it from a new one.
struct RecycleBin {
    const nlohmann::json* source = nullptr;  // the template as loaded
    uint64_t cacheGeneration = 0;            // of the resource cache it was loaded into
    bool usable = false;                     // built cleanly, every component recyclable
    // The prototype, in pre-order: objects, their creation serials and those of their
    // components as offsets from the first, and the serials one build takes.
    std::vector<ObjectMap::node_type> prototype;
    std::vector<std::vector<uint64_t>> serialOffsets;  // per object: its own, then its components'
    uint64_t serialSpan = 0;
    struct Spare {
        std::vector<ObjectMap::node_type> nodes;  // pre-order
    };
    std::vector<Spare> spares;
    std::vector<Spare> shells;  // emptied spares, their lists kept
    static constexpr size_t kMaxSpares = 256;
};

struct Scene::Impl {
    ObjectMap objects;
    std::map<std::string, std::unique_ptr<RecycleBin>, std::less<>> bins;
    std::deque<std::vector<Object*>> destroyLists;  // finishDestroy's own, one per nesting
    size_t destroyDepth = 0;
    SubtreeListStack subtreeLists;
    std::vector<Ref<Component>> startList, waitingList;  // runStarts' own, reused
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<Component>> pendingComponentDestroy;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::shared_ptr<DelayedCall>> calls;
    std::vector<std::shared_ptr<DelayedCall>> running;  // due calls of the current phase
    uint64_t callSeq = 0;
    std::vector<std::unique_ptr<Object>> graveObjects, freeingObjects;
    std::vector<std::unique_ptr<Component>> graveComponents, freeingComponents;
    std::vector<Ref<Object>> endObjects;        // runEndOfFrame's own
    std::vector<Ref<Component>> endComponents;
    struct Due {
        double at;
        int kind;  // 0 call, 1 destroy
        uint64_t seq;
        std::shared_ptr<DelayedCall> call;
        Ref<Object> object;
    };
    std::vector<Due> due;  // runDue's own
    std::vector<Component*> updateList;  // reused every frame
    int busy = 0;
};

Scene::Guard::Guard(Scene& s) : scene_(s) { ++scene_.impl_->busy; }
Scene::Guard::~Guard() {
    if (--scene_.impl_->busy == 0) scene_.flushGraveyard();
}

void Scene::flushGraveyard() {
    // Freeing runs component destructors; keep the scene busy meanwhile.
    ++impl_->busy;
    // The lists change places, so freeing allocates nothing once they have grown.
    auto& objs = impl_->freeingObjects;
    auto& comps = impl_->freeingComponents;
    while (!impl_->graveObjects.empty() || !impl_->graveComponents.empty()) {
        objs.swap(impl_->graveObjects);
        comps.swap(impl_->graveComponents);
        comps.clear();
        objs.clear();
    }
    --impl_->busy;
}

Scene::Scene() : impl_(std::make_unique<Impl>()) {}

Scene::~Scene() {
    {
        Guard guard(*this);
        for (int round = 0; round < 16; ++round) {
            auto roots = roots_;
            std::vector<Ref<Object>> rest(impl_->pendingDestroy.begin(), impl_->pendingDestroy.end());
            impl_->pendingDestroy.clear();
            if (roots.empty() && rest.empty()) break;
            for (Object* r : roots) destroyImmediate(r);
            for (auto& r : rest)
                if (Object* o = r.get()) destroyImmediate(o);
        }
    }
    impl_->calls.clear();
    impl_->objects.clear();
    if (g_current == this) g_current = nullptr;
}

Scene& Scene::current() {
    if (!g_current) {
        // Kept for the life of the process on purpose: its hooks must not run during the
        // destruction of other statics at exit.
        static Scene* fallback = new Scene();
        g_current = fallback;
    }
    return *g_current;
}

bool Scene::hasCurrent() { return g_current != nullptr; }
void Scene::makeCurrent() { g_current = this; }

// ---- objects -----------------------------------------------------------------------------

Object* Scene::createObject(std::string name, Object* parent) {
    if (parent && &parent->scene() != this) {
        Log::errorf("createObject \"{}\": the parent belongs to another scene", name);
        parent = nullptr;
    }
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object* raw = o.get();
    impl_->objects.emplace(raw, std::move(o));
    attach(*raw, parent, -1);
    return raw;
}

void Scene::detach(Object& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), &o);
    if (it != list.end()) list.erase(it);
    o.parent_ = nullptr;
    Transform::moved();
}

void Scene::attach(Object& o, Object* parent, int index) {
    auto& list = parent ? parent->children_ : roots_;
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, &o);
    o.parent_ = parent;
    Transform::moved();
}

Object* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (Object* r : roots_)
            if (Object* f = findNameActive(*r, nameOrPath)) return f;
        return nullptr;
    }
    auto parts = detail::splitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    if (nameOrPath.front() == '/') {  // anchored at a root
        for (Object* r : roots_)
            if (Object* f = matchActivePath(*r, parts, 0)) return f;
        return nullptr;
    }
    for (Object* r : roots_)
        if (Object* f = findPathAnywhere(*r, parts)) return f;
    return nullptr;
}

void Scene::walkActive(const std::function<bool(Object&)>& visit) const {
    bool go = true;
    for (size_t i = 0; go && i < roots_.size(); ++i) walkActiveFrom(*roots_[i], visit, go);
}

void Scene::walkAll(const std::function<bool(Object&)>& visit) const {
    bool go = true;
    for (size_t i = 0; go && i < roots_.size(); ++i) walkAllFrom(*roots_[i], visit, go);
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (auto& [p, o] : impl_->objects)
        if (!o->inDestruction()) ++n;
    return n;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Scene::createComponent(Component& c) {
    if (c.created_ || c.destroying_) return;
    c.created_ = true;
    impl_->pendingStart.emplace_back(&c);
    c.onCreate();
    if (c.isAlive() && !c.destroying_ && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void Scene::activateSubtree(Object& o) {
    SubtreeLease lease(impl_->subtreeLists);
    auto& [comps, kids] = *lease;
    for (auto& c : o.components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->destroying_) continue;
        if (!o.activeInHierarchy()) return;
        if (!c->created_) {
            createComponent(*c);
        } else if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->onEnable();
        }
    }
    kids.assign(o.children_.begin(), o.children_.end());
    for (auto& k : kids) {
        Object* ch = k.get();
        if (!ch || ch->parent_ != &o || !ch->activeSelf_) continue;
        if (!o.activeInHierarchy()) return;
        activateSubtree(*ch);
    }
}

void Scene::deactivateSubtree(Object& o) {
    ++o.deactivations_;
    SubtreeLease lease(impl_->subtreeLists);
    auto& [comps, kids] = *lease;
    for (auto& c : o.components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->enabledCalled_) continue;
        if (o.activeInHierarchy()) return;
        c->enabledCalled_ = false;
        c->onDisable();
    }
    kids.assign(o.children_.begin(), o.children_.end());
    for (auto& k : kids) {
        Object* ch = k.get();
        if (!ch || ch->parent_ != &o || !ch->activeSelf_) continue;
        if (o.activeInHierarchy()) return;
        deactivateSubtree(*ch);
    }
}

// ---- destruction -------------------------------------------------------------------------

void Scene::beginDestroy(Object& o) {
    o.destroyRequested_ = true;
    ++o.deactivations_;
    detach(o);
}

void Scene::destroy(Object* o, float delaySeconds) {
    if (!o || !o->isAlive() || o->destroyRequested_) return;
    if (&o->scene() != this) {
        o->scene().destroy(o, delaySeconds);
        return;
    }
    if (std::isfinite(delaySeconds) && delaySeconds > 0) {
        double due = Clock::timeAsDouble() + delaySeconds;
        for (auto& d : impl_->delayedDestroys) {
            if (d.object.get() == o) {
                d.due = std::min(d.due, due);
                return;
            }
        }
        impl_->delayedDestroys.push_back({Ref<Object>(o), due});
        return;
    }
    beginDestroy(*o);
    impl_->pendingDestroy.emplace_back(o);
}

void Scene::destroyImmediate(Object* o) {
    if (!o || !o->isAlive()) return;
    if (&o->scene() != this) {
        o->scene().destroyImmediate(o);
        return;
    }
    Guard guard(*this);
    if (!o->destroyRequested_) beginDestroy(*o);
    finishDestroy(*o);
}

void Scene::finishDestroy(Object& root) {
    if (!root.isAlive()) return;
    Guard guard(*this);
    Ref<Object> rootRef(&root);
    // Hooks may destroy other objects at once: each nesting has a list of its own.
    if (impl_->destroyDepth == impl_->destroyLists.size()) impl_->destroyLists.emplace_back();
    std::vector<Object*>& list = impl_->destroyLists[impl_->destroyDepth++];
    struct Leave {
        size_t& depth;
        std::vector<Object*>& list;
        ~Leave() {
            list.clear();
            --depth;
        }
    } leave{impl_->destroyDepth, list};
    // The tree in pre-order, walked with the list itself (no stack of its own).
    auto collect = [&] {
        list.clear();
        list.push_back(&root);
        for (size_t i = 0; i < list.size(); ++i) {
            Object* o = list[i];
            // Children go right after their parent, in order, ahead of the parent's later
            // siblings' subtrees: insert them as a block after position i.
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, o->children_.begin(), o->children_.end());
        }
    };
    // Hooks may add components or children to the dying tree; give those their hooks too.
    for (int round = 0; round < 8; ++round) {
        collect();
        bool any = false;
        for (Object* o : list) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->finalized_) continue;
                any = true;
                c->finalized_ = true;
                c->destroying_ = true;
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->onDisable();
                }
                if (c->created_) c->onDestroy();
            }
        }
        if (!any) break;
    }
    if (!rootRef) return;  // a hook finished it already
    collect();
    for (Object* o : list) {
        for (auto& c : o->components_) c->kill();
        o->kill();
    }
    std::erase_if(impl_->calls, [](const std::shared_ptr<DelayedCall>& e) {
        auto t = e->token.lock();
        if (t && t->alive && t->generation == e->generation) return false;
        e->cancelled = true;
        return true;
    });
    if (recycle(root, list)) return;
    for (Object* o : list) {
        auto it = impl_->objects.find(o);
        if (it != impl_->objects.end()) {
            impl_->graveObjects.push_back(std::move(it->second));
            impl_->objects.erase(it);
        }
    }
}

void Scene::destroy(Component* c) {
    if (!c || !c->isAlive() || c->destroying_) return;
    c->destroying_ = true;
    cancelDelayedCalls(c, {});
    impl_->pendingComponentDestroy.emplace_back(c);
}

void Scene::destroyImmediate(Component* c) {
    if (!c || !c->isAlive()) return;
    finishDestroy(*c);
}

void Scene::finishDestroy(Component& c) {
    if (c.finalized_ || !c.isAlive()) return;
    Guard guard(*this);
    c.finalized_ = true;
    c.destroying_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    if (c.created_) c.onDestroy();
    if (!c.isAlive()) return;
    cancelDelayedCalls(&c, {});
    c.kill();
    if (Object* o = c.object_) {
        auto& list = o->components_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &c) {
                impl_->graveComponents.push_back(std::move(*it));
                list.erase(it);
                break;
            }
        }
    }
}

void Scene::clear() {
    Guard guard(*this);
    auto roots = roots_;
    for (Object* r : roots)
        if (r->isAlive() && !r->dontDestroyOnLoad) destroyImmediate(r);
    auto rest = std::move(impl_->pendingDestroy);
    impl_->pendingDestroy.clear();
    for (auto& r : rest)
        if (Object* o = r.get()) destroyImmediate(o);
}

// ---- delayed calls -----------------------------------------------------------------------

void Scene::addDelayedCall(Component* owner, std::string name, double due, std::function<void()> fn) {
    if (!owner || !owner->isAlive() || owner->destroying_ || !fn) return;
    auto e = std::make_shared<DelayedCall>();
    e->owner = owner;
    e->token = owner->lifeToken();
    e->generation = owner->lifeGeneration();
    e->name = std::move(name);
    e->due = due;
    e->seq = ++impl_->callSeq;
    e->fn = std::move(fn);
    impl_->calls.push_back(std::move(e));
}

void Scene::cancelDelayedCalls(Component* owner, std::string_view name) {
    auto match = [&](const std::shared_ptr<DelayedCall>& e) { return e->owner == owner && (name.empty() || e->name == name); };
    for (auto& e : impl_->running)
        if (match(e)) e->cancelled = true;
    std::erase_if(impl_->calls, [&](const std::shared_ptr<DelayedCall>& e) {
        if (!match(e)) return false;
        e->cancelled = true;
        return true;
    });
}

bool Scene::hasDelayedCall(const Component* owner, std::string_view name) const {
    for (auto& e : impl_->calls)
        if (e->owner == owner && !e->cancelled && (name.empty() || e->name == name)) {
            auto t = e->token.lock();
            if (t && t->alive && t->generation == e->generation) return true;
        }
    return false;
}

// ---- frame phases ------------------------------------------------------------------------

void Scene::runStarts() {
    Guard guard(*this);
    // The buffers change places, so a frame's starts allocate nothing once they have grown.
    auto& list = impl_->startList;
    auto& waiting = impl_->waitingList;
    list.clear();
    waiting.clear();
    list.swap(impl_->pendingStart);
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->started_ || c->destroying_) continue;
        if (c->object_->inDestruction()) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(r);  // starts once it is enabled and active
            continue;
        }
        c->started_ = true;
        c->onStart();
    }
    // Components created during these starts follow the waiting ones (next frame).
    waiting.insert(waiting.end(), impl_->pendingStart.begin(), impl_->pendingStart.end());
    impl_->pendingStart.swap(waiting);
    waiting.clear();
    list.clear();
}

namespace {
void collectUpdates(Object& o, std::vector<Component*>& out, const Object* skip) {
    if (!o.activeSelf()) return;
    if (&o != skip)
        for (auto& c : o.components())
            if (c->hasStarted() && c->enabled() && !c->isBeingDestroyed()) out.push_back(c.get());
    for (Object* ch : o.children()) collectUpdates(*ch, out, skip);
}
}  // namespace

void Scene::runUpdates() {
    Guard guard(*this);
    auto list = std::move(impl_->updateList);
    list.clear();
    Object* first = firstObject_.get();
    if (first && first->activeInHierarchy())
        for (auto& c : first->components())
            if (c->hasStarted() && c->enabled() && !c->isBeingDestroyed()) list.push_back(c.get());
    for (Object* r : roots_) collectUpdates(*r, list, first);
    for (Component* c : list) {
        if (!c->isAlive() || !c->enabled_ || c->destroying_ || !c->object_->activeInHierarchy()) continue;
        c->onUpdate();
    }
    impl_->updateList = std::move(list);
}

void Scene::runDue() {
    Guard guard(*this);
    // Engine time is a sum of frame steps, and sixty steps of 1/60 s do not add up exactly:
    // a microsecond of slack keeps "after 0.2 s" on the twelfth frame rather than the 13th.
    double now = Clock::timeAsDouble() + 1e-6;
    // Everything that came due since the last step, in the order of its due time (a long
    // step must not let a call run on an object whose destroy came due before it); at the
    // same time, calls before destroys.
    using Due = Impl::Due;
    // Kept between steps (cleared on the way out, so nothing outlives its phase).
    auto& due = impl_->due;
    struct Clear {
        std::vector<Due>& due;
        ~Clear() { due.clear(); }
    } clearDue{due};
    std::erase_if(impl_->calls, [&](const std::shared_ptr<DelayedCall>& e) {
        if (e->due > now) return false;
        due.push_back({e->due, 0, e->seq, e, {}});
        return true;
    });
    uint64_t order = 0;
    std::erase_if(impl_->delayedDestroys, [&](const DelayedDestroy& d) {
        if (!d.object) return true;
        if (d.due > now) return false;
        due.push_back({d.due, 1, ++order, nullptr, d.object});
        return true;
    });
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.seq < b.seq;
    });
    for (auto& d : due)
        if (d.call) impl_->running.push_back(d.call);
    for (auto& d : due) {
        if (d.kind == 1) {
            if (Object* o = d.object.get()) destroy(o);
            continue;
        }
        auto& e = d.call;
        if (e->cancelled) continue;
        auto t = e->token.lock();
        if (!t || !t->alive || t->generation != e->generation) continue;
        Component* c = e->owner;
        if (c->destroying_ || !c->object_ || c->object_->inDestruction()) continue;
        auto fn = std::move(e->fn);
        fn();
    }
    impl_->running.clear();
}

void Scene::runEndOfFrame() {
    Guard guard(*this);
    for (int round = 0; round < 32; ++round) {
        // The lists change places, so the frame's destroys allocate nothing once grown.
        auto& comps = impl_->endComponents;
        auto& objs = impl_->endObjects;
        comps.clear();
        objs.clear();
        comps.swap(impl_->pendingComponentDestroy);
        objs.swap(impl_->pendingDestroy);
        if (comps.empty() && objs.empty()) break;
        for (auto& r : comps)
            if (Component* c = r.get()) finishDestroy(*c);
        for (auto& r : objs)
            if (Object* o = r.get()) finishDestroy(*o);
        comps.clear();
        objs.clear();
    }
}

void Scene::step() {
    runStarts();
    runUpdates();
    runDue();
}

// ---- templates ---------------------------------------------------------------------------

Object* Scene::build(const nlohmann::json& j, Object* parent, const std::string& source, const std::string& place, int depth) {
    if (!j.is_object()) {
        placeError(source, place, "an object must be a JSON object");
        return nullptr;
    }
    if (g_buildNesting >= kMaxBuildNesting) {
        placeError(source, place, fmt::format("objects and templates nested deeper than {} levels", kMaxBuildNesting));
        return nullptr;
    }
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
        if (depth >= 16) {
            placeError(source, joinPlace(place, "template"), fmt::format("templates nested too deep at \"{}\"", path));
            return nullptr;
        }
        const nlohmann::json* t = Resources::loadTemplate(path);
        if (!t) {
            placeError(source, joinPlace(place, "template"), fmt::format("template \"{}\" not found", path));
            return nullptr;
        }
        if (childrenNesting(*t) > kMaxChildrenNesting) {
            placeError(source, joinPlace(place, "template"), tooDeep(fmt::format("template \"{}\"", path)));
            return nullptr;
        }
        o = build(*t, parent, path + ".json", "", depth + 1);
        if (!o) {
            placeError(source, joinPlace(place, "template"), fmt::format("template \"{}\" could not be built", path));
            return nullptr;
        }
        fromTemplate = true;
    } else {
        o = createObject("GameObject", parent);
    }

    auto fail = [&](const std::string& where, const std::string& msg) -> Object* {
        placeError(source, where, msg);
        destroyImmediate(o);
        return nullptr;
    };

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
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
                    o->layer_ = l;
            } else if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31) {
                o->layer_ = v.get<int>();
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
            claimed.insert(c);
            for (auto p = cj.begin(); p != cj.end(); ++p) {
                if (p.key() == "type") continue;
                std::string error;
                if (c->setProperty(p.key(), p.value(), error)) continue;
                if (!error.empty()) return fail(cplace, fmt::format("{}.{}: {}", type, p.key(), error));
                unknownKeyOnce(source, cplace, type + " property", p.key());
            }
        }
    }

    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) return fail(joinPlace(place, "children"), "expected a list");
        for (size_t i = 0; i < it->size(); ++i) build((*it)[i], o, source, joinPlace(place, fmt::format("children[{}]", i)), depth);
    }
    return o;
}

Object* Scene::instantiate(const nlohmann::json& tmpl, Object* parent, std::string_view source) {
    if (parent && (&parent->scene() != this || !parent->isAlive())) parent = nullptr;
    if (childrenNesting(tmpl) > kMaxChildrenNesting) {
        Log::error(fmt::format("{}: {}", source, tooDeep("the template")));
        return nullptr;
    }
    Guard guard(*this);
    Object* o = build(tmpl, parent, std::string(source), "", 0);
    if (!o) return nullptr;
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
    auto binIt = impl_->bins.find(templatePath);
    if (binIt == impl_->bins.end())
        binIt = impl_->bins.emplace(std::string(templatePath), std::make_unique<RecycleBin>()).first;
    RecycleBin& bin = *binIt->second;
    const bool fresh = bin.source != t || bin.cacheGeneration != Resources::cacheGeneration();
    if (fresh) {
        // First use, or the template was loaded anew: start over (instances still out keep
        // pointing here; they come back as the new template's, reset from its prototype).
        bin.prototype.clear();
        bin.serialOffsets.clear();
        bin.spares.clear();
        bin.usable = false;
        bin.source = t;
        bin.cacheGeneration = Resources::cacheGeneration();
    } else if (!bin.spares.empty()) {  // finished instances (usable bins) or ones built ahead
        if (parent && (&parent->scene() != this || !parent->isAlive())) parent = nullptr;
        return revive(bin, parent);
    }
    const std::string source = std::string(templatePath) + ".json";
    const size_t errorsBefore = Log::errorCount();
    Object* o = instantiate(*t, parent, source);
    // A template that built without a word of complaint keeps its finished instances to
    // build the next ones from.
    if (fresh && o && Log::errorCount() == errorsBefore) makeRecycleBin(bin, *t, source);
    if (o) o->recycleBin_ = &bin;
    return o;
}

void Scene::makeRecycleBin(RecycleBin& bin, const nlohmann::json& tmpl, const std::string& source) {
    // The prototype is built aside, takes no serials from the scene and never comes alive.
    const uint64_t base = serial_;
    Object* proto = nullptr;
    {
        Guard guard(*this);
        proto = build(tmpl, nullptr, source, "", 0);
    }
    const uint64_t span = serial_ - base;
    serial_ = base;
    if (!proto) return;
    detach(*proto);
    std::vector<Object*> order{proto};
    for (size_t i = 0; i < order.size(); ++i)
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order[i]->children_.begin(),
                     order[i]->children_.end());
    bool usable = true;
    for (Object* o : order) {
        std::vector<uint64_t> offsets{o->serial_ - base - 1};
        for (auto& c : o->components_) {
            usable = usable && c->recyclable();
            offsets.push_back(c->serial_ - base - 1);
        }
        bin.serialOffsets.push_back(std::move(offsets));
        bin.prototype.push_back(impl_->objects.extract(o));
    }
    bin.serialSpan = span;
    bin.usable = usable;
}

void Scene::prebuildInstances(std::string_view templatePath, size_t count) {
    auto binIt = impl_->bins.find(templatePath);
    if (binIt == impl_->bins.end()) return;
    RecycleBin& bin = *binIt->second;
    if (!bin.source || bin.prototype.empty() || bin.cacheGeneration != Resources::cacheGeneration() ||
        Resources::loadTemplate(templatePath) != bin.source)
        return;
    const std::string source = std::string(templatePath) + ".json";
    while (count-- > 0 && bin.spares.size() < RecycleBin::kMaxSpares) {
        // Built like the prototype: aside, taking no serials and never coming alive; revive
        // gives it its serials and life when it is handed out.
        const uint64_t base = serial_;
        Object* built = nullptr;
        {
            Guard guard(*this);
            built = build(*bin.source, nullptr, source, "", 0);
        }
        serial_ = base;
        if (!built) return;
        detach(*built);
        std::vector<Object*> order{built};
        for (size_t i = 0; i < order.size(); ++i)
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order[i]->children_.begin(),
                         order[i]->children_.end());
        RecycleBin::Spare spare;
        for (Object* o : order) spare.nodes.push_back(impl_->objects.extract(o));
        if (order.size() != bin.prototype.size()) return;  // not the prototype's shape: dropped
        built->recycleBin_ = &bin;
        bin.spares.push_back(std::move(spare));
    }
}

size_t Scene::readyInstances(std::string_view templatePath) const {
    auto binIt = impl_->bins.find(templatePath);
    return binIt == impl_->bins.end() ? 0 : binIt->second->spares.size();
}

bool Scene::recycle(Object& root, const std::vector<Object*>& preOrder) {
    RecycleBin* bin = root.recycleBin_;
    if (!bin || !bin->usable || bin->spares.size() >= RecycleBin::kMaxSpares) return false;
    // Only the tree as the template built it: the same objects, components and children.
    if (preOrder.size() != bin->prototype.size()) return false;
    for (size_t i = 0; i < preOrder.size(); ++i) {
        const Object& o = *preOrder[i];
        const Object& p = *bin->prototype[i].mapped();
        if (o.children_.size() != p.children_.size() || o.components_.size() != p.components_.size()) return false;
        for (size_t k = 0; k < o.components_.size(); ++k)
            if (!o.components_[k]->recyclable() || o.components_[k]->typeName() != p.components_[k]->typeName())
                return false;
    }
    RecycleBin::Spare spare;
    if (!bin->shells.empty()) {
        spare = std::move(bin->shells.back());
        bin->shells.pop_back();
    }
    for (Object* o : preOrder) spare.nodes.push_back(impl_->objects.extract(o));
    bin->spares.push_back(std::move(spare));
    return true;
}

Object* Scene::revive(RecycleBin& bin, Object* parent) {
    Guard guard(*this);
    RecycleBin::Spare spare = std::move(bin.spares.back());
    bin.spares.pop_back();
    const uint64_t base = serial_;
    serial_ += bin.serialSpan;
    Object* root = spare.nodes.front().mapped().get();
    for (size_t i = 0; i < spare.nodes.size(); ++i) {
        Object& o = *spare.nodes[i].mapped();
        const Object& p = *bin.prototype[i].mapped();
        const auto& offsets = bin.serialOffsets[i];
        o.liveAgain();
        o.name_ = p.name_;
        o.activeSelf_ = p.activeSelf_;
        o.layer_ = p.layer_;
        o.hidden = p.hidden;
        o.dontDestroyOnLoad = p.dontDestroyOnLoad;
        o.transform_.setLocalPosition(p.transform_.localPosition());
        o.transform_.setLocalScale(p.transform_.localScale());
        o.transform_.setLocalRotation(p.transform_.localRotation());
        o.destroyRequested_ = false;
        o.deactivations_ = 0;
        o.serial_ = base + 1 + offsets[0];
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            const Component& pc = *p.components_[k];
            c.liveAgain();
            c.resetTo(pc);
            c.enabled_ = pc.enabled_;
            c.created_ = c.started_ = c.enabledCalled_ = c.destroying_ = c.finalized_ = false;
            c.serial_ = base + 1 + offsets[k + 1];
        }
        impl_->objects.insert(std::move(spare.nodes[i]));
    }
    spare.nodes.clear();
    bin.shells.push_back(std::move(spare));
    attach(*root, parent, -1);
    Ref<Object> ref(root);
    if (root->activeInHierarchy()) activateSubtree(*root);
    return ref.get();
}

bool Scene::loadScene(const nlohmann::json& sceneJson, std::string_view sourceView) {
    std::string source(sourceView);
    if (!sceneJson.is_object()) {
        Log::errorf("{}: a scene must be a JSON object", source);
        return false;
    }
    if (auto it = sceneJson.find("sortingLayers"); it != sceneJson.end()) {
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
        for (const auto& root : *it)
            if (childrenNesting(root) > kMaxChildrenNesting) {
                Log::error(fmt::format("{}: {}", source, tooDeep("the scene")));
                return false;
            }
        // Build every root first, then create them in order, so that the create hooks of the
        // first objects can already find the later ones.
        std::vector<Ref<Object>> built;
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
        Log::errorf("{}: {}: bad JSON: {}", file, textPlace(text, e.byte > 0 ? e.byte - 1 : 0), e.what());
        return false;
    }
    return loadScene(j, file);
}

}  // namespace rt
