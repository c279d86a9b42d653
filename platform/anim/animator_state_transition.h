#pragma once
#include <string>
#include <vector>

#include "platform/anim/animator_condition.h"

namespace engine {

// A move from a state (or from any state) to `destination` (full path or short name).
// Needs at least one condition or an exit time. Chain the setters:
//   state.AddTransition("BaseLayer.run").If("Run").Duration(0.1f);
struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;        // normalized time of the source state
    float duration = 0;        // seconds of cross-fade for the pose
    float offset = 0;          // normalized start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only
    int destinationIndex = -1;         // resolved when the controller is first used

    // set by the controller: a condition added after first use is resolved before it is tested
    int* ownerVersion_ = nullptr;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter) {
        if (ownerVersion_) ++*ownerVersion_;
        conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold, -1});
        return *this;
    }
    AnimatorStateTransition& If(std::string p) { return AddCondition(AnimatorConditionMode::If, 0, std::move(p)); }
    AnimatorStateTransition& IfNot(std::string p) { return AddCondition(AnimatorConditionMode::IfNot, 0, std::move(p)); }
    AnimatorStateTransition& Greater(std::string p, float v) { return AddCondition(AnimatorConditionMode::Greater, v, std::move(p)); }
    AnimatorStateTransition& Less(std::string p, float v) { return AddCondition(AnimatorConditionMode::Less, v, std::move(p)); }
    AnimatorStateTransition& Equals(std::string p, float v) { return AddCondition(AnimatorConditionMode::Equals, v, std::move(p)); }
    AnimatorStateTransition& NotEqual(std::string p, float v) { return AddCondition(AnimatorConditionMode::NotEqual, v, std::move(p)); }
    AnimatorStateTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorStateTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorStateTransition& Offset(float normalized) {
        offset = normalized;
        return *this;
    }
    AnimatorStateTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }
};

} // namespace engine
