#pragma once
// Inside the runtime only: the scene's own state, shared by the files that define its members.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Scene.h"

namespace rt {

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
    // Whether the bin was made from the template `t` as now loaded.
    bool madeFrom(const nlohmann::json* t, uint64_t generation) const {
        return source == t && cacheGeneration == generation;
    }
    // Starts over for the template `t` (first use, or loaded anew): no prototype, no spares.
    void startOver(const nlohmann::json* t, uint64_t generation) {
        prototype.clear();
        serialOffsets.clear();
        spares.clear();
        usable = false;
        source = t;
        cacheGeneration = generation;
    }
};

using RecycleBins = std::map<std::string, std::unique_ptr<RecycleBin>, std::less<>>;
// The bin of a template path, made empty on its first use.
inline RecycleBin& binOf(RecycleBins& bins, std::string_view templatePath) {
    auto it = bins.find(templatePath);
    if (it == bins.end()) it = bins.emplace(std::string(templatePath), std::make_unique<RecycleBin>()).first;
    return *it->second;
}

// An instance built new from a usable bin gets, with it, the list it will go back in, so that
// its return (in some busy frame) allocates nothing.
void keepShellForNewInstance(RecycleBin& bin);

struct Scene::Impl {
    ObjectMap objects;
    RecycleBins bins;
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

}  // namespace rt
