#pragma once
// Weak handles: a Ref reads empty once the object or component it names has been destroyed.
#include <cstdint>
#include <memory>

namespace rt {

// A recycled object (the scene keeps finished template instances to build the next ones
// from) lives again under a new generation: handles taken in an earlier life stay empty.
struct LifeToken {
    bool alive = true;
    uint32_t generation = 0;
};

// Anything that can be destroyed by the scene carries a life token.
class Lifetime {
public:
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool isAlive() const { return alive_; }
    uint32_t lifeGeneration() const { return life_->generation; }

protected:
    void markDead() {
        alive_ = false;
        life_->alive = false;
    }
    void liveAgain() {
        ++life_->generation;
        life_->alive = true;
        alive_ = true;
    }

private:
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    bool alive_ = true;  // the token's flag, read here without a trip to the token's memory
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) {
            token_ = p->lifeToken();
            generation_ = p->lifeGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        auto t = token_.lock();
        return (t && t->alive && t->generation == generation_) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
    uint32_t generation_ = 0;
};

}  // namespace rt
