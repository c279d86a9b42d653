/*
 * Plain result of a ray test; collider is null until filled.
 */
#pragma once
#include "platform/core/math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

} // namespace engine
