#pragma once
// The hero template: capsule body, the "Player" trigger, the magnet and look-ahead
// volumes, effect objects, and a cat made of primitives whose pose follows the
// animation state.
#include <string_view>

#include "platform/core/game_object.h"

namespace tavrin {

class PlayerController;

// The cat's posable nodes.
struct HeroRig {
    engine::Transform* model = nullptr;  // banks in flight
    engine::Transform* body = nullptr;   // pivot of the whole cat
    engine::Transform* head = nullptr;
    engine::Transform* tail = nullptr;
    engine::Transform* legs[4] = {};     // front left, front right, back left, back right
    engine::Transform* feiji = nullptr;  // aeroplane
    engine::Transform* jiangluosan = nullptr;
    engine::Transform* manget = nullptr;
};

// Pose of the cat for a state (short or full name), its normalized time and the
// brole blend; `clock` drives the loops that do not restart (the run cycle).
void ApplyHeroPose(HeroRig& rig, std::string_view state, float normalizedTime, float broleBlend, float clock);

struct HeroOptions {
    bool developerKeys = false;
};

// Builds the hero under `parent`; the controller is on the returned object.
engine::GameObject& BuildHero(engine::Transform* parent, const HeroOptions& options = {});

} // namespace tavrin
