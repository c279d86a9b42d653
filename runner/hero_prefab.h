#pragma once
// The hero template: capsule body, the "Player" trigger, the magnet and look-ahead
// volumes, effect objects, and a cat figure whose pose follows the animation state.
//
// The figure is the object "Model" (child 0 of the hero). Every part is a named
// child object, so a suit can show, hide or recolour parts by name:
//   Model/Body                       pivot at the middle of the body (poses move it)
//   Body/Torso, Belly, Stripe1..3, Collar, Bell
//   Body/Head: Skull, Muzzle, Nose, Mark1..3, EyeL, EyeR (each Pupil + Glint),
//              EarL, EarR (each Outer + Inner), WhiskersL, WhiskersR
//   Body/Tail: Tail1 > Tail2 > Tail3 > Tail4 (each with Fur; Tail4 also Tip)
//   Body/LegFL, LegFR, LegBL, LegBR (each Fur + Paw)
//   Model/feiji (aeroplane), Model/jiangluosan (parachute), Model/manget (magnet)
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace tavrin {

class PlayerController;

// The cat's posable nodes and what its pose remembers between frames.
struct HeroRig {
    engine::Transform* model = nullptr;  // banks in flight
    engine::Transform* body = nullptr;   // pivot of the whole cat
    engine::Transform* head = nullptr;
    engine::Transform* tail = nullptr;
    engine::Transform* tailSegments[4] = {};
    engine::Transform* legs[4] = {};     // front left, front right, back left, back right
    engine::Transform* eyes[2] = {};
    engine::Transform* ears[2] = {};
    engine::Transform* feiji = nullptr;  // aeroplane
    engine::Transform* jiangluosan = nullptr;
    engine::Transform* manget = nullptr;

    // smoothed pose (states blend instead of snapping) and the tail's springs
    struct Pose {
        engine::Vec3 pos{0}, rot{0}, scale{1};
        float legs[4] = {0, 0, 0, 0};
        float head = 0, headRoll = 0, tail = -30, ears = 0;
    } pose;
    bool posed = false;
    bool headMoved = false, blinking = false;
    float lastClock = 0;
    engine::Vec3 lastModelPos{0};
    engine::Vec3 tailAngle[4] = {};     // x: pitch, z: sway (degrees, relative to the parent segment)
    engine::Vec3 tailSpeed[4] = {};
};

// Pose of the cat for a state (short or full name), its normalized time and the
// brole blend; `clock` drives the loops that do not restart (the run cycle) and,
// from one call to the next, the blending between states.
void ApplyHeroPose(HeroRig& rig, std::string_view state, float normalizedTime, float broleBlend, float clock);

struct HeroOptions {
    bool developerKeys = false;
};

// Builds the hero under `parent`; the controller is on the returned object.
engine::GameObject& BuildHero(engine::Transform* parent, const HeroOptions& options = {});

} // namespace tavrin
