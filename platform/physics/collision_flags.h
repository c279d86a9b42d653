/*
 * Typed operators let the flags be combined without casts at the call site.
 */
#pragma once

namespace engine {

// Where the last CharacterController::Move touched something (bit flags).
enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

// The built-in operator would yield an int, which does not convert back to the enum; Sides | Below
// gives 5.
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}

} // namespace engine
