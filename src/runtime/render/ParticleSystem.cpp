/*
 * Emits, moves and draws short-lived quads for one object. onStart() or a direct play() begins
 * emission; onUpdate() passes the frame time to advance(), which ages the live particles, drops
 * the expired ones and then emits new ones while playing_ is set. New particles come only from
 * emit(), so the maxParticles cap is kept there. draw() changes none of this state, and resetTo()
 * returns a used component to a prototype's settings with nothing playing.
 */
#include "runtime/render/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "runtime/core/Clock.h"
#include "runtime/core/Scene.h"
#include "runtime/render/detail/Props.h"
#include "runtime/resources/Sprite.h"

namespace rt {

namespace {
// Particles draw from their own generator so that effects never shift the game's random
// draws (the same seed plays the same game whatever is on screen).
uint64_t g_state = 0x9E3779B97F4A7C15ull;
// One xorshift step. The state must never be zero, since zero would map to itself. The top 24 bits
// fit a float exactly, so the result is at least 0 and strictly below 1.
float unit() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return static_cast<float>(g_state >> 40) / static_cast<float>(1ull << 24);
}
}  // namespace

// Restarts the clock and the emission debt but keeps live particles, so a second call adds its
// burst to what is still in the air.
void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::onStart() {
    // A play() made before the start has already emitted its burst; the check on playing_ avoids a
    // second one.
    if (playOnStart && !playing_) play();
}

void ParticleSystem::emit(int n) {
    if (!object() || n <= 0) return;
    Vec3 o = transform().position();
    // Particles over the cap are dropped, not put off until there is room.
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        float a = unit() * 6.2831853f;
        // Speed falls between half and the whole of startSpeed, and life between 70% and 100% of
        // lifetime, so a burst neither spreads as a perfect ring nor vanishes at once.
        float sp = startSpeed * (0.5f + 0.5f * unit());
        particles_.push_back({{o.x, o.y}, {std::cos(a) * sp, std::sin(a) * sp}, 0, lifetime * (0.7f + 0.3f * unit())});
    }
}

void ParticleSystem::advance(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0)) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= gravity * dt;
        p.pos = p.pos + p.vel * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    // Emission follows the movement, so a new particle is first drawn at the emitter with age 0.
    if (playing_) {
        elapsed_ += dt;
        if (emissionRate > 0) {
            // Carries the fraction of a particle between steps: at 25 per second and a step of 0.1
            // s the debt is 2.5, two are emitted and 0.5 stays; the next step reaches 3 and emits
            // three.
            emitDebt_ += emissionRate * dt;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            emit(n);
        }
        if (elapsed_ >= duration) {
            if (loop) {
                elapsed_ = 0;
                emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::onUpdate() {
    advance(Clock::deltaTime());
    // isPlaying() stays true while particles live, so the object outlasts its emission until the
    // last one has faded.
    if (destroyWhenDone && !isPlaying() && object() && !object()->isBeingDestroyed())
        object()->scene().destroy(object());
}

void ParticleSystem::draw(DrawContext& dc) {
    if (particles_.empty()) return;
    float h = startSize, w = startSize;
    if (sprite) {
        Vec2 s = sprite->worldSize();
        // startSize is the height and the width follows the sprite's shape: a sprite of 2 x 1
        // world units at size 0.1 is drawn 0.2 wide.
        if (s.y > 0) w = startSize * s.x / s.y;
    }
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Texture* tex = nullptr;
    if (sprite && sprite->texture) {
        float tw = static_cast<float>(std::max(1, sprite->texture->width()));
        float th = static_cast<float>(std::max(1, sprite->texture->height()));
        float u0 = sprite->rect.x / tw, u1 = (sprite->rect.x + sprite->rect.w) / tw;
        float v0 = sprite->rect.y / th, v1 = (sprite->rect.y + sprite->rect.h) / th;
        // Corners run from bottom left counterclockwise in a y-up world, while v grows down the
        // image, so the bottom corners take v1.
        uv[0] = {u0, v1}, uv[1] = {u1, v1}, uv[2] = {u1, v0}, uv[3] = {u0, v0};
        tex = sprite->texture.get();
    }
    for (auto& p : particles_) {
        Color c = startColor;
        float left = p.life - p.age, fadeSpan = p.life / 3;
        // With a life of 0.9 the fade spans the last 0.3; at age 0.75, 0.15 is left and alpha is
        // halved.
        if (fadeSpan > 0 && left < fadeSpan) c.a *= std::max(0.f, left / fadeSpan);
        Vec2 corners[4] = {{p.pos.x - w / 2, p.pos.y - h / 2}, {p.pos.x + w / 2, p.pos.y - h / 2},
                           {p.pos.x + w / 2, p.pos.y + h / 2}, {p.pos.x - w / 2, p.pos.y + h / 2}};
        dc.drawQuad(tex, corners, uv, c);
    }
}

bool ParticleSystem::worldBounds(Rect&) const { return false; }

// The exact type is required: a derived class could hold state that resetTo() does not copy.
bool ParticleSystem::recyclable() const { return typeid(*this) == typeid(ParticleSystem); }
// The prototype must be a ParticleSystem, as the cast is unchecked. A new setting has to be added
// here too, or a recycled component keeps its former value.
void ParticleSystem::resetTo(const Component& prototype) {
    const auto& p = static_cast<const ParticleSystem&>(prototype);
    resetRendererTo(p);
    sprite = p.sprite;
    startColor = p.startColor;
    startSize = p.startSize;
    startSpeed = p.startSpeed;
    lifetime = p.lifetime;
    duration = p.duration;
    burstCount = p.burstCount;
    emissionRate = p.emissionRate;
    gravity = p.gravity;
    loop = p.loop;
    playOnStart = p.playOnStart;
    destroyWhenDone = p.destroyWhenDone;
    maxParticles = p.maxParticles;
    particles_.clear();  // the buffer keeps its room
    playing_ = false;
    elapsed_ = 0;
    emitDebt_ = 0;
    lastTime_ = -1;
}

bool ParticleSystem::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    using namespace detail;
    if (key == "sprite") return readSprite(value, sprite, error);
    if (key == "startColor") return readColor(value, startColor, error);
    if (key == "startSize") return readFloat(value, startSize, error);
    if (key == "startSpeed") return readFloat(value, startSpeed, error);
    if (key == "lifetime") return readFloat(value, lifetime, error);
    if (key == "duration") return readFloat(value, duration, error);
    if (key == "burstCount") return readInt(value, burstCount, error);
    if (key == "emissionRate") return readFloat(value, emissionRate, error);
    if (key == "gravity") return readFloat(value, gravity, error);
    if (key == "loop") return readBool(value, loop, error);
    if (key == "playOnStart") return readBool(value, playOnStart, error);
    if (key == "destroyWhenDone") return readBool(value, destroyWhenDone, error);
    if (key == "maxParticles") return readInt(value, maxParticles, error);
    // Keys not matched above belong to the base class, which also decides how an unknown one is
    // reported.
    return Renderer::setProperty(key, value, error);
}

void ParticleSystem::dumpTo(nlohmann::json& out) const {
    Renderer::dumpTo(out);
    out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json();
    out["color"] = detail::colorJson(startColor);
}

}  // namespace rt
