/*
 * Adds a sphere's centre and radius to the collider base's shape hooks.
 */
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

protected:
    void BuildShape(geom::Shape& out) const override;
    bool ParamsChanged() const override;

private:
    // Mutable so const methods can write them.
    mutable Vec3 seenCenter_{0, 0, 0};
    mutable float seenRadius_ = 0.5f;
};

} // namespace engine
