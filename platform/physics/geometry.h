#pragma once
// Shape math shared by the physics: world shapes, distances, ray tests.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace engine::geom {

// A collider's shape in world space.
struct Shape {
    enum Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Box;
    Vec3 center{0, 0, 0};
    glm::mat3 axes{1.f};   // box: unit axes as columns
    Vec3 half{0, 0, 0};    // box half extents along its axes
    float radius = 0;      // sphere, capsule
    Vec3 a{0, 0, 0}, b{0, 0, 0};  // capsule segment
    Bounds aabb;
};

void FinishBounds(Shape& s);

// Closest points between a segment [a, b] and a shape's core (box, sphere centre, capsule segment).
// Returns the distance between them, before any radius is taken off.
float SegmentCoreDistance(const Vec3& a, const Vec3& b, const Shape& s, Vec3& onSegment, Vec3& onShape);

// Signed gap between a capsule (segment a-b, radius r) and a shape; `normal` points from the shape to the capsule.
float CapsuleGap(const Vec3& a, const Vec3& b, float r, const Shape& s, Vec3& normal, Vec3& pointOnShape);

// Push that separates a capsule from a shape it overlaps (zero when apart).
Vec3 CapsulePushOut(const Vec3& a, const Vec3& b, float r, const Shape& s);

// First time t in [0, 1] at which the capsule moved by t*d touches the shape (gap <= 0).
// Touching at the start counts only when the move goes into the shape.
bool SweepCapsule(const Vec3& a, const Vec3& b, float r, const Vec3& d, const Shape& s, float& t, Vec3& normal,
                  Vec3& point);

// Whether two shapes overlap (touching does not count).
bool Overlap(const Shape& x, const Shape& y);

// Ray against a shape; a ray that starts inside the shape does not hit it.
bool Ray(const Vec3& origin, const Vec3& dir, float maxDistance, const Shape& s, float& t, Vec3& normal);

} // namespace engine::geom
