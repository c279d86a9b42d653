#pragma once
#include <string>

#include <cstdint>

namespace engine {

class GameObject;
class Transform;

// What a component is to the walks that run every frame (the interface's layout
// and hit tests), recorded once when it is made, so they never ask with a cast.
enum ComponentRole : uint8_t {
    kRoleRectTransform = 1,
    kRoleCanvasGroup = 2,
    kRoleSelectable = 4,  // also the pointer handler
    kRoleGraphic = 8,
    kRoleWindowAnimation = 16,
    kRoleCollider = 32,  // the physics hears of moved colliders without a cast
};

// Anything attached to a GameObject. Owned by its object.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }
    bool destroyed() const { return destroyed_; }
    uint8_t roles() const { return roles_; }
    // Moves whenever any component is attached or torn down, so a caller may keep the
    // result of a lookup until it moves.
    static inline unsigned long changes = 0;
    // The first live component of `go` with a role, or null.
    template <class T> static T* WithRole(const GameObject& go, uint8_t role);
    // Makes now what the first activation would make (pools call it on the instances they
    // make ahead, so a first use deep into a game allocates nothing).
    virtual void Prepare() {}

protected:
    void AddRole(uint8_t role) { roles_ |= role; }
    bool attached() const { return gameObject_ != nullptr; }
    // Called by the object when its activeInHierarchy changes (after behaviours are told).
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}
    // Called once just before the component is deleted.
    virtual void OnComponentRemoved() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool destroyed_ = false;
    uint8_t roles_ = 0;
};

} // namespace engine
