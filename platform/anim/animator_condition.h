#pragma once
#include <string>

namespace engine {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test on a parameter; a transition fires when all of its conditions hold.
// If/IfNot test bools and triggers; Greater/Less floats and ints; Equals/NotEqual ints (and floats).
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    int parameterIndex = -1;  // resolved when the controller is first used
};

} // namespace engine
