#pragma once

namespace engine {

// The four swipe directions of the run, as seen on screen.
enum class SwipeDirection { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };

inline const char* ToString(SwipeDirection d) {
    switch (d) {
    case SwipeDirection::Right: return "right";
    case SwipeDirection::Up: return "up";
    case SwipeDirection::Left: return "left";
    case SwipeDirection::Down: return "down";
    default: return "none";
    }
}

} // namespace engine
