#pragma once
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    // Every enabled 2D collider under the point, front first (smaller world z), then oldest first.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
    static void OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out);
    // The first of those, or nullptr.
    static Collider2D* OverlapPoint(Vec2 worldPoint);

    static void Register(Collider2D& c);
    static void Unregister(Collider2D& c);
    static size_t colliderCount();
};

} // namespace engine
