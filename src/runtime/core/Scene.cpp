/*
 * Owns the objects of a scene and drives them: activation hooks, starts, updates, delayed calls
 * and destruction, next to process-wide tables for component factories and layers. An object map
 * holds ownership, while the parent and root lists hold plain pointers for searching and walking.
 * A frame runs step() and then runEndOfFrame(), which finishes the destroys queued so far. Hooks
 * may change the tree at almost any point, so the loops work on copies or weak Refs and check
 * state again after each hook. Finished objects and components stay in a graveyard until the
 * outermost Guard leaves.
 */
#include "runtime/core/Scene.h"
#include "runtime/core/detail/Path.h"

#include <algorithm>
#include <array>
#include <map>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/detail/SceneImpl.h"

namespace rt {
namespace {

// Set by makeCurrent() or by the fallback in current(), and cleared when the scene it points to is
// destroyed.
Scene* g_current = nullptr;

// Built on first use, so registration works even from another file's static initialiser.
// std::less<> lets find() take a string_view without making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
    return f;
}

struct LayerTable {
    // Only slot 0 starts with a name; the other 31 hold empty strings, which count as unnamed.
    std::array<std::string, 32> names{"Default"};
    std::vector<std::string> sorting{"Default"};
};
LayerTable& layerTable() {
    static LayerTable t;
    return t;
}

// An inactive object hides its whole subtree. The go flag is shared by the entire recursion, so a
// false from visit ends the walk everywhere rather than skipping one branch.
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

// Depth first, parent before children: the first active match in that order wins, and nothing
// below an inactive object is found.
Object* findNameActive(Object& o, std::string_view name) {
    if (!o.activeSelf()) return nullptr;
    if (o.name() == name) return &o;
    for (Object* ch : o.children())
        if (Object* r = findNameActive(*ch, name)) return r;
    return nullptr;
}


// Matches parts[i] against this object and the remaining parts against its descendants, one level
// per part. Siblings may share a name: for "A/B" with two children A, the second is tried when the
// first has no B. Needs i < parts.size().
Object* matchActivePath(Object& o, const std::vector<std::string_view>& parts, size_t i) {
    if (!o.activeSelf() || o.name() != parts[i]) return nullptr;
    if (i + 1 == parts.size()) return &o;
    for (Object* ch : o.children())
        if (Object* r = matchActivePath(*ch, parts, i + 1)) return r;
    return nullptr;
}

// Tries every active object as the place where the path may begin, parents first.
Object* findPathAnywhere(Object& o, const std::vector<std::string_view>& parts) {
    if (!o.activeSelf()) return nullptr;
    if (Object* r = matchActivePath(o, parts, 0)) return r;
    for (Object* ch : o.children())
        if (Object* r = findPathAnywhere(*ch, parts)) return r;
    return nullptr;
}

}  // namespace

// ---- registry and layers -----------------------------------------------------------------

void ComponentRegistry::add(std::string typeName, Factory f) { factories()[std::move(typeName)] = std::move(f); }

// Null for an unknown name, and also for a name registered with an empty factory, for which has()
// still says true.
std::unique_ptr<Component> ComponentRegistry::create(std::string_view typeName) {
    auto it = factories().find(typeName);
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

bool ComponentRegistry::has(std::string_view typeName) { return factories().find(typeName) != factories().end(); }

int Layers::nameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed slot and pass for a real layer.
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

// The index is the layer's place in the configured order. An unknown name falls back to 0, the
// first layer, so the result cannot be told apart from a real hit there.
int Layers::sortingLayerIndex(std::string_view name) {
    const auto& s = layerTable().sorting;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == name) return static_cast<int>(i);
    return 0;
}

void Layers::setSortingLayers(std::vector<std::string> ordered) {
    // The list is kept non-empty, so the fallback index 0 names an existing entry.
    if (ordered.empty()) ordered.push_back("Default");
    layerTable().sorting = std::move(ordered);
}

const std::vector<std::string>& Layers::sortingLayers() { return layerTable().sorting; }

