#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/time/routine.h"

namespace engine {

class Collider;
struct ControllerColliderHit;

// A scripted component with the engine lifecycle:
// Awake (first time its object is active), OnEnable/OnDisable (following
// enabled && activeInHierarchy), Start (once, before its first Update),
// Update, LateUpdate, OnDestroy. Only subclasses that declare Update or
// LateUpdate are ticked.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool isActiveAndEnabled() const { return live_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // contacts, raised by the physics
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnControllerColliderHit(ControllerColliderHit& /*hit*/) {}

    // Routines run until their first wait now, then are resumed by the frame loop.
    // They end when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Timed calls by name; they survive deactivation, like the engine's own.
    void Invoke(std::string name, float seconds, std::function<void()> fn);
    void InvokeRepeating(std::string name, float seconds, float interval, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    // Brings OnEnable/OnDisable in line with enabled && activeInHierarchy.
    void RefreshLive();
    bool MayInvoke(const std::string& name) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool ticksUpdate_ = false;
    bool ticksLateUpdate_ = false;
    int32_t updateSlot_ = -1;
    int32_t lateSlot_ = -1;
};

} // namespace engine
