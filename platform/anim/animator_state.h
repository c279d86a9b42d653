#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_state_transition.h"
#include "platform/anim/state_machine_behaviour.h"

namespace engine {

// A named state of a controller layer. `fullPath` is "Layer.sub.name"; `name` its last part.
class AnimatorState {
public:
    std::string fullPath;
    std::string name;
    int layer = 0;
    float length = 1;  // seconds of one play-through
    bool loop = false;
    float speed = 1;
    std::shared_ptr<AnimationClip> clip;  // optional keyframes and events
    std::deque<AnimatorStateTransition> transitions;  // checked in the order added

    // destination: full path or short name of a state of the same layer
    AnimatorStateTransition& AddTransition(std::string destination) {
        if (ownerVersion_) ++*ownerVersion_;  // the controller re-validates before next use
        transitions.push_back(AnimatorStateTransition{});
        transitions.back().destination = std::move(destination);
        transitions.back().ownerVersion_ = ownerVersion_;
        return transitions.back();
    }

    // Each Animator playing the controller makes its own T(args...).
    template <class T, class... Args> void AddStateMachineBehaviour(Args... args) {
        if (ownerVersion_) ++*ownerVersion_;
        behaviourFactories.push_back([=] { return std::unique_ptr<StateMachineBehaviour>(new T(args...)); });
    }
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviourFactories;

private:
    friend class AnimatorController;
    int* ownerVersion_ = nullptr;
};

} // namespace engine
