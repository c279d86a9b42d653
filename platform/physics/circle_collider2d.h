#pragma once
#include "platform/physics/collider2d.h"

namespace engine {

// A circle; its radius grows with the larger of the object's x/y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    bool ContainsLocal(Vec2 p) const override;
};

} // namespace engine
