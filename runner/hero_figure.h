#pragma once
// The hero figure: one model carrying the parts of every playable character as
// direct children named as the character table's "ShowFbx" lists them
// ("J_Body", "Cowboy_Hat", ...). A suit shows one character's parts and hides the
// rest. Every part holds its own copy of the joints it hangs on ("Body" > "Head",
// "Tail", "LegFL" ...), and the pose writes the same joint angles into every shown
// part, so a hat follows the head it sits on.
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace tavrin {

// The joints of one part; null where the part has nothing hanging there.
struct HeroChain {
    engine::GameObject* part = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* tail = nullptr;
    engine::Transform* tailSegments[4] = {};
    engine::Transform* legs[4] = {};  // front left, front right, back left, back right
    engine::Transform* eyes[2] = {};
    engine::Transform* ears[2] = {};
};

// Builds every character's parts under `model` (all hidden) and returns their joints.
std::vector<HeroChain> BuildHeroFigureParts(engine::Transform& model);

// The part names the figure carries, in building order.
const std::vector<std::string>& HeroFigurePartNames();

// The body pivot's rest height over the feet, and the head's rest place on the body.
constexpr float kHeroHip = 0.45f;

} // namespace tavrin