// ---- scene state -------------------------------------------------------------------------

namespace {
// One level of the subtree lists (see SubtreeLists), taken for a walk and given back emptied.
class SubtreeLease {
public:
    explicit SubtreeLease(SubtreeListStack& st) : st_(st) {
        // A new level is made only when the nesting goes deeper than before. Levels are held by
        // pointer, so growing the vector leaves the lists of the outer walks where they are.
        if (st_.depth == st_.levels.size()) st_.levels.push_back(std::make_unique<SubtreeLists>());
        lists_ = st_.levels[st_.depth++].get();
    }
    // Clearing keeps the capacity for the next walk. Leases have to end in the reverse order of
    // their start, because depth alone says which level is free.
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

// Guards nest through the busy count. While any is held, buried objects and components keep their
// memory, so a hook that destroys its own object can still return into it.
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
    // Destructors may bury more; those land in the lists just swapped in, and the loop goes on
    // until a pass finds both empty.
    while (!impl_->graveObjects.empty() || !impl_->graveComponents.empty()) {
        objs.swap(impl_->graveObjects);
        comps.swap(impl_->graveComponents);
        comps.clear();
        objs.clear();
    }
    // Counted by hand because a Guard here would call flushGraveyard again on leaving, without
    // end.
    --impl_->busy;
}

Scene::Scene() : impl_(std::make_unique<Impl>()) {}

Scene::~Scene() {
    {
        Guard guard(*this);
        // Hooks may create new roots or request more destroys, so this repeats until nothing is
        // left; the bound stops a scene whose hooks keep making objects.
        for (int round = 0; round < 16; ++round) {
            // A copy, since each destroy takes its root out of roots_. Objects in pendingDestroy
            // are already detached and have to be gathered separately.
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
    // Cleared last, so hooks that ask for the current scene during the teardown still get this
    // one.
    if (g_current == this) g_current = nullptr;
}

Scene& Scene::current() {
    if (!g_current) {
        // Kept for the life of the process on purpose: its hooks must not run during the
        // destruction of other statics at exit.
        static Scene* fallback = new Scene();
        // The same fallback returns, with whatever it holds, each time no scene is current.
        g_current = fallback;
    }
    return *g_current;
}

bool Scene::hasCurrent() { return g_current != nullptr; }
void Scene::makeCurrent() { g_current = this; }

// ---- objects -----------------------------------------------------------------------------

Object* Scene::createObject(std::string name, Object* parent) {
    // A foreign parent is logged and dropped, and the object becomes a root of this scene.
    if (parent && &parent->scene() != this) {
        Log::errorf("createObject \"{}\": the parent belongs to another scene", name);
        parent = nullptr;
    }
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object* raw = o.get();
    // From here the map owns the object; the lists that attach() fills carry only the raw pointer.
    impl_->objects.emplace(raw, std::move(o));
    attach(*raw, parent, -1);
    return raw;
}

// Example: root R has children A and B, and A has child C. The list grows from [R] to [R, A, B],
// then to [R, A, C, B].
void Scene::listPreOrder(Object& root, std::vector<Object*>& out) {
    // Walked with the list itself (no stack of its own).
    out.clear();
    out.push_back(&root);
    for (size_t i = 0; i < out.size(); ++i) {
        // Read out before the insert below, which may move the list's storage.
        Object* o = out[i];
        // Children go right after their parent, in order, ahead of the parent's later
        // siblings' subtrees: insert them as a block after position i.
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, o->children_.begin(), o->children_.end());
    }
}

// Accepts an object that is in neither list. With no parent the search runs over roots_.
void Scene::detach(Object& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), &o);
    if (it != list.end()) list.erase(it);
    o.parent_ = nullptr;
    Transform::moved();
}

// A negative or too large index appends: with 3 entries, -1 and 7 both become 3. The object is not
// removed from an earlier list here, so one that already has a place must go through detach()
// first.
void Scene::attach(Object& o, Object* parent, int index) {
    auto& list = parent ? parent->children_ : roots_;
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, &o);
    o.parent_ = parent;
    Transform::moved();
}

