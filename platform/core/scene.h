#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/routine_scheduler.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

// A set of objects with their ticked behaviours, routines and timed calls.
// The application keeps one scene active; objects are created in it.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    static Scene* Active() { return active_; }
    static void SetActive(Scene* s) { active_ = s; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: the object goes at the end of the frame (OnDisable, OnDestroy, then freed).
    void Destroy(GameObject& go, float delaySeconds = 0);
    void Destroy(Component& c);
    // Immediately; not from inside the object's own handlers.
    void DestroyImmediate(GameObject& go);

    std::vector<GameObject*> roots() const;
    size_t objectCount() const { return objects_.size(); }
    // Component::Prepare on every component of the scene, shown or not: what a first
    // activation would make is made with the scene (the application calls it after a build).
    void PrepareAll();
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // frame phases, in the order the application calls them
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunRoutines() { routines_.ResumeFrameWaits(); }
    void RunInvokes() { invokes_.Run(); }
    void RunEndOfFrame() { routines_.ResumeEndOfFrame(); }
    void FlushDestroys();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    size_t tickedCount() const { return updates_.size(); }

    // Runs a handler of one behaviour; an exception is logged and ends that handler only.
    static void Guard(Behaviour* b, const char* what, const std::function<void()>& fn);
    template <class F> static void Call(Behaviour* b, const char* what, F&& fn) {
        try {
            fn();
        } catch (...) {
            ReportHandlerError(b, what);
        }
    }
    static void ReportHandlerError(Behaviour* b, const char* what);

    // Told just before an object's memory goes (after its OnDestroy), and once with nullptr
    // when a whole scene has gone. Modules that keep raw pointers into a scene (tweens,
    // pools) drop them here.
    using FreeListener = std::function<void(Scene&, GameObject*)>;
    static int AddFreeListener(FreeListener fn);
    static void RemoveFreeListener(int id);

private:
    friend class GameObject;
    friend class Behaviour;
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void MakeRoomFor(const Behaviour& b);
    void QueueStart(Behaviour* b);
    // The last handlers of a component being destroyed (OnDisable, OnDestroy), its routines and
    // timed calls ended; false when it was already gone.
    bool TearDown(Component* c);
    void Free(GameObject* go);
    void CompactTicks();
    void NotifyFreed(GameObject* go);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every object, any depth
    std::vector<GameObject*> rootOrder_;
    std::vector<Behaviour*> updates_;
    std::vector<Behaviour*> lateUpdates_;
    std::vector<Behaviour*> starts_;
    bool ticksDirty_ = false;
    size_t behaviours_ = 0, tickers_ = 0, lateTickers_ = 0;  // ever attached to this scene
    struct PendingDestroy { GameObject* go; Component* comp; double at; };
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> flushing_;  // the due part of destroys_, while it is carried out
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    bool tearingDown_ = false;
    static inline Scene* active_ = nullptr;
};

// Shorthands for the active scene.
void Destroy(GameObject& go, float delaySeconds = 0);
void Destroy(Component& c);

} // namespace engine

#include "platform/core/game_object.h"

namespace engine {

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

} // namespace engine
