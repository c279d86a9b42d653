#pragma once
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision_flags.h"
#include "platform/physics/controller_collider_hit.h"

namespace engine {

// An upright capsule moved by code with collide-and-slide against the solid colliders.
// Move() raises OnControllerColliderHit on this object's behaviours, at once, for every
// collider the move pressed on (standing on the ground included).
class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    // surfaces this close count as touched (grounded, hits)
    float skinWidth = 0.08f;
    // ledges up to this height above the capsule's bottom are climbed
    float stepOffset = 0.3f;
    // steeper surfaces act as walls
    float slopeLimit = 45.f;
    Vec3 center{0, 0, 0};

    CollisionFlags Move(Vec3 delta);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // displacement of the last move over that frame's time
    Vec3 velocity() const { return velocity_; }

protected:
    void BuildShape(geom::Shape& out) const override;
    bool ParamsChanged() const override;

private:
    struct Sweep {
        bool hit = false;
        float t = 1;
        Vec3 normal{0, 0, 0}, point{0, 0, 0};
        Collider* collider = nullptr;
    };
    Sweep Cast(const Vec3& a, const Vec3& b, float r, const Vec3& d) const;
    bool IgnoreCollider(const Collider& c) const;

    bool grounded_ = false;
    CollisionFlags flags_ = None;
    Vec3 velocity_{0, 0, 0};
    mutable float seenRadius_ = 0.5f, seenHeight_ = 2.f;
    mutable Vec3 seenCenter_{0, 0, 0};
    std::vector<Collider*>* candidates_ = nullptr;
};

} // namespace engine
