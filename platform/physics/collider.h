#pragma once
#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/physics/geometry.h"

namespace engine {

class Rigidbody;

// A 3D collision shape that follows its object's transform. It takes part in the
// physics while its object is active and `enabled` is set; leaving (deactivation,
// removal, disabling) ends its overlaps without exit events.
class Collider : public Component {
public:
    Collider() { AddRole(kRoleCollider); }
    ~Collider() override;
    bool isTrigger = false;
    bool enabled = true;

    // world-space box around the shape
    Bounds bounds() const { return worldShape().aabb; }
    // the Rigidbody on this object or the nearest parent that has one
    Rigidbody* attachedRigidbody() const;

    // internal: the shape in world space, rebuilt when the transform or the parameters change
    const geom::Shape& worldShape() const;
    bool registered() const { return slot_ >= 0; }

protected:
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentRemoved() override;
    virtual void BuildShape(geom::Shape& out) const = 0;
    // true once after the parameters (centre, size, radius...) changed
    virtual bool ParamsChanged() const = 0;
    // The object's world rotation and scale, walked up the parents only when it moved:
    // a box spinning within a still object re-makes its shape without the walk.
    const Quat& worldRotation() const;
    const Vec3& worldScale() const;

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    mutable unsigned version_ = 0;
    mutable bool shapeValid_ = false;
    mutable geom::Shape shape_;
    void RefreshPlacement() const;
    mutable bool placementValid_ = false;
    mutable unsigned placementVersion_ = 0;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
};

} // namespace engine
