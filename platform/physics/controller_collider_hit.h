#pragma once
#include "platform/core/math.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Transform;

// One collider the controller touched during a Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    // direction of the whole move, and how far the body went before touching
    Vec3 moveDirection{0, 0, 0};
    float moveLength = 0;
    GameObject& gameObject() const;
    Transform& transform() const;
};

} // namespace engine
