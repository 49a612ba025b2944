/*
 * Works out world placements, switches components and objects on and off, and keeps the tree of
 * parents and children. World placements are computed on demand up through the parents and kept
 * until the shared counter s_placement moves on. Changes that may run hooks hold a Scene::Guard.
 * Those that can alter activity read activeInHierarchy first, change the tree or the flag, and
 * then let propagateActive compare the two states.
 */
#include "runtime/core/Object.h"
#include "runtime/core/detail/Path.h"

#include <nlohmann/json.hpp>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"

namespace rt {
namespace {

// sin and cos of an angle in degrees, exact at multiples of 90 so that quarter turns do not
// leave 1e-8 residues in positions.
void sinCosDeg(float deg, float& s, float& c) {
    // fmod keeps the sign of the angle, so negative ones are lifted by a full turn: -90 becomes
    // 270 and gives exactly s = -1, c = 0.
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r == 0) { s = 0; c = 1; return; }
    if (r == 90) { s = 1; c = 0; return; }
    if (r == 180) { s = 0; c = -1; return; }
    if (r == 270) { s = -1; c = 0; return; }
    double rad = static_cast<double>(deg) * 3.14159265358979323846 / 180.0;
    s = static_cast<float>(std::sin(rad));
    c = static_cast<float>(std::cos(rad));
}

// Dividing by a flattened axis gives 0, so no inf or NaN gets into a local value.
float safeDiv(float a, float b) { return b == 0 || !std::isfinite(b) ? 0.f : a / b; }


// Tries every child of a matching name, not just the first: with two children "a" of which only
// the second holds "b", the path "a/b" is still found. With no parts left the answer is the
// starting object itself.
Object* findPathFrom(const Object& from, const std::vector<std::string_view>& parts, size_t i, bool activeOnly) {
    if (i == parts.size()) return const_cast<Object*>(&from);
    for (Object* ch : from.children()) {
        if (ch->name() != parts[i]) continue;
        if (activeOnly && !ch->activeSelf()) continue;
        if (Object* r = findPathFrom(*ch, parts, i + 1, activeOnly)) return r;
    }
    return nullptr;
}

}  // namespace

// ---- Transform ---------------------------------------------------------------------------

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::keepWorld() const {
    float s, c;
    sinCosDeg(localRot_, s, c);
    // Scale applies first, then rotation, then the offset. At 90 degrees with scale (2, 3), the
    // point (1, 0) lands at (0, 2) and (0, 1) at (-3, 0), before the offset is added.
    Affine2 local{c * localScale_.x, s * localScale_.x, -s * localScale_.y, c * localScale_.y, localPos_.x, localPos_.y};
    if (Transform* p = parent()) {
        world_ = p->localToWorld() * local;
        // z composes apart from the xy plane. Under a parent with scale 2 and offset 1, a local z
        // of 3 with z scale 4 gives offset 2 * 3 + 1 = 7 and scale 8.
        float ps, po;
        p->worldZ(ps, po);
        zOffset_ = ps * localPos_.z + po;
        zScale_ = ps * localScale_.z;
    } else {
        world_ = local;
        zOffset_ = localPos_.z;
        zScale_ = localScale_.z;
    }
    // Asking the parent above has brought its own placement up to date, so this stamp vouches for
    // the whole chain. A new transform has stamp 0 while the counter starts at 1, so it is worked
    // out on first use.
    keptAt_ = s_placement;
}

Affine2 Transform::localToWorld() const {
    if (keptAt_ != s_placement) keepWorld();
    return world_;
}

void Transform::worldZ(float& zScale, float& zOffset) const {
    if (keptAt_ != s_placement) keepWorld();
    zScale = zScale_;
    zOffset = zOffset_;
}