// Three forms, active objects only. "B" is the first object of that name anywhere, "/A/B" needs A
// to be a root, and "A/B" lets A sit at any depth. Objects with a requested destroy are out of the
// root lists and are not found.
Object* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (Object* r : roots_)
            if (Object* f = findNameActive(*r, nameOrPath)) return f;
        return nullptr;
    }
    auto parts = detail::splitPath(nameOrPath);
    // The matching below reads parts[0], so at least one part is needed.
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

// Unlike walkActive, this also visits inactive objects and what lies below them.
void Scene::walkAll(const std::function<bool(Object&)>& visit) const {
    bool go = true;
    for (size_t i = 0; go && i < roots_.size(); ++i) walkAllFrom(*roots_[i], visit, go);
}

size_t Scene::objectCount() const {
    size_t n = 0;
    // The map still owns objects that wait for their destroy to finish, so they are left out one
    // by one.
    for (auto& [p, o] : impl_->objects)
        if (!o->inDestruction()) ++n;
    return n;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Scene::createComponent(Component& c) {
    if (c.created_ || c.destroying_) return;
    // Set before the hook runs, so that an activation started from inside onCreate cannot create
    // the component a second time.
    c.created_ = true;
    // Queued ahead of onCreate, so components created by that hook start after this one.
    impl_->pendingStart.emplace_back(&c);
    c.onCreate();
    // onCreate may have destroyed, disabled or deactivated the component, or a nested activation
    // may already have called onEnable, so all of it is tested afresh.
    if (c.isAlive() && !c.destroying_ && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void Scene::activateSubtree(Object& o) {
    SubtreeLease lease(impl_->subtreeLists);
    auto& [comps, kids] = *lease;
    // Held as weak Refs, because a hook may destroy components further down the list.
    for (auto& c : o.components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->destroying_) continue;
        // A hook switched the object off again; the components not yet reached must stay disabled.
        if (!o.activeInHierarchy()) return;
        // Components that have not been created yet get their onCreate here, at the first
        // activation that reaches them.
        if (!c->created_) {
            createComponent(*c);
        } else if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->onEnable();
        }
    }
    // Copied only after the component hooks, so children they added are included. The parent test
    // below skips a child that a hook has moved elsewhere since.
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
        // enabledCalled_ pairs the hooks: onDisable goes only to components whose onEnable has
        // run, and once for each.
        if (!c || !c->enabledCalled_) continue;
        // A hook has switched the object on again. The remaining components still count as
        // enabled, so leaving them alone is enough.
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
    // Takes the subtree out of the tree at once, so walks from the roots miss it, while Refs to it
    // keep working until finishDestroy() kills it.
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
    // Zero, negative, infinite and NaN delays all take the path without delay below.
    if (std::isfinite(delaySeconds) && delaySeconds > 0) {
        double due = Clock::timeAsDouble() + delaySeconds;
        for (auto& d : impl_->delayedDestroys) {
            if (d.object.get() == o) {
                // The earliest request wins: at time 10, a delay of 5 followed by one of 2 gives
                // min(15, 12) = 12.
                d.due = std::min(d.due, due);
                return;
            }
        }
        impl_->delayedDestroys.push_back({Ref<Object>(o), due});
        return;
    }
    beginDestroy(*o);
    // The hooks run later, from runEndOfFrame(), unless destroyImmediate() gets there first.
    impl_->pendingDestroy.emplace_back(o);
}

void Scene::destroyImmediate(Object* o) {
    if (!o || !o->isAlive()) return;
    if (&o->scene() != this) {
        o->scene().destroyImmediate(o);
        return;
    }
    Guard guard(*this);
    // An object already queued by destroy() is detached, and only its hooks and release remain.
    if (!o->destroyRequested_) beginDestroy(*o);
    finishDestroy(*o);
}

// Works in a fixed order: all hooks, then every life token is killed, then dead delayed calls are
// dropped, and last the memory is handed on. Until the kill, hooks can still reach each other's
// objects through Refs.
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
        // Runs on every way out, including the early return, so the nesting level is given back
        // emptied.
        ~Leave() {
            list.clear();
            --depth;
        }
    } leave{impl_->destroyDepth, list};
    auto collect = [&] { listPreOrder(root, list); };
    // Hooks may add components or children to the dying tree; give those their hooks too.
    for (int round = 0; round < 8; ++round) {
        collect();
        bool any = false;
        for (Object* o : list) {
            // Indexed, with the size read each time, because a hook may add a component to this
            // object.
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->finalized_) continue;
                any = true;
                // Marked before the hooks, so a nested destroy of the same component does not run
                // them again.
                c->finalized_ = true;
                c->destroying_ = true;
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->onDisable();
                }
                // A component whose onCreate never ran, such as one on an object that was never
                // active, dies without hooks.
                if (c->created_) c->onDestroy();
            }
        }
        if (!any) break;
    }
    if (!rootRef) return;  // a hook finished it already
    // Listed again because the rounds can end at their limit with the last hooks having changed
    // the tree.
    collect();
    for (Object* o : list) {
        for (auto& c : o->components_) c->kill();
        o->kill();
    }
    // Drops the calls of every dead owner. The generation is compared too, since a recycled owner
    // is alive again under a new number.
    std::erase_if(impl_->calls, [](const std::shared_ptr<DelayedCall>& e) {
        auto t = e->token.lock();
        if (t && t->alive && t->generation == e->generation) return false;
        e->cancelled = true;
        return true;
    });
    // When recycle() takes the tree, nothing is buried here.
    if (recycle(root, list)) return;
    for (Object* o : list) {
        auto it = impl_->objects.find(o);
        if (it != impl_->objects.end()) {
            // Ownership moves to the graveyard, and the outermost Guard frees it.
            impl_->graveObjects.push_back(std::move(it->second));
            impl_->objects.erase(it);
        }
    }
}

