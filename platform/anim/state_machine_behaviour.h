#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Attached to animator states; each Animator gets its own instances
// (Animator::GetBehaviours<T>() finds them).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layerIndex*/) {}
    // every evaluation while the state is current
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layerIndex*/) {}
};

} // namespace engine
