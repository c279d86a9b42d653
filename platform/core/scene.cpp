/*
 * Owns a scene's objects and takes their behaviours through the phases of a frame. Destroy only
 * queues an entry; FlushDestroys later carries out those that are due, while DestroyImmediate
 * marks a whole subtree, runs its last handlers, tells the free listeners and then releases the
 * memory. Handlers can change the lists a phase is walking, so those loops go by index, and a
 * behaviour switched off leaves a null slot that CompactTicks closes after the phase.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    tearingDown_ = true;
    // roots first; each takes its subtree
    while (!rootOrder_.empty()) DestroyImmediate(*rootOrder_.back());
    while (!objects_.empty()) DestroyImmediate(*objects_.back());
    // No object is left by now; nullptr tells the listeners that the scene itself is going.
    NotifyFreed(nullptr);
    if (active_ == this) active_ = nullptr;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    // The object's place in objects_, which lets Free find it without a search; Free keeps it
    // right when objects move.
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    if (parent) {
        raw->transform_.parent_ = parent;
        ++Transform::hierarchyChanges;
        parent->children_.push_back(&raw->transform_);
        parent->NoteSubtreeChange();
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        rootOrder_.push_back(raw);
    }
    return *raw;
}

// The same object may be queued more than once: the first due entry destroys it, and NotifyFreed
// blanks the others.
void Scene::Destroy(GameObject& go, float delay) {
    if (go.destroyed_) return;
    destroys_.push_back({&go, nullptr, Time::time + delay});
}

void Scene::Destroy(Component& c) {
    if (c.destroyed()) return;
    destroys_.push_back({&c.gameObject(), &c, Time::time});
}

void Scene::FlushDestroys() {
    if (destroys_.empty()) return;
    // The small margin keeps rounding from holding an entry back for another frame.
    const double now = Time::time + 1e-6;
    bool anyDue = false;
    for (auto& d : destroys_)
        if (d.at <= now) { anyDue = true; break; }
    if (!anyDue) return;  // only delayed ones wait: nothing to move, nothing to allocate
    // The due entries move to a list of their own, so a handler can call Destroy during the loop.
    // What it queues lands in destroys_ and waits for a later flush, even with no delay.
    flushing_.clear();
    for (auto& d : destroys_)
        if (d.at <= now) flushing_.push_back(d);
    std::erase_if(destroys_, [now](const PendingDestroy& d) { return d.at <= now; });
    for (size_t i = 0; i < flushing_.size(); ++i) {
        PendingDestroy d = flushing_[i];
        // entries of objects freed meanwhile were cleared by NotifyFreed, so a new object
        // that happens to reuse the address is never taken for the old one
        if (!d.go || d.go->destroyed_) continue;
        if (!d.comp) { DestroyImmediate(*d.go); continue; }
        auto& comps = d.go->components_;
        // An earlier entry may have freed the component, so its address is only compared until it
        // is found among the object's components.
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == d.comp; });
        if (it == comps.end()) continue;
        Component* c = it->get();
        if (!TearDown(c)) continue;
        // Other entries for this component are blanked before its memory goes, or a later
        // component at the same address could be destroyed in its place.
        for (auto& f : flushing_)
            if (f.comp == c) f.go = nullptr;
        for (auto& f : destroys_)
            if (f.comp == c) f.go = nullptr;
        // Searched afresh: the handlers run by TearDown may have added components, which can
        // invalidate the first iterator.
        auto again = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (again != comps.end()) comps.erase(again);
    }
    flushing_.clear();
    std::erase_if(destroys_, [](const PendingDestroy& d) { return d.go == nullptr; });
}

namespace {
struct FreeListenerEntry { int id; Scene::FreeListener fn; };
std::vector<FreeListenerEntry>& FreeListeners() {
    // never destroyed: static registries (pools, tweens) unsubscribe while the process exits
    static auto* v = new std::vector<FreeListenerEntry>();
    return *v;
}
int g_nextFreeListener = 1;
} // namespace

// The listeners are shared by all scenes, which is why each call also passes the scene concerned.
int Scene::AddFreeListener(FreeListener fn) {
    int id = g_nextFreeListener++;
    FreeListeners().push_back({id, std::move(fn)});
    return id;
}

void Scene::RemoveFreeListener(int id) {
    std::erase_if(FreeListeners(), [id](const FreeListenerEntry& e) { return e.id == id; });
}

void Scene::NotifyFreed(GameObject* go) {
    if (go) {
        for (auto& d : destroys_)
            if (d.go == go) d.go = nullptr;
        for (auto& d : flushing_)
            if (d.go == go) d.go = nullptr;
    }
    auto& list = FreeListeners();
    for (size_t i = 0; i < list.size(); ++i) {
        // A std::exception from one listener is logged, and the listeners after it are still told.
        try {
            list[i].fn(*this, go);
        } catch (const std::exception& e) {
            LogLine(LogLevel::Error) << "free listener failed: " << e.what();
        }
    }
}

bool Scene::TearDown(Component* c) {
    if (c->destroyed_) return false;
    // Set before any handler runs, so a handler that leads back here for the same component gets
    // false and nothing runs twice.
    c->destroyed_ = true;
    ++Component::changes;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->live_) {
            b->live_ = false;
            Unregister(b);
            Call(b, "OnDisable", [b] { b->OnDisable(); });
        }
        // After OnDisable, so that routines and timed calls started by that handler end as well.
        routines_.StopAll(b);
        invokes_.Cancel(b);
        if (b->awoken_) Call(b, "OnDestroy", [b] { b->OnDestroy(); });
        // Blanked rather than erased, because RunStarts may be walking this list by index.
        std::replace(starts_.begin(), starts_.end(), b, static_cast<Behaviour*>(nullptr));
    }
    c->OnComponentRemoved();
    return true;
}

// Parents come before their children: for A with children B and C, and D under B, the order is A,
// B, D, C. The last handlers run in this order too.
static void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (auto* c : go.transform().children()) CollectSubtree(c->gameObject(), out);
}

void Scene::DestroyImmediate(GameObject& go) {
    if (go.destroyed_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // The whole subtree is marked before the first handler runs, so a handler that destroys any
    // object in it returns at once.
    for (auto* o : subtree) o->destroyed_ = true;
    for (auto* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) TearDown(o->components_[i].get());
    }
    // unlink from the parent, then free every object of the subtree
    if (Transform* p = go.transform_.parent_) {
        // Only the top of the subtree is unlinked; the links inside it go with the objects.
        ++Transform::hierarchyChanges;
        std::erase(p->children_, &go.transform_);
        p->NoteSubtreeChange();
        go.transform_.parent_ = nullptr;
    } else {
        std::erase(rootOrder_, &go);
    }
    // Listeners hear of every object in the subtree before the first is freed, so parents and
    // children can still be reached while they run.
    for (auto* o : subtree) NotifyFreed(o);
    for (auto* o : subtree) Free(o);
}

void Scene::Free(GameObject* go) {
    size_t i = go->sceneIndex_;
    if (i >= objects_.size() || objects_[i].get() != go) return;
    // The last object fills the gap, which saves shifting the rest. Of five objects, freeing index
    // 1 moves the one at index 4 there and updates its sceneIndex_. The order of objects_ is
    // therefore not the order of creation.
    if (i != objects_.size() - 1) {
        std::swap(objects_[i], objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
}

std::vector<GameObject*> Scene::roots() const { return rootOrder_; }

// "HUD/Score" looks for an active root "HUD" and asks its transform for "Score"; if that fails,
// the next root named "HUD" is tried. A leading slash is simply dropped, so "/Score" also falls
// back to objects at any depth.
GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : rootOrder_) {
        if (r->name() != first || !r->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1)))
            if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    if (slash == std::string_view::npos) {
        // a bare name matches any active object
        for (auto& o : objects_)
            if (!o->destroyed_ && o->activeInHierarchy() && o->name() == path) return o.get();
    }
    return nullptr;
}

// With several matches the first in objects_ wins, and freeing other objects can change which one
// that is.
GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

namespace {
// At least doubles, so attaching behaviours one by one does not reallocate each time: a capacity
// of 8 asked for 9 becomes 16.
void Room(std::vector<Behaviour*>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
}
} // namespace

void Scene::MakeRoomFor(const Behaviour& b) {
    // The tick lists hold each live behaviour once, plus the slots of those switched off
    // until the end of the phase: twice their number never grows in a frame that attaches
    // nothing. Starts are queued at most once each.
    Room(starts_, ++behaviours_);
    // The counters only rise: the third behaviour with an Update asks for 6 slots, even when the
    // first two are gone.
    if (b.ticksUpdate_) Room(updates_, 2 * ++tickers_);
    if (b.ticksLateUpdate_) Room(lateUpdates_, 2 * ++lateTickers_);
}

void Scene::PrepareAll() {
    // Sizes are read again on each pass, so objects and components that a Prepare adds are
    // prepared too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (go.destroyed_) continue;
        for (size_t k = 0; k < go.components().size(); ++k)
            if (Component* c = go.components()[k].get(); !c->destroyed()) c->Prepare();
    }
}

void Scene::Register(Behaviour* b) {
    // A negative slot means not listed, so registering twice adds one entry.
    if (b->ticksUpdate_ && b->updateSlot_ < 0) {
        b->updateSlot_ = static_cast<int32_t>(updates_.size());
        updates_.push_back(b);
    }
    if (b->ticksLateUpdate_ && b->lateSlot_ < 0) {
        b->lateSlot_ = static_cast<int32_t>(lateUpdates_.size());
        lateUpdates_.push_back(b);
    }
}

void Scene::Unregister(Behaviour* b) {
    if (b->updateSlot_ >= 0) {
        // Erasing here would shift the slots of the others and make a running phase skip one.
        // Registered again before compaction, the behaviour gets a new slot at the end.
        updates_[static_cast<size_t>(b->updateSlot_)] = nullptr;
        b->updateSlot_ = -1;
        ticksDirty_ = true;
    }
    if (b->lateSlot_ >= 0) {
        lateUpdates_[static_cast<size_t>(b->lateSlot_)] = nullptr;
        b->lateSlot_ = -1;
        ticksDirty_ = true;
    }
}

void Scene::QueueStart(Behaviour* b) {
    if (b->startQueued_) return;
    b->startQueued_ = true;
    starts_.push_back(b);
}

void Scene::RunStarts() {
    // The size is read each time, so a behaviour queued by another's Start is started in this same
    // pass.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Behaviour* b = starts_[i];
        if (!b) continue;
        // Cleared even when the behaviour is switched off by now, so that it can be queued again
        // later.
        b->startQueued_ = false;
        if (b->live_ && !b->started_) {
            // Set before the call, so a Start that throws is not tried again.
            b->started_ = true;
            Call(b, "Start", [b] { b->Start(); });
        }
    }
    starts_.clear();
}

void Scene::RunUpdates() {
    // The count is fixed up front: behaviours registered during this phase get their first Update
    // in the next one.
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updates_[i];
        // The slot is null if an earlier handler switched the behaviour off; one whose Start has
        // not run yet is passed over.
        if (b && b->started_) Call(b, "Update", [b] { b->Update(); });
    }
    CompactTicks();
}

void Scene::RunLateUpdates() {
    size_t n = lateUpdates_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdates_[i];
        if (b && b->started_) Call(b, "LateUpdate", [b] { b->LateUpdate(); });
    }
    CompactTicks();
}

void Scene::CompactTicks() {
    if (!ticksDirty_) return;
    ticksDirty_ = false;
    // [A, null, C] becomes [A, C] and C's slot goes from 2 to 1. The slots must be rewritten,
    // since Unregister writes through them.
    std::erase(updates_, nullptr);
    std::erase(lateUpdates_, nullptr);
    for (size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateSlot_ = static_cast<int32_t>(i);
    for (size_t i = 0; i < lateUpdates_.size(); ++i) lateUpdates_[i]->lateSlot_ = static_cast<int32_t>(i);
}

void Scene::BroadcastPause(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i)
        for (auto* b : objects_[i]->GetComponents<Behaviour>())
            if (b->live_) Call(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Scene::BroadcastQuit() {
    for (size_t i = 0; i < objects_.size(); ++i)
        for (auto* b : objects_[i]->GetComponents<Behaviour>())
            if (b->live_) Call(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

void Scene::Guard(Behaviour* b, const char* what, const std::function<void()>& fn) { Call(b, what, fn); }

// Call only from inside a catch block: the bare throw below raises the current exception again to
// learn its type, and with none in flight it would end the process.
void Scene::ReportHandlerError(Behaviour* b, const char* what) {
    std::string who = b && b->gameObject_ ? b->name() : std::string("?");
    try {
        throw;
    } catch (const std::exception& e) {
        LogLine(LogLevel::Error) << what << " of '" << who << "' failed: " << e.what();
    } catch (...) {
        LogLine(LogLevel::Error) << what << " of '" << who << "' failed";
    }
}

// Queued in the scene that owns the object, whether or not that is the active one.
void Destroy(GameObject& go, float delay) { go.scene().Destroy(go, delay); }
void Destroy(Component& c) { c.gameObject().scene().Destroy(c); }

} // namespace engine
