#pragma once
#include <vector>

#include "platform/physics/collider2d.h"

namespace engine {

// A simple polygon (points in order, either winding) in the object's local plane.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    bool ContainsLocal(Vec2 p) const override;
};

} // namespace engine
