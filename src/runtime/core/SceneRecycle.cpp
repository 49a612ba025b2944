/*
 * Keeps finished template instances out of the scene and hands them out again instead of building
 * new ones. A tree built aside serves as the bin's prototype; recycle moves a matching tree from
 * the object table into a spare, and revive moves it back with the prototype's values. The
 * prototype, its serial offsets and the nodes of a spare share one pre-order, so index i means the
 * same object in all three. Emptied spares go round as shells, so their lists keep their capacity.
 */
#include "runtime/core/Scene.h"

#include "runtime/core/Log.h"
#include "runtime/core/detail/SceneImpl.h"
#include "runtime/resources/Resources.h"

namespace rt {

// ---- kept template instances -------------------------------------------------------------

Object* Scene::buildAside(const nlohmann::json& tmpl, const std::string& source, uint64_t& span) {
    // The counter is rewound after the build, so the scene's next object gets the serial it would
    // have had anyway. The caller gets the number of serials used in `span`, even when the build
    // returned null.
    const uint64_t base = serial_;
    Object* o = nullptr;
    {
        Guard guard(*this);
        o = build(tmpl, nullptr, source, "", 0);
    }
    span = serial_ - base;
    serial_ = base;
    if (o) detach(*o);
    return o;
}

void Scene::makeRecycleBin(RecycleBin& bin, const nlohmann::json& tmpl, const std::string& source) {
    // The prototype is built aside, takes no serials from the scene and never comes alive.
    const uint64_t base = serial_;
    uint64_t span = 0;
    Object* proto = buildAside(tmpl, source, span);
    // The bin's prototype stays empty here, which prepareInstances takes as a failed build.
    if (!proto) return;
    std::vector<Object*> order;
    listPreOrder(*proto, order);
    bool usable = true;
    for (Object* o : order) {
        // Offsets count from the first serial of the build. With base 100, an object with serial
        // 101 gets offset 0 and its component with serial 102 gets offset 1.
        std::vector<uint64_t> offsets{o->serial_ - base - 1};
        for (auto& c : o->components_) {
            usable = usable && c->recyclable();
            offsets.push_back(c->serial_ - base - 1);
        }
        bin.serialOffsets.push_back(std::move(offsets));
        // Extracting hands over the map node with its unique_ptr, so the object keeps its address
        // and the pointers in `order` stay good.
        bin.prototype.push_back(impl_->objects.extract(o));
    }
    bin.serialSpan = span;
    bin.usable = usable;
}

void Scene::prebuildInstances(std::string_view templatePath, size_t count, const std::function<void(Object&)>& prepare) {
    auto binIt = impl_->bins.find(templatePath);
    if (binIt == impl_->bins.end()) return;
    RecycleBin& bin = *binIt->second;
    // The bin must still stand for the template as now loaded. The generation is compared as well
    // as the pointer, since an address alone does not tell one load from another.
    if (!bin.source || bin.prototype.empty() || bin.cacheGeneration != Resources::cacheGeneration() ||
        Resources::loadTemplate(templatePath) != bin.source)
        return;
    const std::string source = std::string(templatePath) + ".json";
    // The cap wins over the count: with 250 spares and a count of 10, six are built.
    while (count-- > 0 && bin.spares.size() < RecycleBin::kMaxSpares) {
        // Built like the prototype: aside, taking no serials and never coming alive; revive
        // gives it its serials and life when it is handed out.
        uint64_t span = 0;
        Object* built = buildAside(*bin.source, source, span);
        if (!built) return;
        std::vector<Object*> order;
        listPreOrder(*built, order);
        RecycleBin::Spare spare;
        // The nodes leave the object table before the shape is checked, so on the early return
        // `spare` frees the whole tree.
        for (Object* o : order) spare.nodes.push_back(impl_->objects.extract(o));
        if (order.size() != bin.prototype.size()) return;  // not the prototype's shape: dropped
        if (prepare) prepare(*built);
        built->recycleBin_ = &bin;
        bin.spares.push_back(std::move(spare));
    }
    // The object table has room for every instance kept aside: handing one out never grows it.
    size_t aside = 0;
    for (const RecycleBin::Spare& spare : bin.spares) aside += spare.nodes.size();
    // With 300 objects in the table and 4 spares of 5 objects, room is made for 320.
    impl_->objects.reserve(impl_->objects.size() + aside);
}

size_t Scene::readyInstances(std::string_view templatePath) const {
    auto binIt = impl_->bins.find(templatePath);
    return binIt == impl_->bins.end() ? 0 : binIt->second->spares.size();
}

namespace {
// Room for all a bin may keep, so that handing instances out and taking them back never grows
// its lists in a busy frame.
void reserveRoom(RecycleBin& bin) {
    bin.spares.reserve(RecycleBin::kMaxSpares);
    bin.shells.reserve(RecycleBin::kMaxSpares);
}
}  // namespace

void keepShellForNewInstance(RecycleBin& bin) {
    // The bound also keeps the shell list within the capacity that reserveRoom gives it.
    if (!bin.usable || bin.shells.size() >= RecycleBin::kMaxSpares) return;
    if (bin.spares.capacity() < RecycleBin::kMaxSpares) reserveRoom(bin);
    bin.shells.emplace_back();
    bin.shells.back().nodes.reserve(bin.prototype.size());
}

// Every check comes before the first extract, so a false result leaves the tree in the object
// table as it was. `preOrder` must start with the root, because revive takes the first node as the
// root.
bool Scene::recycle(Object& root, const std::vector<Object*>& preOrder) {
    RecycleBin* bin = root.recycleBin_;
    if (!bin || !bin->usable || bin->spares.size() >= RecycleBin::kMaxSpares) return false;
    // Only the tree as the template built it: the same objects, components and children.
    if (preOrder.size() != bin->prototype.size()) return false;
    // Equal child counts at each pre-order position mean equal tree shapes. Counts 2,0,0 and 1,1,0
    // both describe three objects but differ at the first.
    for (size_t i = 0; i < preOrder.size(); ++i) {
        const Object& o = *preOrder[i];
        const Object& p = *bin->prototype[i].mapped();
        if (o.children_.size() != p.children_.size() || o.components_.size() != p.components_.size()) return false;
        // Types must match position by position, since revive resets component k from the
        // prototype's component k.
        for (size_t k = 0; k < o.components_.size(); ++k)
            if (!o.components_[k]->recyclable() || o.components_[k]->typeName() != p.components_[k]->typeName())
                return false;
    }
    if (bin->spares.capacity() < RecycleBin::kMaxSpares) reserveRoom(*bin);
    RecycleBin::Spare spare;
    if (!bin->shells.empty()) {
        spare = std::move(bin->shells.back());
        bin->shells.pop_back();
    }
    for (Object* o : preOrder) spare.nodes.push_back(impl_->objects.extract(o));
    bin->spares.push_back(std::move(spare));
    return true;
}

// The caller must make sure that the bin has a spare, as back() on an empty list is undefined.
Object* Scene::revive(RecycleBin& bin, Object* parent) {
    Guard guard(*this);
    RecycleBin::Spare spare = std::move(bin.spares.back());
    bin.spares.pop_back();
    const uint64_t base = serial_;
    // The whole span is taken at once, before any component code can run on activation, so serials
    // handed out later come after those of this tree.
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
        noteLayer(o.layer_);
        o.hidden = p.hidden;
        o.dontDestroyOnLoad = p.dontDestroyOnLoad;
        o.transform_.setLocalPosition(p.transform_.localPosition());
        o.transform_.setLocalScale(p.transform_.localScale());
        o.transform_.setLocalRotation(p.transform_.localRotation());
        o.destroyRequested_ = false;
        o.deactivations_ = 0;
        // With base 500, offset 0 becomes serial 501, just as in a fresh build.
        o.serial_ = base + 1 + offsets[0];
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            const Component& pc = *p.components_[k];
            c.liveAgain();
            c.resetTo(pc);
            c.enabled_ = pc.enabled_;
            c.created_ = c.started_ = c.enabledCalled_ = c.destroying_ = c.finalized_ = false;
            // Entry 0 of the offsets is the object's own, so component k reads entry k + 1.
            c.serial_ = base + 1 + offsets[k + 1];
        }
        // The insert leaves an empty node handle behind; the object itself does not move, so
        // `root` remains valid.
        impl_->objects.insert(std::move(spare.nodes[i]));
    }
    spare.nodes.clear();
    bin.shells.push_back(std::move(spare));
    attach(*root, parent, -1);
    // Activation may run component code that destroys the object. The handle is made after
    // liveAgain, so it belongs to the new life, and the result can be null.
    Ref<Object> ref(root);
    if (root->activeInHierarchy()) activateSubtree(*root);
    return ref.get();
}

