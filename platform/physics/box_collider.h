#pragma once
#include "platform/physics/collider.h"

namespace engine {

// An oriented box in the object's local space.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

protected:
    void BuildShape(geom::Shape& out) const override;
    bool ParamsChanged() const override;

private:
    mutable Vec3 seenCenter_{0, 0, 0};
    mutable Vec3 seenSize_{1, 1, 1};
};

} // namespace engine
