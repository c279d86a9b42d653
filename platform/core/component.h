#pragma once
#include <string>

namespace engine {

class GameObject;
class Transform;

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

protected:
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
};

} // namespace engine
