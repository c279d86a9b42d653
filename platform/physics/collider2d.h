#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A shape in the object's x/y plane (the town map); the object's z only orders hits.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    Vec2 offset{0, 0};
    bool isTrigger = false;
    bool enabled = true;

    // whether a world point (x, y) lies inside the shape
    bool OverlapPoint(Vec2 worldPoint) const;
    bool registered() const { return registered_; }

protected:
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentRemoved() override;
    // the test in the collider's local plane (offset not yet taken off)
    virtual bool ContainsLocal(Vec2 local) const = 0;

private:
    friend class Physics2D;
    bool registered_ = false;
    unsigned serial_ = 0;
};

} // namespace engine
