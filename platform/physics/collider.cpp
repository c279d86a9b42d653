/*
 * Keeps collider shapes in step with their transforms, and colliders and rigidbodies listed in
 * PhysicsWorld while their objects are active. worldShape rebuilds on demand: it compares the
 * transform's version and the parameters with those last seen, lets the subclass fill the shape,
 * then has the bounds finished. These caches change inside const methods, so even reading a shape
 * from two threads at once needs a lock.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

Collider::~Collider() {
    if (slot_ >= 0) PhysicsWorld::Get().Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

const geom::Shape& Collider::worldShape() const {
    unsigned v = transform().version();
    // Called outside the condition because it also records the new values. If short-circuited, it
    // would report the same change again on the next call and cause a second rebuild.
    bool changed = ParamsChanged();
    if (!shapeValid_ || v != version_ || changed) {
        BuildShape(shape_);
        geom::FinishBounds(shape_);
        version_ = v;
        shapeValid_ = true;
    }
    return shape_;
}

void Collider::RefreshPlacement() const {
    const Transform& t = transform();
    unsigned v = t.version();
    if (placementValid_ && v == placementVersion_) return;
    worldRotation_ = t.rotation();
    worldScale_ = t.lossyScale();
    placementVersion_ = v;
    placementValid_ = true;
}

const Quat& Collider::worldRotation() const {
    RefreshPlacement();
    return worldRotation_;
}

const Vec3& Collider::worldScale() const {
    RefreshPlacement();
    return worldScale_;
}

void Collider::OnHierarchyActiveChanged(bool active) {
    if (active && !destroyed()) PhysicsWorld::Get().Register(*this);
    else PhysicsWorld::Get().Unregister(*this);
}

void Collider::OnComponentRemoved() { PhysicsWorld::Get().Unregister(*this); }

void BoxCollider::BuildShape(geom::Shape& s) const {
    const Transform& t = transform();
    s.kind = geom::Shape::Box;
    s.center = t.TransformPoint(center);
    // The box's own turn applies first, then the object's; an identity turn skips the product.
    s.axes = glm::mat3_cast(rotation == Quat(1, 0, 0, 0) ? worldRotation() : worldRotation() * rotation);
    // Mirrored scales must not give negative extents: size 2 at scale -3 has half extent 3.
    s.half = glm::abs(size * worldScale()) * 0.5f;
}

bool BoxCollider::ParamsChanged() const {
    if (center == seenCenter_ && size == seenSize_ && rotation == seenRotation_) return false;
    seenCenter_ = center;
    seenSize_ = size;
    seenRotation_ = rotation;
    return true;
}

void SphereCollider::BuildShape(geom::Shape& s) const {
    const Transform& t = transform();
    Vec3 sc = glm::abs(worldScale());
    s.kind = geom::Shape::Sphere;
    s.center = t.TransformPoint(center);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, -3) gives 1.5.
    s.radius = std::fabs(radius) * std::max(sc.x, std::max(sc.y, sc.z));
}

bool SphereCollider::ParamsChanged() const {
    if (center == seenCenter_ && radius == seenRadius_) return false;
    seenCenter_ = center;
    seenRadius_ = radius;
    return true;
}

Rigidbody::~Rigidbody() {
    if (registered_) PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody::OnHierarchyActiveChanged(bool active) {
    if (active && !destroyed()) PhysicsWorld::Get().Register(*this);
    else PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody::OnComponentRemoved() { PhysicsWorld::Get().Unregister(*this); }

} // namespace engine
