#pragma once
#include "platform/core/component.h"

namespace engine {

// Marks a moving body: the colliders on its object and below it take part in
// trigger events, as the character controller does. Bodies are moved by code.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    bool isKinematic = true;
    bool registered() const { return registered_; }

protected:
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentRemoved() override;

private:
    friend class PhysicsWorld;
    bool registered_ = false;
    unsigned serial_ = 0;
};

} // namespace engine
