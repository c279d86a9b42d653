/*
 * Tests points against an axis-aligned rectangle around the offset in local space; the edges count
 * as inside.
 */
#pragma once
#include "platform/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

protected:
    bool ContainsLocal(Vec2 p) const override {
        Vec2 d = glm::abs(p - offset);
        return d.x <= std::abs(size.x) * 0.5f && d.y <= std::abs(size.y) * 0.5f;
    }
};

} // namespace engine
