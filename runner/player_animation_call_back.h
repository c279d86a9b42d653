#pragma once
// Attached to the hero's animation states: clears one-shot flags when their state
// is reached and switches the running dust with the run state.
#include "platform/anim/state_machine_behaviour.h"

namespace tavrin {

class PlayerAnimationController;

class PlayerAnimationCallBack : public engine::StateMachineBehaviour {
public:
    PlayerAnimationController* animatorController = nullptr;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

} // namespace tavrin
