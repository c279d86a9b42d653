#pragma once
#include <string>
#include <string_view>

#include "platform/anim/animator_state.h"

namespace engine {

// Where a layer is: its state, and the time in it (normalizedTime 1 = one play-through;
// it keeps growing while the state stays, and counts loops for looping states).
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    // Full path ("BaseLayer.run") or short name ("run").
    bool IsName(std::string_view nameOrPath) const {
        return state && (state->fullPath == nameOrPath || state->name == nameOrPath);
    }
    const std::string& fullPath() const { return state ? state->fullPath : Empty(); }
    const std::string& shortName() const { return state ? state->name : Empty(); }

private:
    static const std::string& Empty() {
        static const std::string e;
        return e;
    }
};

} // namespace engine