// `count` is the total wanted, not an addition: with 3 spares and a count of 10, seven more are
// asked for.
void Scene::prepareInstances(std::string_view templatePath, size_t count) {
    const nlohmann::json* t = Resources::loadTemplate(templatePath);
    if (!t) return;  // the loader says so
    RecycleBin& bin = binOf(impl_->bins, templatePath);
    if (!bin.madeFrom(t, Resources::cacheGeneration())) {
        // As the template's first instantiate would: its prototype, from a clean build only.
        bin.startOver(nullptr, 0);
        const size_t errorsBefore = Log::errorCount();
        makeRecycleBin(bin, *t, std::string(templatePath) + ".json");
        // A build that logged an error is refused even if it gave an object. The source stays
        // null, so madeFrom fails at the next call and the build is tried again.
        if (bin.prototype.empty() || Log::errorCount() != errorsBefore) {
            bin.prototype.clear();
            bin.serialOffsets.clear();
            bin.usable = false;
            return;
        }
        bin.source = t;
        bin.cacheGeneration = Resources::cacheGeneration();
    }
    reserveRoom(bin);
    // The comparison also keeps the unsigned subtraction from wrapping when there are more spares
    // than asked for.
    if (bin.spares.size() < count) prebuildInstances(templatePath, count - bin.spares.size());
}

}  // namespace rt
