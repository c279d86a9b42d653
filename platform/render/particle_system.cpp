/*
 * Spawns, ages and shapes particles. Each system adds itself to a shared registry, which the
 * renderer walks once a frame to call Simulate(); that drops the dead, moves the rest, then emits
 * new ones. Every new particle passes through EmitOne(), where the maxParticles cap holds.
 * ColorAt(), SizeAt() and QuadFor() leave the particle unchanged, so several cameras can ask about
 * the same one.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {
// Built on the first call, so a system created during static initialization still finds a list to
// join.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> v;
    return v;
}
} // namespace

ParticleSystem::ParticleSystem() {
    // room made with the effect, not at its first burst mid-game
    particles_.reserve(64);
    Registry().push_back(this);
    Renderer::EnsureInstalled();
}

ParticleSystem::~ParticleSystem() { std::erase(Registry(), this); }

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Registry(); }

bool ParticleSystem::isActiveAndEnabled() const { return enabled && !destroyed() && gameObject().activeInHierarchy(); }

void ParticleSystem::Play() {
    playing_ = true;
    playOnAwake = false;  // an explicit call decides from now on
    playTime_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Otherwise a stop before the first Simulate() would be undone there, since playOnAwake
    // switches playing_ back on.
    playOnAwake = false;
    emitCarry_ = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeding waits for the first particle, so a randomSeed set after construction still counts;
    // later changes have no effect.
    if (!seeded_) {
        rng_.seed(randomSeed ? randomSeed : 1);
        seeded_ = true;
    }
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    Particle p;
    Vec3 local(u(rng_) * shapeBox.x, u(rng_) * shapeBox.y, u(rng_) * shapeBox.z);
    const Transform& t = transform();
    p.position = t.TransformPoint(local);
    Vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    if (spreadAngle > 0) {
        // a random direction inside the cone around dir
        Vec3 ortho = std::abs(dir.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        // ortho is chosen to be far from parallel to dir: the cross product of parallel vectors is
        // zero and cannot be normalized.
        Vec3 a = glm::normalize(glm::cross(dir, ortho)), b = glm::cross(dir, a);
        // spreadAngle is measured from the axis to the rim: at 30, theta runs from 0 to 30
        // degrees.
        float theta = (u(rng_) + 0.5f) * spreadAngle * mathf::Deg2Rad;
        float phi = (u(rng_) + 0.5f) * 6.2831853f;
        dir = glm::normalize(dir * std::cos(theta) + (a * std::cos(phi) + b * std::sin(phi)) * std::sin(theta));
    }
    p.velocity = t.TransformDirection(dir) * startSpeed;
    p.lifetime = std::max(1e-3f, startLifetime);
    p.size = startSize;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (playOnAwake) {
        playing_ = true;
        playOnAwake = false;
    }
    if (dt <= 0) return;
    // age and move, dropping the dead (order of survivors kept)
    size_t w = 0;
    // Compacts in place: w never passes i, so no unread particle is overwritten. With the 2nd and
    // 4th of five dead, slots 0, 2 and 4 move to 0, 1 and 2.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (playing_ && duration > 0) {
        playTime_ += dt;
        if (playTime_ >= duration) playing_ = false;
    }
    if (playing_ && emissionRate > 0) {
        // The fraction is kept so that slow rates still emit: at 10 per second and dt 0.016 each
        // step adds 0.16, the seventh reaches 1.12, one particle is emitted and 0.12 stays.
        emitCarry_ += emissionRate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = mathf::Clamp01(p.age / p.lifetime);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::SizeAt(const Particle& p) const {
    if (endSize < 0) return p.size;
    float t = mathf::Clamp01(p.age / p.lifetime);
    return p.size + (endSize - startSize) * t;
}

bool ParticleSystem::QuadFor(const Particle& p, const Vec3& camPos, const Vec3& fwd, const Vec3& right, const Vec3& up,
                             float pixelAtUnit, Vec3 out[4], Color& c) const {
    c = ColorAt(p);
    const float depth = glm::dot(p.position - camPos, fwd);
    if (nearFadeEnd > 0) {
        if (depth <= nearFadeStart) return false;
        c.a *= mathf::Clamp01((depth - nearFadeStart) / std::max(1e-3f, nearFadeEnd - nearFadeStart));
        if (c.a <= 0.004f) return false;
    }
    float w = SizeAt(p);
    // pixelAtUnit * depth is a pixel's world size at the particle: 0.002 at depth 10 gives 0.02,
    // so a limit of 3 pixels caps the width at 0.06.
    if (maxScreenWidth > 0 && depth > 0) w = std::min(w, maxScreenWidth * pixelAtUnit * depth);
    // Taken from SizeAt() again, not from w, so a streak held to a narrow width keeps its length.
    float h = SizeAt(p) * sizeAspect;
    if (maxScreenLength > 0 && depth > 0) h = std::min(h, maxScreenLength * pixelAtUnit * depth);
    Vec3 ax = up, side = right;
    if (alongVelocity) {
        // the velocity without its part along the view: the streak's direction on screen
        const Vec3 rel = p.velocity - streakDrift;
        const Vec3 v = rel - fwd * glm::dot(rel, fwd);
        const float len = glm::length(v);
        // A particle flying straight along the view has no direction on screen; it keeps the
        // camera's axes instead of dividing by zero.
        if (len > 1e-4f) {
            ax = v / len;
            side = glm::cross(ax, fwd);
        }
    }
    const Vec3 rx = side * (w * 0.5f), uy = ax * (h * 0.5f);
    out[0] = p.position - rx - uy;
    out[1] = p.position + rx - uy;
    out[2] = p.position + rx + uy;
    out[3] = p.position - rx + uy;
    return true;
}

} // namespace engine
