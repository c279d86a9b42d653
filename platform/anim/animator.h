#pragma once
// Plays an AnimatorController on its object. Animators are evaluated once per frame in
// FramePhase::Update, after behaviours' Update: a layer enters its default state on its
// first evaluation (and again each time the object is re-enabled, unless
// keepAnimatorStateOnDisable), advances time, then takes at most one transition
// (any-state transitions first, then the state's own, in the order added). A transition
// leaves the old state (OnStateExit) and enters the new one (OnStateEnter) in the same
// evaluation; triggers it tested are reset. `duration` only cross-fades the pose.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_state_info.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/behaviour.h"

namespace engine {

class Transform;

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    // 0 pauses: no time, no transitions, no events, no callbacks until it is non-zero again.
    float speed = 1;
    // Interface animators keep playing while Time::timeScale is 0.
    bool unscaledTime = false;
    bool keepAnimatorStateOnDisable = false;

private:
    // what every frame's evaluation reads, kept beside the fields above: a frame touches
    // each animator's object in as few cache lines as it can
    struct Layer {
        int state = -1;  // index in the controller layer
        float time = 0;  // seconds in the state
        int previous = -1;
        float previousTime = 0;
        float fadeDuration = 0;
        float fadeElapsed = 0;
        int pendingPlay = -1;
        float pendingNormalized = 0;
        bool stateUpdated = false;  // OnStateUpdate runs from the evaluation after the entry
    };
    AnimatorController* built_ = nullptr;
    int builtVersion_ = -1;
    bool resetOnNextEvaluate_ = false;
    bool fresh_ = false;  // built by Prepare and not used since: enabling it has nothing to reset
    bool evaluating_ = false;  // no rebuild while an evaluation holds references into the runtime
    // most animators have no state behaviours: their frame skips those tables
    bool hasBehaviours_ = false;

public:
    // Called after every evaluation, so a procedural model can pose itself from the state.
    std::function<void(Animator&)> onPose;

private:
    // the first layer inside the object (most animators have one), any others beside it
    class Layers {
    public:
        size_t size() const { return n_; }
        Layer& operator[](size_t i) { return i == 0 ? first_ : more_[i - 1]; }
        const Layer& operator[](size_t i) const { return i == 0 ? first_ : more_[i - 1]; }
        void assign(size_t n, const Layer& v) {
            n_ = static_cast<uint32_t>(n);
            first_ = v;
            more_.assign(n > 1 ? n - 1 : 0, v);
        }

    private:
        Layer first_;
        uint32_t n_ = 0;
        std::vector<Layer> more_;
    };
    Layers layers_;

public:
    // Every state entry and exit of this animator (after the state behaviours are told).
    std::function<void(Animator&, const AnimatorStateInfo&, int layer)> onStateEnter;
    std::function<void(Animator&, const AnimatorStateInfo&, int layer)> onStateExit;

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Switches at the next evaluation, from `normalizedTime`; layer -1: the layer that has it.
    // An unknown state is logged and ignored.
    void Play(std::string_view stateFullPathOrName, int layer = -1, float normalizedTime = 0);
    bool HasState(std::string_view stateFullPathOrName, int layer = -1) const;

    // Before the layer's first evaluation: its default state at time 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded out and the weight of the current one (1 when not fading).
    bool IsInTransition(int layer) const;
    AnimatorStateInfo GetPreviousAnimatorStateInfo(int layer) const;
    float GetTransitionWeight(int layer) const;
    int layerCount() const;

    // This animator's instances of the state behaviours of type T.
    template <class T> std::vector<T*> GetBehaviours() {
        EnsureRuntime();
        std::vector<T*> out;
        for (auto& b : ownedBehaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // One evaluation of `dt` seconds (before speed); the frame hook calls this.
    void Evaluate(float dt);
    // Back to the parameters' defaults; layers re-enter their default state at the next evaluation.
    void Rebind();

    Animator();
    ~Animator() override;
    void OnEnable() override;
    void Prepare() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Install();
    // Animators currently evaluated each frame.
    static size_t activeCount();

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    bool EnsureRuntime();
    void BuildRuntime();
    int Param(std::string_view name, const char* what) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float prevTime, float time) const;
    const AnimatorStateTransition* PickTransition(int li, float prevTime) const;
    void Enter(int li, int stateIndex, float normalizedTime, const AnimatorStateTransition* via);
    void FireEvents(int li, float from, float to);
    void ApplyClip(int li);
    void BindClip(int li);
    AnimatorStateInfo Info(int li, int stateIndex, float time) const;
    int GlobalIndex(int li, int stateIndex) const { return layerOffset_[li] + stateIndex; }
    void Notify(bool enter, int li, int stateIndex, float time);

    std::shared_ptr<AnimatorController> keep_;  // the controller the runtime was built for
    std::vector<Value> values_;
    std::vector<int> layerOffset_;
    std::vector<std::vector<StateMachineBehaviour*>> stateBehaviours_;  // by global state index
    std::vector<std::unique_ptr<StateMachineBehaviour>> ownedBehaviours_;
    std::vector<std::vector<Transform*>> bindings_;  // per layer: target of each track of the current clip
    int registry_ = -1;
};

} // namespace engine
