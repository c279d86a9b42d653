#pragma once
#include <deque>
#include <string>

#include "platform/anim/animator_state.h"

namespace engine {

struct AnimatorControllerLayer {
    std::string name;
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;  // checked before the state's own
    int defaultState = -1;  // index in states; the first state added unless set
};

} // namespace engine
