#pragma once
// What the hero's effects look like from frame to frame: the blob shadow on the
// road below it, the run dust, the shield bubble, the magnet's ring pulses, the
// double badge's glow, the aeroplane's and parachute's arrival and the puff when
// they go. It only reads the controller's state; it never changes the run.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
struct Material;
} // namespace engine

namespace tavrin {

class PlayerController;
struct HeroRig;

class HeroLook : public engine::Behaviour {
public:
    PlayerController* controller = nullptr;
    HeroRig* rig = nullptr;
    engine::Transform* shadow = nullptr;
    engine::Material* shadowMaterial = nullptr;
    engine::ParticleSystem* dust = nullptr;       // puffs behind the feet while RunDust is shown
    engine::ParticleSystem* puff = nullptr;       // a burst where the aeroplane comes and goes
    engine::ParticleSystem* coinSparkle = nullptr;  // on the coin effect: the effect goes when its burst is over
    engine::GameObject* shieldBubble = nullptr;   // shown while a shield protects the hero
    engine::Transform* magnetRings[2] = {};       // children of the magnet effect, pulsing out
    engine::Transform* badgeHalo = nullptr;       // child of the double effect
    engine::Transform* badgeStar = nullptr;
    engine::Transform* dizzyStars = nullptr;      // child of the dizzy effect, circling

    void LateUpdate() override;
    void OnDisable() override;

private:
    bool planeShown_ = false, chuteShown_ = false;
    float planeAge_ = 0, chuteAge_ = 0;
    engine::Transform* propeller_ = nullptr;
};

} // namespace tavrin
