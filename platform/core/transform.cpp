/*
 * Keeps a tree of placements, storing local values and deriving world ones on demand. Setters
 * store a local value and mark the subtree dirty; the next matrix read rebuilds what it needs from
 * the topmost dirty ancestor down. World setters convert through the parent and end in the local
 * setters. Rotation and scale are multiplied up the parent chain without the cached matrix.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }

void Transform::MarkDirty() {
    // Holds because reading a child's matrix first cleans its parents, so a clean child never sits
    // under a dirty parent.
    if (dirty_) return;  // children are already dirty too
    dirty_ = true;
    if (watchers_ > 0 && moveListener_) moveListener_(*this);
    for (auto* c : children_) c->MarkDirty();
}

void Transform::set_localPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::set_localRotation(const Quat& q) {
    // Renormalizing stops rounding errors from building up over repeated Rotate calls.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::set_localScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
        ++version_;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::set_position(const Vec3& p) {
    if (!parent_) { set_localPosition(p); return; }
    // With an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2.
    set_localPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)));
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(const Quat& q) {
    if (!parent_) { set_localRotation(q); return; }
    set_localRotation(glm::inverse(parent_->rotation()) * q);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // forward is +z; build a rotation whose z axis is dir
    Vec3 right = glm::cross(worldUp, dir);
    // Looking straight along worldUp gives a zero cross product, which can't be normalized.
    if (glm::length(right) < 1e-6f) right = Vec3(1, 0, 0);
    right = glm::normalize(right);
    Vec3 up = glm::cross(dir, right);
    glm::mat3 m(right, up, dir);
    set_rotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before the links change; position() also leaves this transform
    // clean.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    ++hierarchyChanges;
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->NoteSubtreeChange();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->NoteSubtreeChange();
    }
    gameObject().OnParentChanged();
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis gives 0
        // instead of dividing by zero.
        set_localScale(Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0));
    } else {
        // Clearing the flag gets past MarkDirty's early return, so the listener and children hear
        // of the new parent even if something set it again meanwhile.
        dirty_ = false;
        MarkDirty();
    }
    gameObject().RefreshActiveFrom(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) { gameObject().SetRootIndex(index); return; }
    ++hierarchyChanges;
    parent_->NoteSubtreeChange();
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after removal, so the index counts the other siblings: moving A to 2 in A, B, C
    // gives B, C, A, and huge values mean last.
    size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(v.size())));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name wins, with no return to a later namesake if the
        // rest of the path fails. An empty path yields this transform.
        for (auto* c : cur->children_)
            if (c->gameObject().name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

} // namespace engine
