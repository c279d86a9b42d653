/*
 * Stores a box as centre and full size, deriving corners and half-sizes on demand for its overlap
 * tests and growth.
 */
#pragma once
#include "platform/core/math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& s) : center(c), size(s) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center), e = extents();
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    bool Intersects(const Bounds& o) const {
        // Boxes overlap when their centres are no farther apart than the summed half-sizes on each
        // axis; touching faces count.
        Vec3 d = glm::abs(o.center - center), e = extents() + o.extents();
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    // The amount is added to the full size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { size += Vec3(amount); }
};

} // namespace engine
