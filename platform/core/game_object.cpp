/*
 * Creates scene objects, attaches components and carries activation changes down the hierarchy. An
 * object is active there when its own flag is set and its parent, if any, is active too. SetActive
 * changes the own flag, then RefreshActiveFrom gathers the objects whose state flips in a scratch
 * list and tells their components. The scratch lists are shared by all scenes without a lock, so
 * activation belongs on one thread.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <deque>

#include "platform/core/scene.h"

namespace engine {

namespace {
// Scratch lists for activation changes; nested changes from handlers get their own.
struct ScratchStack {
    // a deque: a nested change adding a list must not move the lists of the outer ones
    std::deque<std::vector<GameObject*>> lists;
    // Lists in use, one per RefreshActiveFrom still running; lists[depth] is the next free one.
    size_t depth = 0;
};
ScratchStack& Scratch() {
    static ScratchStack s;
    return s;
}
} // namespace

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
    transform_.gameObject_ = this;
    // a change, and one nested in its handlers, can take in every object of the scene: with
    // that room made as objects are made, showing a subtree never allocates
    auto& s = Scratch();
    while (s.lists.size() < 2) s.lists.emplace_back();
    // With 100 objects counted and a capacity of 100, n is 101 and the list grows to 200. Only two
    // lists are sized here; deeper nesting works but may allocate.
    const size_t n = scene.objectCount() + 1;
    for (size_t i = 0; i < 2; ++i)
        if (auto& l = s.lists[i]; l.capacity() < n) l.reserve(std::max(n, 2 * l.capacity()));
}

GameObject::~GameObject() = default;

// A parent decides the scene; the active scene serves only objects made without one.
GameObject& GameObject::Create(std::string name, Transform* parent) {
    Scene* s = parent ? &parent->gameObject().scene() : Scene::Active();
    if (!s) throw std::logic_error("GameObject::Create without an active scene");
    return s->CreateObject(std::move(name), parent);
}

GameObject& GameObject::Create(Scene& scene, std::string name, Transform* parent) {
    return scene.CreateObject(std::move(name), parent);
}

// A behaviour is refreshed only on an active object, so on an inactive one its callbacks wait for
// activation. Other components are told the state at once, inactive included. gameObject_ is set
// first because handlers reach their object through it.
void GameObject::AttachComponent(Component* c, Behaviour* b) {
    c->gameObject_ = this;
    ++Component::changes;
    if (b) {
        scene_->MakeRoomFor(*b);
        if (activeInHierarchy_) b->RefreshLive();
    } else {
        c->OnHierarchyActiveChanged(activeInHierarchy_);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent the old and new states are both false, so only the own flag changes
    // and no handler runs.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveFrom(was);
}

// Keeps rootOrder_ to objects without a parent: a new root goes to the end, one already listed
// keeps its place.
void GameObject::OnParentChanged() {
    if (transform_.parent_) {
        std::erase(scene_->rootOrder_, this);
    } else if (std::find(scene_->rootOrder_.begin(), scene_->rootOrder_.end(), this) == scene_->rootOrder_.end()) {
        scene_->rootOrder_.push_back(this);
    }
}

static void CollectChanges(GameObject& go, std::vector<GameObject*>& changed);

void GameObject::RefreshActiveFrom(bool wasActive) {
    Transform* p = transform_.parent_;
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == wasActive && now == activeInHierarchy_) return;
    auto& scratch = Scratch();
    if (scratch.lists.size() <= scratch.depth) scratch.lists.emplace_back();
    auto& changed = scratch.lists[scratch.depth++];
    changed.clear();
    // Set before the children are collected, as CollectChanges reads the parent's flag.
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (auto* c : transform_.children_) CollectChanges(c->gameObject(), changed);
    // flags of the whole subtree are set first, then the handlers run top-down
    for (size_t i = 0; i < changed.size(); ++i) changed[i]->PropagateActive();
    changed.clear();
    // Given back only after the handlers have run, so a nested change takes another list and
    // leaves this one alone.
    --scratch.depth;
}

// Goes parent first, so each child is judged by its parent's new flag. When A turns on with
// children B (own flag on) and C (off), B is added and its children are looked at, while C and
// everything below it are skipped.
static void CollectChanges(GameObject& go, std::vector<GameObject*>& changed) {
    Transform* p = go.transform().parent();
    bool now = go.activeSelf() && (!p || p->gameObject().activeInHierarchy());
    if (now == go.activeInHierarchy()) return;  // its subtree keeps its state too
    go.RefreshActiveFlag(now);
    changed.push_back(&go);
    for (auto* c : go.transform().children()) CollectChanges(c->gameObject(), changed);
}

// An earlier handler may have destroyed this object or attached components to it, hence the check
// and the loop by index with the size read afresh.
void GameObject::PropagateActive() {
    if (destroyed_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            b->RefreshLive();
        } else {
            // Passes the flag as it is now, so after a nested change the remaining components hear
            // the newest state.
            c->OnHierarchyActiveChanged(activeInHierarchy_);
        }
    }
}

// Gives the number of roots when the object is not one.
int GameObject::RootIndex() const {
    auto& v = scene_->rootOrder_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

// The index counts the list without this object: with roots A, B, C, moving A to 2 gives B, C, A.
// Out-of-range values go to the nearest end. The object must be a root, as its parent is not
// checked.
void GameObject::SetRootIndex(int i) {
    auto& v = scene_->rootOrder_;
    std::erase(v, this);
    size_t at = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(v.size())));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Without an active scene the lookups find nothing, where Create throws.
GameObject* GameObject::Find(std::string_view path) {
    return Scene::Active() ? Scene::Active()->Find(path) : nullptr;
}
GameObject* GameObject::FindWithTag(const std::string& tag) {
    return Scene::Active() ? Scene::Active()->FindWithTag(tag) : nullptr;
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    return Scene::Active() ? Scene::Active()->FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

} // namespace engine
