#pragma once
#include <cmath>

#include "platform/physics/raycast_hit.h"

namespace engine {

class Physics {
public:
    // First hit along the ray; trigger colliders only when `hitTriggers`. Colliders the ray
    // starts inside are not hit.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        bool hitTriggers = false);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, bool hitTriggers = false) {
        RaycastHit h;
        return Raycast(origin, direction, h, maxDistance, hitTriggers);
    }
};

} // namespace engine