// Goes through the parent's mapping only, since an object's own rotation and scale do not move its
// origin.
Vec3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPos_;
    Vec2 xy = p->localToWorld().apply({localPos_.x, localPos_.y});
    float ps, po;
    p->worldZ(ps, po);
    return {xy.x, xy.y, ps * localPos_.z + po};
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) {
        place(localPos_, world);
        return;
    }
    // If the parent is flattened in x or y, its inverse is all zeros and the local x and y become
    // 0, whatever position was asked for.
    Vec2 xy = p->localToWorld().inverse().apply({world.x, world.y});
    float ps, po;
    p->worldZ(ps, po);
    place(localPos_, Vec3{xy.x, xy.y, safeDiv(world.z - po, ps)});
}

// Angles are summed without wrapping: 270 under a parent at 180 reads 450.
float Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() + localRot_ : localRot_;
}

void Transform::setRotation(float degrees) {
    Transform* p = parent();
    place(localRot_, p ? degrees - p->rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation: a child of scale 1 turned by 90 degrees under a
// parent scaled (2, 1) reports (2, 1), though its own x axis runs along the parent's y.
Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    if (!p) return localScale_;
    Vec3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    Object& o = *owner_;
    Object* np = newParent ? &newParent->object() : nullptr;
    if (np == o.parent()) return;
    // A cycle would leave the walks up through the parents without an end.
    if (np && (np == &o || np->isDescendantOf(&o))) {
        Log::errorf("setParent: \"{}\" cannot become a child of its own descendant \"{}\"", o.path(), np->path());
        return;
    }
    if (np && &np->scene() != &o.scene()) {
        Log::errorf("setParent: \"{}\" and \"{}\" are in different scenes", o.path(), np->path());
        return;
    }
    if (o.isBeingDestroyed() || !o.isAlive()) return;  // it stays out of the scene
    Scene& scene = o.scene();
    Scene::Guard guard(scene);
    // World values and activity must be read before the detach; afterwards they would be composed
    // from other parents.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = o.activeInHierarchy();
    scene.detach(o);
    scene.attach(o, np, -1);
    if (keepWorld) {
        Vec3 ps = np ? np->transform().lossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent of 2 is stored as 3; an axis the parent flattens gets
        // 0.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        // The scale was assigned without place(), so the kept placements have to be made stale by
        // hand.
        moved();
        setRotation(wr);
        setPosition(wp);
    }
    // Comes last, so that hooks run from here find the object under its new parent with its final
    // placement.
    o.propagateActive(wasActive);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec2 xy = localToWorld().apply({local.x, local.y});
    float zs, zo;
    worldZ(zs, zo);
    return {xy.x, xy.y, zs * local.z + zo};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec2 xy = localToWorld().inverse().apply({world.x, world.y});
    float zs, zo;
    worldZ(zs, zo);
    return {xy.x, xy.y, safeDiv(world.z - zo, zs)};
}

// ---- Component ---------------------------------------------------------------------------

Component::~Component() = default;

// Needs an attached component, unlike name() below, which answers with an empty string when there
// is no object.
Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::name() const {
    static const std::string none;
    return object_ ? object_->name() : none;
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before creation only the flag changes; no hook runs from here.
    if (!object_ || !created_ || destroying_ || !isAlive()) return;
    Scene::Guard guard(object_->scene());
    if (e) {
        if (!enabledCalled_ && object_->activeInHierarchy()) {
            // Set before the hook runs, so that an onEnable which disables its own component gets
            // the matching onDisable.
            enabledCalled_ = true;
            onEnable();
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroying_ && object_ && object_->activeInHierarchy(); }

void Component::invoke(const std::string& callName, float seconds, std::function<void()> fn) {
    if (!object_) return;
    // A negative, infinite or NaN delay counts as 0.
    double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    object_->scene().addDelayedCall(this, callName, Clock::timeAsDouble() + delay, std::move(fn));
}

void Component::cancelInvoke(const std::string& callName) {
    // An empty name is ignored here because cancelAllInvokes passes one to the scene to drop all
    // of the component's calls.
    if (object_ && !callName.empty()) object_->scene().cancelDelayedCalls(this, callName);
}

void Component::cancelAllInvokes() {
    if (object_) object_->scene().cancelDelayedCalls(this, {});
}

bool Component::isInvoking(const std::string& callName) const {
    return object_ && object_->scene().hasDelayedCall(this, callName);
}

bool Component::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "enabled") {
        if (!value.is_boolean()) {
            error = "expected true or false";
            return false;
        }
        setEnabled(value.get<bool>());
        return true;
    }
    return false;
}

void Component::dumpTo(nlohmann::json& out) const {
    if (!enabled_) out["enabled"] = false;
}

// ---- Object ------------------------------------------------------------------------------

Object::Object(Scene& scene, std::string name)
    : scene_(&scene), serial_(scene.nextSerial()), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

std::string Object::path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyRequested_) return false;
    return true;
}

