#pragma once
// Keys by name for code above the engine, so the game never includes SDL. The
// values are SDL's key codes (the letters are their lower-case characters).
#include <cstdint>

namespace engine {

enum class KeyCode : int32_t {
    Escape = 27,  // also the back key
    F1 = 0x4000003A,  // developer overlay
    A = 'a',
    D = 'd',
    F = 'f',
    P = 'p',
    Q = 'q',
    R = 'r',
    S = 's',
    T = 't',
    W = 'w',
};

} // namespace engine
