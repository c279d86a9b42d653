/*
 * Holds a scene node and the templates that attach and look up its components. AddComponent builds
 * the component, stores it in components_ and passes it to AttachComponent, which links it back to
 * the object and tells it about the active state. The lookups walk components_ from the front,
 * skip components marked destroyed, and follow the transforms up or down for relatives.
 * behaviour.h is included below the class, ahead of the template bodies that use Behaviour's
 * members.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class Behaviour;
class Scene;

// A node of the scene: name, tag, active flag, components and children.
// Objects are owned by their scene; the transforms form the hierarchy.
class GameObject {
public:
    // Components and the transform point back at their object, so it must keep its address;
    // deleting the copies rules out moves as well.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Creates an object in the active scene (or `scene`), optionally under a parent.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    static GameObject& Create(Scene& scene, std::string name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    // A child with activeSelf true under a switched-off parent reads false here.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    // May still hold components marked destroyed, so a caller checks destroyed() as WithRole does.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Scene-wide lookups (active objects of the active scene).
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // internal: used while an activation change walks the hierarchy
    void RefreshActiveFlag(bool now) { activeInHierarchy_ = now; }

private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    GameObject(Scene& scene, std::string name);
    void AttachComponent(Component* c, Behaviour* asBehaviour);
    void OnParentChanged();
    // Recomputes activeInHierarchy below this object and tells components.
    void RefreshActiveFrom(bool wasActive);
    void PropagateActive();
    int RootIndex() const;
    void SetRootIndex(int i);

    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's own cached value, so reading it needs no walk
    // up.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    size_t sceneIndex_ = 0;
};

} // namespace engine

#include "platform/core/behaviour.h"

namespace engine {

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // Stored before AttachComponent runs, so code triggered there can already find the component
    // with GetComponent.
    components_.push_back(std::move(owned));
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // Only behaviours that declare their own Update/LateUpdate are ticked.
        raw->ticksUpdate_ = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        // A method inherited straight from Behaviour has Behaviour in its pointer type; one
        // declared in T, or in a class between, names that class instead, so the types alone tell
        // them apart.
        raw->ticksLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
        // Both tick flags are set before this, as it may call RefreshLive at once.
        AttachComponent(raw, raw);
    } else {
        AttachComponent(raw, nullptr);
    }
    return *raw;
}

// The cast is unchecked, so the caller must pair T with a role that only components of type T
// carry. A role with several bits matches a component that has at least one of them.
template <class T> T* Component::WithRole(const GameObject& go, uint8_t role) {
    for (auto& c : go.components())
        if ((c->roles_ & role) && !c->destroyed_) return static_cast<T*>(c.get());
    return nullptr;
}

// The dynamic_cast lets T be a base class; the active state plays no part.
template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Depth first, this object before its children. Without includeInactive an inactive object ends
// the search of its whole branch.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* c : transform_.children())
        if (auto* t = c->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Appends to out without clearing it, parents before children.
template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* c : transform_.children()) c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

// Starts at this object itself and climbs to the root, inactive objects included.
template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