void Scene::destroy(Component* c) {
    if (!c || !c->isAlive() || c->destroying_) return;
    // From now on the component gets no start, update or new delayed call, though it stays in its
    // object's list until the end of the frame.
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
    // A hook may have destroyed the whole object, which has then killed this component as well.
    if (!c.isAlive()) return;
    // destroyImmediate() comes here without having cancelled anything.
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
    // Roots marked dontDestroyOnLoad survive with their subtrees. Objects already queued for
    // destruction are finished below whatever their mark.
    for (Object* r : roots)
        if (r->isAlive() && !r->dontDestroyOnLoad) destroyImmediate(r);
    auto rest = std::move(impl_->pendingDestroy);
    impl_->pendingDestroy.clear();
    for (auto& r : rest)
        if (Object* o = r.get()) destroyImmediate(o);
}

// ---- delayed calls -----------------------------------------------------------------------

void Scene::addDelayedCall(Component* owner, std::string name, double due, std::function<void()> fn) {
    // Refused silently for a missing, dead or dying owner and for an empty function.
    if (!owner || !owner->isAlive() || owner->destroying_ || !fn) return;
    auto e = std::make_shared<DelayedCall>();
    e->owner = owner;
    // Token and generation tell later whether the owner still lives in the same life, without
    // touching the owner pointer.
    e->token = owner->lifeToken();
    e->generation = owner->lifeGeneration();
    e->name = std::move(name);
    e->due = due;
    e->seq = ++impl_->callSeq;
    e->fn = std::move(fn);
    impl_->calls.push_back(std::move(e));
}

// An empty name cancels all calls of the owner. The owner is only compared, not read.
void Scene::cancelDelayedCalls(Component* owner, std::string_view name) {
    auto match = [&](const std::shared_ptr<DelayedCall>& e) { return e->owner == owner && (name.empty() || e->name == name); };
    // Calls due in the current step have already left the calls list, so they can only be flagged;
    // runDue() tests the flag before each one.
    for (auto& e : impl_->running)
        if (match(e)) e->cancelled = true;
    std::erase_if(impl_->calls, [&](const std::shared_ptr<DelayedCall>& e) {
        if (!match(e)) return false;
        e->cancelled = true;
        return true;
    });
}

