#pragma once
// Simple sprite particles: a burst at play and/or a steady emission for `duration` seconds.
// Particles start at the object's world position with a random direction at startSpeed
// (world units per second), fall with gravity (world units per second squared), keep
// startSize (world units, the quad's height) and fade out over the last third of their
// lifetime. Engine time drives them (they go on while the game is paused).
#include <memory>
#include <vector>

#include "runtime/render/Renderer.h"

namespace rt {

class ParticleSystem : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;  // null: small solid squares
    Color startColor{1, 1, 1, 1};
    float startSize = 0.1f;
    float startSpeed = 1;
    float lifetime = 1;
    float duration = 1;
    int burstCount = 10;
    float emissionRate = 0;  // particles per second while playing
    float gravity = 0;
    bool loop = false;
    bool playOnStart = true;
    bool destroyWhenDone = false;  // the object is destroyed once the last particle is gone
    int maxParticles = 500;

    void play();
    void stop();  // stops emitting; live particles finish
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    size_t particleCount() const { return particles_.size(); }

    void onStart() override;
    void onUpdate() override;
    void draw(DrawContext&) override;
    bool worldBounds(Rect&) const override;
    // Keys: sprite, startColor, startSize, startSpeed, lifetime, duration, burstCount,
    // emissionRate, gravity, loop, playOnStart, destroyWhenDone, maxParticles.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "ParticleSystem"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age, life;
    };
    void emit(int n);
    void advance(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    double lastTime_ = -1;
};

}  // namespace rt