bool Object::inDestruction() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->destroyRequested_) return true;
    return !isAlive();
}

// Starts at the parent, so an object is not its own descendant; setParent tests that case
// separately.
bool Object::isDescendantOf(const Object* ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    Scene::Guard guard(*scene_);
    bool was = activeInHierarchy();
    activeSelf_ = active;
    propagateActive(was);
}

// Under an inactive parent both states are false, so switching the object's own flag runs nothing.
void Object::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        scene_->activateSubtree(*this);
    else
        scene_->deactivateSubtree(*this);
}

void Object::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::errorf("\"{}\": layer {} is out of 0-31", path(), layer);
        return;
    }
    layer_ = layer;
    scene_->noteLayer(layer);
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return -1;
}

void Object::setSiblingIndex(int index) {
    if (destroyRequested_) return;
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    list.erase(list.begin() + cur);
    // The index counts positions after the object was taken out: moving A to 2 in A B C D gives B
    // C A D, and 99 becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Moves the object in the tree only: it makes none of setParent's checks, does not restore the
// world placement and does not propagate activity.
void Object::setParentInternal(Object* p, int index) {
    scene_->detach(*this);
    scene_->attach(*this, p, index);
}

Object* Object::findChild(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (Object* ch : children_)
            if (ch->name_ == nameOrPath) return ch;
        return nullptr;
    }
    auto parts = detail::splitPath(nameOrPath);
    // A path such as "/" has no names; without this test the search would return this object
    // itself.
    if (parts.empty()) return nullptr;
    return findPathFrom(*this, parts, 0, false);
}

// A match deep under an earlier child wins over a later direct child of that name.
Object* Object::findDescendant(std::string_view name) const {
    for (Object* ch : children_) {
        if (ch->name_ == name) return ch;
        if (Object* r = ch->findDescendant(name)) return r;
    }
    return nullptr;
}

Component* Object::attachComponent(std::unique_ptr<Component> c, bool runCreate) {
    if (!c) return nullptr;
    Component* raw = c.get();
    // Owner, serial and kind bits are in place before createComponent, so hooks can already use
    // them.
    raw->object_ = this;
    raw->serial_ = scene_->nextSerial();
    componentKinds_ = static_cast<uint8_t>(componentKinds_ | raw->kinds_);
    components_.push_back(std::move(c));
    if (runCreate && activeInHierarchy()) {
        Scene::Guard guard(*scene_);
        scene_->createComponent(*raw);
    }
    return raw;
}

void Object::holdComponent(std::unique_ptr<Component> c) {
    if (!c || c->object_) return;
    held_.push_back(std::move(c));
    // Leaves room for everything held, so that attaching it later does not grow the list.
    components_.reserve(components_.size() + held_.size());
}

Component* Object::attachHeld(const std::type_info& type) {
    for (auto it = held_.begin(); it != held_.end(); ++it)
        if (typeid(**it) == type) {
            // Taken out of the list before attaching: onCreate may add further components and
            // change held_, which would invalidate the iterator.
            std::unique_ptr<Component> c = std::move(*it);
            held_.erase(it);
            return attachComponent(std::move(c));
        }
    return nullptr;
}

namespace detail {
// Empty pieces are dropped, so "a//b/" gives "a" and "b". The pieces point into the given text,
// which must outlive them.
std::vector<std::string_view> splitPath(std::string_view p) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string_view::npos) slash = p.size();
        if (slash > start) out.push_back(p.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}
}  // namespace detail

}  // namespace rt
