/*
 * Drives a component's lifecycle and forwards its routines and timed calls to the schedulers of
 * its scene. RefreshLive compares the wanted state with live_ and raises the handlers for the
 * difference. Routines need an active object, while timed calls only need a behaviour that is not
 * destroyed.
 */
#include "platform/core/behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before the component is attached to an object, only the flag is kept.
    if (!destroyed() && gameObject_) RefreshLive();
}

void Behaviour::RefreshLive() {
    if (destroyed()) return;
    GameObject& go = gameObject();
    Scene& scene = go.scene();
    bool active = go.activeInHierarchy() && !go.destroyed();
    // Awake does not depend on enabled_: a disabled behaviour on an active object gets Awake but
    // neither OnEnable nor a queued Start.
    if (active && !awoken_) {
        // Set before the call, so a nested RefreshLive cannot run Awake twice.
        awoken_ = true;
        Scene::Call(this, "Awake", [this] { Awake(); });
        if (destroyed()) return;
        // Awake may have deactivated the object, so the state is read again.
        active = go.activeInHierarchy() && !go.destroyed();
    }
    bool should = active && enabled_;
    if (should && !live_) {
        // Set before OnEnable, so a handler that disables its own behaviour reaches the OnDisable
        // branch.
        live_ = true;
        scene.Register(this);
        if (!started_) scene.QueueStart(this);
        Scene::Call(this, "OnEnable", [this] { OnEnable(); });
    } else if (!should && live_) {
        live_ = false;
        scene.Unregister(this);
        Scene::Call(this, "OnDisable", [this] { OnDisable(); });
    }
    // Disabling alone leaves routines running; only an inactive object stops them.
    if (!go.activeInHierarchy()) scene.routines().StopAll(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return StartRoutine(std::string_view(), std::move(routine)); }

// An inactive object gets a warning and an empty handle. enabled_ is not checked.
RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine routine) {
    if (destroyed() || !gameObject().activeInHierarchy()) {
        LogLine(LogLevel::Warning) << "routine " << name << " not started: '" << this->name() << "' is inactive";
        return {};
    }
    return gameObject().scene().routines().Start(this, name, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { gameObject().scene().routines().Stop(handle); }
void Behaviour::StopRoutine(std::string_view name) { gameObject().scene().routines().Stop(this, name); }
void Behaviour::StopAllRoutines() { gameObject().scene().routines().StopAll(this); }
bool Behaviour::IsRunning(RoutineHandle handle) const { return gameObject().scene().routines().IsRunning(handle); }

bool Behaviour::MayInvoke(const std::string& name) const {
    // a behaviour in its last handlers is about to be freed: its calls could never be cancelled
    if (!destroyed()) return true;
    LogLine(LogLevel::Warning) << "timed call " << name << " not made: '" << this->name() << "' is being destroyed";
    return false;
}

void Behaviour::Invoke(std::string name, float seconds, std::function<void()> fn) {
    if (!MayInvoke(name)) return;
    // The due time is absolute: 3 seconds asked for at time 12 gives 15. The interval of -1 stands
    // where InvokeRepeating passes a real one.
    gameObject().scene().invokes().Add(this, std::move(name), Time::time + seconds, -1.f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float seconds, float interval, std::function<void()> fn) {
    if (!MayInvoke(name)) return;
    gameObject().scene().invokes().Add(this, std::move(name), Time::time + seconds, interval, std::move(fn));
}

void Behaviour::CancelInvoke() { gameObject().scene().invokes().Cancel(this); }
void Behaviour::CancelInvoke(const std::string& name) { gameObject().scene().invokes().Cancel(this, name); }
bool Behaviour::IsInvoking(const std::string& name) const { return gameObject().scene().invokes().IsInvoking(this, name); }

} // namespace engine