bool Scene::hasDelayedCall(const Component* owner, std::string_view name) const {
    // Looks only at calls still waiting: one that runDue() has taken for the current step no
    // longer counts, even while it runs.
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
    // Leaves pendingStart empty, so components created by the starts below collect there for the
    // next frame.
    list.swap(impl_->pendingStart);
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->started_ || c->destroying_) continue;
        if (c->object_->inDestruction()) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(r);  // starts once it is enabled and active
            continue;
        }
        // Set first, so onStart happens once even if the hook leads back to this component.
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
    // Only the skipped object's own components are left out, as they already lead the list; its
    // children still follow in tree order.
    if (&o != skip)
        for (auto& c : o.components())
            if (c->hasStarted() && c->enabled() && !c->isBeingDestroyed()) out.push_back(c.get());
    for (Object* ch : o.children()) collectUpdates(*ch, out, skip);
}
}  // namespace

void Scene::runUpdates() {
    Guard guard(*this);
    // Taken out of impl_ for the run and put back at the end, which keeps its capacity from frame
    // to frame.
    auto list = std::move(impl_->updateList);
    list.clear();
    Object* first = firstObject_.get();
    if (first && first->activeInHierarchy())
        for (auto& c : first->components())
            if (c->hasStarted() && c->enabled() && !c->isBeingDestroyed()) list.push_back(c.get());
    for (Object* r : roots_) collectUpdates(*r, list, first);
    for (Component* c : list) {
        // The list is a snapshot, and an earlier update may have destroyed, disabled or
        // deactivated this component. The Guard keeps the memory of destroyed ones readable until
        // the loop is over.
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
        // The object was destroyed by other means before its time came.
        if (!d.object) return true;
        if (d.due > now) return false;
        due.push_back({d.due, 1, ++order, nullptr, d.object});
        return true;
    });
    if (due.empty()) return;
    // A destroy due at 0.9 goes ahead of a call due at 1.0 on the same object, and the call is
    // then skipped; with both at 1.0 the call runs first. seq is compared only within one kind, so
    // the two separate counters do not clash.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.seq < b.seq;
    });
    // All are listed before the first one runs, so a call can cancel another that is due later in
    // the same step.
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
        // Has to come before any use of e->owner, which may point to a component that has been
        // freed.
        if (!t || !t->alive || t->generation != e->generation) continue;
        Component* c = e->owner;
        if (c->destroying_ || !c->object_ || c->object_->inDestruction()) continue;
        // Moved into a local, so what the function captured is released right after the call.
        // Anything it schedules waits for the next step, even with a due time already past.
        auto fn = std::move(e->fn);
        fn();
    }
    impl_->running.clear();
}

void Scene::runEndOfFrame() {
    Guard guard(*this);
    // Hooks may request further destroys, which the next round picks up; what is left after the
    // last round stays queued for the next frame.
    for (int round = 0; round < 32; ++round) {
        // The lists change places, so the frame's destroys allocate nothing once grown.
        auto& comps = impl_->endComponents;
        auto& objs = impl_->endObjects;
        comps.clear();
        objs.clear();
        comps.swap(impl_->pendingComponentDestroy);
        objs.swap(impl_->pendingDestroy);
        if (comps.empty() && objs.empty()) break;
        // Components go before objects. Each Ref is read only at its turn, since finishing one
        // entry may finish others.
        for (auto& r : comps)
            if (Component* c = r.get()) finishDestroy(*c);
        for (auto& r : objs)
            if (Object* o = r.get()) finishDestroy(*o);
        comps.clear();
        objs.clear();
    }
}

// Starts come before updates, so a component that starts in this step gets its first onUpdate in
// it too. Destroys requested here stay queued until runEndOfFrame(), which the caller has to run.
void Scene::step() {
    runStarts();
    runUpdates();
    runDue();
}
}  // namespace rt
