/*
 * Plays the states of a shared controller on a game object: each frame it advances layer times,
 * fires clip events, takes transitions and writes the sampled pose. Enabled animators sit in one
 * process-wide list that a single frame hook walks, calling Evaluate. The controller holds the
 * fixed description, while parameter values, layer positions, behaviours and clip targets are kept
 * per animator and rebuilt by EnsureRuntime when the controller or its version changes. Setters
 * and Play only record what is wanted; the next Evaluate acts on it. Enter is the one path into a
 * state, for Play, the default state and transitions alike.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animated_alpha.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace engine {

namespace {

// Slots of animators disabled while the list is being walked become null and stay until the walk
// ends. `depth` counts the walks in progress, so a nested one does not compact the list under the
// outer one.
struct Registry {
    std::vector<Animator*> list;
    size_t made = 0;  // animators ever made
    int hookId = 0;
    int depth = 0;
    Registry() { list.reserve(64); }
};
Registry& R() {
    static Registry r;
    return r;
}

void Compact(Registry& r) {
    if (r.depth == 0) std::erase(r.list, nullptr);
}

// Runs foreign code and turns any exception into a log line, so one failing callback does not stop
// the remaining callbacks, layers or animators.
template <class F> void Guarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogLine(LogLevel::Error) << what << " failed: " << e.what();
    } catch (...) {
        LogLine(LogLevel::Error) << what << " failed";
    }
}

} // namespace

// Called on every enable, so it must be cheap and repeatable. Asking the application about the id,
// not just checking that it is non-zero, registers the hook again when the application no longer
// has it.
void Animator::Install() {
    auto& r = R();
    auto& app = Application::Get();
    if (r.hookId != 0 && app.HasHook(r.hookId)) return;
    r.hookId = app.AddHook(FramePhase::Update, [] {
        auto& reg = R();
        ++reg.depth;
        // The count is taken before the walk: an animator enabled by a callback is appended behind
        // it and gets its first evaluation in the next walk. Indexing, unlike iterators, also
        // survives a push_back.
        size_t n = reg.list.size();
        for (size_t i = 0; i < n; ++i) {
            Animator* a = reg.list[i];
            if (!a) continue;
            Guarded("animator", [&] { a->Evaluate(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); });
        }
        // Reached even when an animator throws, because Guarded catches it. Otherwise depth would
        // stay above zero and null slots would never be removed.
        --reg.depth;
        Compact(reg);
    });
}

size_t Animator::activeCount() {
    size_t n = 0;
    for (auto* a : R().list) n += a != nullptr;
    return n;
}

Animator::Animator() {
    // each is listed once while enabled, plus the slots of those switched off during the
    // evaluation: with room for twice their number, enabling one never allocates
    auto& r = R();
    ++r.made;
    if (r.list.capacity() < 2 * r.made) r.list.reserve(std::max(2 * r.made, 2 * r.list.capacity()));
}

// Re-enabling restarts the animator by default, but the reset is left to the next Evaluate. A
// runtime just built by Prepare is already in its starting condition and needs no reset.
void Animator::OnEnable() {
    Install();
    auto& r = R();
    r.list.push_back(this);
    if (built_ && !keepAnimatorStateOnDisable && !fresh_) resetOnNextEvaluate_ = true;
}

// Does the building ahead of the first use. `built` is read before EnsureRuntime because that call
// clears fresh_ and updates the fields compared here; only a runtime really built now is marked
// fresh.
void Animator::Prepare() {
    const bool built = controller && built_ == controller.get() && builtVersion_ == controller->version();
    try {
        if (EnsureRuntime() && !built) fresh_ = true;
    } catch (const std::exception&) {
        // a faulty controller is told where it is first used, as it would be unprepared
    }
}

// Nulls the slot instead of erasing it, since a callback may disable animators during the walk and
// erasing would shift the indices. Repeating the call changes nothing, so OnDestroy and the
// destructor can both use it.
void Animator::OnDisable() {
    auto& r = R();
    for (auto& a : r.list)
        if (a == this) a = nullptr;
    Compact(r);
}

void Animator::OnDestroy() { OnDisable(); }

Animator::~Animator() { OnDisable(); }

bool Animator::EnsureRuntime() {
    fresh_ = false;
    if (!controller) return false;
    // No rebuild while Evaluate runs: it holds references into layers_ and the built controller. A
    // controller swapped in by a callback is therefore taken up by the first call after the
    // evaluation.
    if (evaluating_) return built_ != nullptr;
    if (controller.get() != built_ || controller->version() != builtVersion_) BuildRuntime();
    return true;
}

void Animator::BuildRuntime() {
    // Comes before any member is changed, so if it throws, the previous runtime is left whole.
    controller->Validate();
    // Shares ownership of the controller, so built_ and the references into its states stay valid
    // when `controller` is assigned another one.
    keep_ = controller;
    built_ = controller.get();
    builtVersion_ = controller->version();
    const auto& params = controller->parameters();
    values_.assign(params.size(), Value{});
    for (size_t i = 0; i < params.size(); ++i) values_[i] = Value{params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool};
    const auto& cl = controller->layers();
    layers_.assign(cl.size(), Layer{});
    layerOffset_.assign(cl.size(), 0);
    bindings_.assign(cl.size(), {});
    stateBehaviours_.clear();
    ownedBehaviours_.clear();
    int offset = 0;
    for (size_t li = 0; li < cl.size(); ++li) {
        // stateBehaviours_ is one flat list over all layers, and the offset is where this layer's
        // states begin. With layers of 3 and 2 states the offsets are 0 and 3, and state 1 of the
        // second layer has entry 4.
        layerOffset_[li] = offset;
        for (const auto& s : cl[li].states) {
            std::vector<StateMachineBehaviour*> mine;
            for (const auto& make : s.behaviourFactories) {
                ownedBehaviours_.push_back(make());
                mine.push_back(ownedBehaviours_.back().get());
            }
            // Added even when empty, so that entries and states keep the same numbering.
            stateBehaviours_.push_back(std::move(mine));
            ++offset;
        }
        // room for the targets of the longest clip of the layer: entering a state binds without allocating
        size_t most = 0;
        for (const auto& s : cl[li].states)
            if (s.clip) most = std::max(most, s.clip->tracks().size());
        bindings_[li].reserve(most);
    }
    hasBehaviours_ = !ownedBehaviours_.empty();
    resetOnNextEvaluate_ = false;
}

// Returns parameters to their defaults and layers to "no state yet", so the next Evaluate enters
// the default state. No exit callbacks run for the states dropped here.
void Animator::Rebind() {
    if (!EnsureRuntime()) return;
    const auto& params = controller->parameters();
    for (size_t i = 0; i < params.size(); ++i) values_[i] = Value{params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool};
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& l = layers_[li];
        int pending = l.pendingPlay;
        float pendingAt = l.pendingNormalized;
        l = Layer{};
        l.pendingPlay = pending;  // a Play asked for before the object was shown still plays
        l.pendingNormalized = pendingAt;
    }
}

// Looks up the parameter in the controller and logs the reason when there is none; callers must
// treat -1 as "do nothing".
int Animator::Param(std::string_view name, const char* what) const {
    if (!controller) {
        LogLine(LogLevel::Warning) << "Animator on " << gameObject().name() << ": " << what << "(" << name
                                   << ") without a controller";
        return -1;
    }
    int i = controller->FindParameter(name);
    if (i < 0) LogLine(LogLevel::Warning) << "Animator on " << gameObject().name() << ": no parameter " << name;
    return i;
}

// The shared start of the setters. It returns from the setter itself on a missing controller, an
// unknown name or a wrong type, and leaves `i` and `type` declared, which is why the TYPE_OK
// argument can mention `type`.
#define TAVRIN_PARAM(TYPE_OK, WHAT)                                                                           \
    if (!EnsureRuntime() && !controller) {                                                                    \
        Param(name, WHAT);                                                                                    \
        return;                                                                                               \
    }                                                                                                         \
    int i = Param(name, WHAT);                                                                                \
    if (i < 0) return;                                                                                        \
    auto type = controller->parameters()[i].type;                                                             \
    if (!(TYPE_OK)) {                                                                                         \
        LogLine(LogLevel::Warning) << "Animator on " << gameObject().name() << ": " << WHAT << " on parameter " \
                                   << name << " of another type";                                             \
        return;                                                                                               \
    }

using PT = AnimatorControllerParameterType;

void Animator::SetBool(std::string_view name, bool v) {
    TAVRIN_PARAM(type == PT::Bool, "SetBool")
    values_[i].b = v;
}
void Animator::SetFloat(std::string_view name, float v) {
    TAVRIN_PARAM(type == PT::Float, "SetFloat")
    values_[i].f = v;
}
void Animator::SetInteger(std::string_view name, int v) {
    TAVRIN_PARAM(type == PT::Int, "SetInteger")
    values_[i].i = v;
}
// A trigger is stored in the same flag as a bool. It stays set until ResetTrigger, a reset of the
// parameters, or a transition that lists it among its conditions.
void Animator::SetTrigger(std::string_view name) {
    TAVRIN_PARAM(type == PT::Trigger, "SetTrigger")
    values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    TAVRIN_PARAM(type == PT::Trigger, "ResetTrigger")
    values_[i].b = false;
}
#undef TAVRIN_PARAM

bool Animator::GetBool(std::string_view name) {
    if (!EnsureRuntime()) return false;
    int i = Param(name, "GetBool");
    return i >= 0 && values_[i].b;
}
float Animator::GetFloat(std::string_view name) {
    if (!EnsureRuntime()) return 0;
    int i = Param(name, "GetFloat");
    return i >= 0 ? values_[i].f : 0.f;
}
int Animator::GetInteger(std::string_view name) {
    if (!EnsureRuntime()) return 0;
    int i = Param(name, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::HasParameter(std::string_view name) const { return controller && controller->FindParameter(name) >= 0; }

bool Animator::HasState(std::string_view key, int layer) const { return controller && controller->FindState(key, layer); }

// A negative layer means the first layer that has the state. The request waits in the layer until
// the next Evaluate, so a second Play on that layer before then replaces the first.
void Animator::Play(std::string_view key, int layer, float normalizedTime) {
    if (!EnsureRuntime()) {
        LogLine(LogLevel::Warning) << "Animator on " << gameObject().name() << ": Play(" << key << ") without a controller";
        return;
    }
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        int si = controller->FindStateIndex(key, li);
        if (si < 0) continue;
        layers_[li].pendingPlay = si;
        layers_[li].pendingNormalized = normalizedTime;
        return;
    }
    LogLine(LogLevel::Warning) << "Animator on " << gameObject().name() << ": no state " << key;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

AnimatorStateInfo Animator::Info(int li, int si, float time) const {
    AnimatorStateInfo info;
    if (!built_ || li < 0 || li >= static_cast<int>(layers_.size()) || si < 0) return info;
    const AnimatorState& s = built_->layers()[li].states[si];
    info.state = &s;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped for loops: 5 seconds into a 2-second state gives 2.5, the middle of the third
    // pass. A state without length counts as finished.
    info.normalizedTime = s.length > 0 ? time / s.length : 1.f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int li) const {
    const_cast<Animator*>(this)->EnsureRuntime();  // lazily built from the controller; logically const
    if (li < 0 || li >= static_cast<int>(layers_.size())) return {};
    // before its first evaluation a layer reports the default state it is about to enter
    if (layers_[li].state < 0 && built_) return Info(li, built_->layers()[li].defaultState, 0);
    return Info(li, layers_[li].state, layers_[li].time);
}

bool Animator::IsInTransition(int li) const {
    return li >= 0 && li < static_cast<int>(layers_.size()) && layers_[li].previous >= 0;
}

AnimatorStateInfo Animator::GetPreviousAnimatorStateInfo(int li) const {
    if (!IsInTransition(li)) return {};
    return Info(li, layers_[li].previous, layers_[li].previousTime);
}

// The share of the current state in the cross-fade: 0.1 s into a 0.4 s fade gives 0.25. ApplyClip
// does not use it; it samples the current state's clip alone.
float Animator::GetTransitionWeight(int li) const {
    if (!IsInTransition(li)) return 1.f;
    const Layer& l = layers_[li];
    return l.fadeDuration > 0 ? std::min(1.f, l.fadeElapsed / l.fadeDuration) : 1.f;
}

// All conditions must hold, so an empty list passes. Integers are compared as floats, which is
// exact up to 16777216 in magnitude.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(values_.size())) return false;  // never resolved
        const Value& v = values_[c.parameterIndex];
        auto type = built_->parameters()[c.parameterIndex].type;
        float num = type == PT::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v.b; break;
        case AnimatorConditionMode::IfNot: ok = !v.b; break;
        case AnimatorConditionMode::Greater: ok = num > c.threshold; break;
        case AnimatorConditionMode::Less: ok = num < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = num == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = num != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float prevTime, float time) const {
    if (!t.hasExitTime) return true;
    if (s.length <= 0) return true;
    float n0 = prevTime / s.length, n1 = time / s.length;
    if (s.loop && t.exitTime < 1) {
        // a looping state offers the exit once per loop, when it passes the exit point
        float k = std::floor(n1 - t.exitTime);
        return k >= 0 && k + t.exitTime > n0;
    }
    // Stays true once passed, so a condition met later can still use the exit. Looping states with
    // an exit time of 1 or more come here too: 1.5 means after one and a half passes.
    return n1 >= t.exitTime;
}

// The first match in list order wins, and any-state transitions go before the state's own. Their
// exit times are measured against the current state.
const AnimatorStateTransition* Animator::PickTransition(int li, float prevTime) const {
    const Layer& l = layers_[li];
    const auto& cl = built_->layers()[li];
    const AnimatorState& s = cl.states[l.state];
    for (const auto& t : cl.anyStateTransitions) {
        if (t.destinationIndex == l.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitTimeReached(t, s, prevTime, l.time)) return &t;
    }
    for (const auto& t : s.transitions)
        if (ConditionsHold(t) && ExitTimeReached(t, s, prevTime, l.time)) return &t;
    return nullptr;
}

// The state's behaviours are told first, then the animator's own callback.
void Animator::Notify(bool enter, int li, int si, float time) {
    AnimatorStateInfo info = Info(li, si, time);
    for (StateMachineBehaviour* b : stateBehaviours_[GlobalIndex(li, si)])
        Guarded(enter ? "OnStateEnter" : "OnStateExit", [&] {
            if (enter) b->OnStateEnter(*this, info, li);
            else b->OnStateExit(*this, info, li);
        });
    auto& fn = enter ? onStateEnter : onStateExit;
    if (fn) Guarded(enter ? "onStateEnter" : "onStateExit", [&] { fn(*this, info, li); });
}

void Animator::Enter(int li, int si, float normalizedTime, const AnimatorStateTransition* via) {
    Layer& l = layers_[li];
    // Uses up only the triggers this transition asked for; other set triggers wait for theirs.
    // Doing it before the callbacks means a trigger set again by one of them is kept.
    if (via)
        for (const auto& c : via->conditions)
            if (built_->parameters()[c.parameterIndex].type == PT::Trigger) values_[c.parameterIndex].b = false;
    int from = l.state;
    float fromTime = l.time;
    // Told while the layer still holds the old state, so queries made in the callback agree with
    // it. The enter callback comes after all fields describe the new one.
    if (from >= 0) Notify(false, li, from, fromTime);
    const AnimatorState& s = built_->layers()[li].states[si];
    l.state = si;
    l.time = normalizedTime * s.length;
    // Holds back OnStateUpdate in the first evaluation after the entry; it starts with the second.
    l.stateUpdated = false;
    l.fadeDuration = via ? via->duration : 0.f;
    l.fadeElapsed = 0;
    // Without a duration this is a hard cut, as for Play. Entering during a fade makes the state
    // just left the new previous one and forgets the older.
    l.previous = (from >= 0 && l.fadeDuration > 0) ? from : -1;
    l.previousTime = fromTime;
    BindClip(li);
    Notify(true, li, si, l.time);
    // events at the entry time fire now; those before an entry offset are skipped
    FireEvents(li, std::nextafter(l.time, -1e30f), l.time);
}

// Fires events in the window from < t <= to, so steps that join end to end fire an event once.
// Running backwards fires none. The state time is not clamped, so a non-looping clip crosses its
// end once.
void Animator::FireEvents(int li, float from, float to) {
    const Layer& l = layers_[li];
    if (l.state < 0) return;
    const AnimatorState& s = built_->layers()[li].states[l.state];
    if (!s.clip || s.clip->events().empty() || to <= from) return;
    const AnimationClip& clip = *s.clip;
    float len = clip.length;
    for (const auto& e : clip.events()) {
        float te = e.atEnd ? len : e.time;
        if (!s.loop || len <= 0) {
            if (from < te && te <= to) Guarded("animation event", [&] { e.fn(*this); });
            continue;
        }
        // Tries the event in each pass the step touches: with length 2 and an event at 0.5, a step
        // from 1.9 to 2.6 tries 0.5 and 2.5 and fires the latter. Clamping `from` matters on entry
        // at 0, where pass -1 would put an end event at time 0 and fire it at once.
        float k0 = std::floor(std::max(from, 0.f) / len);
        float k1 = std::floor(to / len);
        for (float k = k0; k <= k1; k += 1) {
            float at = te + k * len;
            if (from < at && at <= to) Guarded("animation event", [&] { e.fn(*this); });
        }
    }
}

// Child paths are resolved once per entry rather than every frame. A path that finds nothing still
// takes its place, because ApplyClip pairs tracks and targets by index.
void Animator::BindClip(int li) {
    auto& b = bindings_[li];
    b.clear();
    const Layer& l = layers_[li];
    const AnimatorState& s = built_->layers()[li].states[l.state];
    if (!s.clip) return;
    for (const auto& t : s.clip->tracks())
        b.push_back(t.path.empty() ? &transform() : transform().Find(t.path));
}

void Animator::ApplyClip(int li) {
    const Layer& l = layers_[li];
    if (l.state < 0) return;
    const AnimatorState& s = built_->layers()[li].states[l.state];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    float ct = 0;
    if (clip.length > 0) {
        if (s.loop) {
            ct = std::fmod(l.time, clip.length);
            // Time runs negative at negative speed, and fmod keeps the sign: -0.5 in a 2-second
            // clip becomes 1.5.
            if (ct < 0) ct += clip.length;
        } else {
            ct = std::clamp(l.time, 0.f, clip.length);
        }
    }
    const auto& tracks = clip.tracks();
    const auto& b = bindings_[li];
    for (size_t i = 0; i < tracks.size() && i < b.size(); ++i) {
        const auto& t = tracks[i];
        Vec3 v = AnimationClip::Sample(t, ct);
        if (t.property == AnimationClip::Property::Custom) {
            t.setter(*this, v.x);
            continue;
        }
        Transform* target = b[i];
        if (!target) continue;
        switch (t.property) {
        case AnimationClip::Property::Position: target->set_localPosition(v); break;
        case AnimationClip::Property::Scale: target->set_localScale(v); break;
        case AnimationClip::Property::Rotation: target->set_localEulerAngles(v); break;
        case AnimationClip::Property::Alpha:
            for (const auto& c : target->gameObject().components())
                if (auto* a = dynamic_cast<AnimatedAlpha*>(c.get()); a && !c->destroyed()) a->SetAnimatedAlpha(v.x);
            break;
        default: break;
        }
    }
}

void Animator::Evaluate(float dt) {
    if (!EnsureRuntime()) return;
    if (resetOnNextEvaluate_) {
        resetOnNextEvaluate_ = false;
        Rebind();
    }
    // A stopped animator does nothing further: a pending Play waits and no pose is written, so
    // values set on the object by others stay.
    if (speed == 0) return;
    evaluating_ = true;
    // Clears the flag on every way out, including an exception from a custom track's setter. If it
    // stayed set, EnsureRuntime would never rebuild again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{evaluating_};
    float step = dt * speed;
    const auto& cl = built_->layers();
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        Layer& l = layers_[li];
        if (l.pendingPlay >= 0) {
            int si = l.pendingPlay;
            l.pendingPlay = -1;
            Enter(li, si, l.pendingNormalized, nullptr);
            // The new state is shown at its entry time and begins to advance in the next
            // evaluation.
            continue;
        }
        if (l.state < 0) {
            if (cl[li].defaultState >= 0) Enter(li, cl[li].defaultState, 0, nullptr);
            continue;
        }
        const AnimatorState& s = cl[li].states[l.state];
        float prev = l.time;
        l.time += step * s.speed;
        if (l.previous >= 0) {
            l.previousTime += step * cl[li].states[l.previous].speed;
            // Fades follow the animator's speed but not the state's, and abs lets them finish when
            // time runs backwards.
            l.fadeElapsed += std::abs(step);
            if (l.fadeElapsed >= l.fadeDuration) l.previous = -1;
        }
        int entered = l.state;
        FireEvents(li, prev, l.time);
        // An event callback may have reset the layer, for instance through Rebind. The code below
        // indexes by l.state, which could then be negative.
        if (l.state != entered) continue;
        if (l.stateUpdated && hasBehaviours_ && !stateBehaviours_[GlobalIndex(li, l.state)].empty()) {
            AnimatorStateInfo info = Info(li, l.state, l.time);
            for (StateMachineBehaviour* b : stateBehaviours_[GlobalIndex(li, l.state)])
                Guarded("OnStateUpdate", [&] { b->OnStateUpdate(*this, info, li); });
        }
        l.stateUpdated = true;
        // At most one transition per layer in an evaluation, so a chain of states with open
        // conditions moves on one state each frame.
        if (const AnimatorStateTransition* t = PickTransition(li, prev)) Enter(li, t->destinationIndex, t->offset, t);
    }
    // A separate pass after all layers have moved, so states entered above are posed in the same
    // frame. Where two layers drive the same property, the later one wins.
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) ApplyClip(li);
    // Runs last, so it can adjust what the clips have just written.
    if (onPose) Guarded("animator pose", [&] { onPose(*this); });
}

} // namespace engine
