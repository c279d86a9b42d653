#pragma once
// Particles simulated on the CPU and drawn as camera-facing quads (alpha
// blended, unlit). Systems advance with scaled time in the render step, so a
// paused game (time scale 0) freezes them. Each system has its own random
// generator: effects never disturb the game's seeded random sequence.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

struct Particle {
    Vec3 position;   // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // emission
    bool playOnAwake = true;      // emitting from creation
    float emissionRate = 10.f;    // particles per second while playing
    int maxParticles = 1000;
    Vec3 shapeBox{0, 0, 0};       // emitted uniformly inside this local box around the object
    // motion
    float startLifetime = 2.f;
    float startSpeed = 5.f;
    Vec3 direction{0, 1, 0};      // local direction of the start velocity
    float spreadAngle = 0.f;      // degrees around `direction`
    Vec3 gravity{0, 0, 0};        // world acceleration
    // look
    float startSize = 0.2f;       // width in world units
    float endSize = -1.f;         // width at the end of life (puffs grow); negative: startSize
    int burst = 0;                // particles emitted at once by Play()
    float duration = 0.f;         // > 0: emission stops this long after Play()
    float sizeAspect = 1.f;       // height / width (rain streaks > 1)
    Color startColor = Color::White();
    Color endColor = Color::White();  // colour at the end of life (fade with alpha 0)
    std::shared_ptr<Texture> texture;  // none: plain quads
    // streaks: the quad's long side follows the velocity as the camera sees it
    bool alongVelocity = false;
    Vec3 streakDrift{0, 0, 0};  // taken off the velocity for that direction: a moving viewer sees rain slant
    // > 0: the width is held to at most this many pixels on screen (a near streak stays a line)
    float maxScreenWidth = 0.f;
    float maxScreenLength = 0.f;  // > 0: the same for the long side
    // nearer to the camera than nearFadeEnd a particle fades, nearer than nearFadeStart it is not drawn
    float nearFadeStart = 0.f;
    float nearFadeEnd = 0.f;
    bool enabled = true;
    uint32_t randomSeed = 1;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Room for maxParticles, so a pooled effect never allocates while it plays.
    void Reserve() { particles_.reserve(static_cast<size_t>(maxParticles)); }
    // Emits n particles now (also while stopped).
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    // playing or still showing particles
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    // The corners and colour of a particle's quad for a camera at camPos looking along fwd
    // (right/up: its axes; pixelAtUnit: world size of a pixel one unit ahead). False: not drawn.
    bool QuadFor(const Particle& p, const Vec3& camPos, const Vec3& fwd, const Vec3& right, const Vec3& up,
                 float pixelAtUnit, Vec3 out[4], Color& c) const;

    // Advances by dt seconds (the renderer calls it once a frame).
    void Simulate(float dt);
    bool isActiveAndEnabled() const;
    static const std::vector<ParticleSystem*>& all();

private:
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool seeded_ = false;
    float emitCarry_ = 0;
    float playTime_ = 0;
    std::minstd_rand rng_;
};

} // namespace engine
