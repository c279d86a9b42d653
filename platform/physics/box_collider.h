#pragma once
#include "platform/physics/collider.h"

namespace engine {

// An oriented box in the object's local space.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    // the box turned within its object: a spinning look can turn its touch box without
    // moving the object (which would re-bin every collider on it)
    Quat rotation{1, 0, 0, 0};

protected:
    void BuildShape(geom::Shape& out) const override;
    bool ParamsChanged() const override;

private:
    mutable Vec3 seenCenter_{0, 0, 0};
    mutable Vec3 seenSize_{1, 1, 1};
    mutable Quat seenRotation_{1, 0, 0, 0};
};

} // namespace engine
