#pragma once
// The hero template: capsule body, the "Player" trigger, the magnet and look-ahead
// volumes, effect objects, and a cat figure whose pose follows the animation state.
//
// The figure is the object "Model" (child 0 of the hero). It carries the parts of
// every character as named direct children (runner/hero_figure.h), the default
// cat's shown ("J_Body", "J_Head", "J_Tail", "J_Scarf"); each part holds its own
// joints (Body > Head, Tail > Tail1..4, LegFL, LegFR, LegBL, LegBR), posed alike.
//   Model/feiji (aeroplane), Model/jiangluosan (parachute), Model/manget (magnet)
#include <string_view>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "runner/hero_figure.h"

namespace tavrin {

class PlayerController;

// The cat's posable nodes and what its pose remembers between frames.
struct HeroRig {
    engine::Transform* model = nullptr;  // banks in flight
    // the joints of every character part; the pose goes to the shown ones
    std::vector<HeroChain> chains;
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

// The figure alone (every character's parts and the rig that poses them) under
// `model`, with the default cat shown: the hero and the interface figures use it.
void BuildHeroFigure(HeroRig& rig, engine::Transform& model);
// A figure for the interface: a "Model" object under `parent` posed by its own
// animator (states "Idle", "Show1".."Show5", "run"); the rig lives with the animator.
engine::GameObject& BuildShowFigure(engine::Transform* parent, const char* name);

struct HeroOptions {
    bool developerKeys = false;
};

// Builds the hero under `parent`; the controller is on the returned object.
engine::GameObject& BuildHero(engine::Transform* parent, const HeroOptions& options = {});

} // namespace tavrin
