#pragma once
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// Position, rotation and scale of an object relative to its parent.
class Transform final : public Component {
public:
    Transform() = default;
    // Counts every change of any transform's children (gained, lost, reordered), so
    // caches of a subtree can tell they are still right.
    static inline unsigned long hierarchyChanges = 0;
    // The same for the subtree under this transform alone (at any depth), and the colliders
    // joining or leaving the physics there: a body's parts are walked again only for these.
    unsigned long subtreeChanges() const { return subtreeChanges_; }
    void NoteSubtreeChange() {
        for (Transform* t = this; t; t = t->parent_) ++t->subtreeChanges_;
    }

    // local
    const Vec3& localPosition() const { return localPosition_; }
    void set_localPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void set_localRotation(const Quat& q);
    Vec3 localEulerAngles() const { return mathf::QuatToEuler(localRotation_); }
    void set_localEulerAngles(const Vec3& e) { set_localRotation(mathf::EulerToQuat(e)); }
    const Vec3& localScale() const { return localScale_; }
    void set_localScale(const Vec3& s);

    // world
    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 eulerAngles() const { return mathf::QuatToEuler(rotation()); }
    void set_eulerAngles(const Vec3& e) { set_rotation(mathf::EulerToQuat(e)); }
    Vec3 lossyScale() const;
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }

    void Translate(const Vec3& d) { set_localPosition(localPosition_ + d); }
    void Rotate(const Vec3& eulerDeg) { set_localRotation(localRotation_ * mathf::EulerToQuat(eulerDeg)); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // hierarchy
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int i) const { return *children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `n` children, so adopting up to that many never allocates.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // "a/b/c" below this transform; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    // bumped on every change of this or a parent's placement; renderers and colliders compare it
    unsigned version() const { (void)localToWorldMatrix(); return version_; }

    // For a system keeping its own index of where things are (the physics grid): while a
    // transform is watched, a change of its world placement (its own or a parent's) calls the
    // listener, once until its world matrix is next computed. The listener must not move anything.
    using MoveListener = void (*)(Transform&);
    static void SetMoveListener(MoveListener fn) { moveListener_ = fn; }
    void Watch() { ++watchers_; }
    void Unwatch() { if (watchers_ > 0) --watchers_; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.f};
    mutable bool dirty_ = true;
    mutable unsigned version_ = 0;
    unsigned watchers_ = 0;
    unsigned long subtreeChanges_ = 0;
    static inline MoveListener moveListener_ = nullptr;
};

} // namespace engine
