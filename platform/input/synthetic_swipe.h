#pragma once
#include <array>

#include "platform/app/input_events.h"
#include "platform/core/math.h"
#include "platform/input/swipe_direction.h"

namespace engine {

// A finger swipe as raw pointer events over three frames: down, halfway, end and up.
// The halfway step alone travels well past the run's 12-pixel threshold, so the
// run sees the swipe one frame after the press, exactly as with a quick real flick.
struct SyntheticSwipe {
    static constexpr float kDistance = 60.f;  // window pixels
    static constexpr int kFrames = 3;

    struct Step {
        int frameOffset;
        InputEvent event;
    };
    // `start` in window pixels (y down); pointer 0 is the primary pointer.
    static std::array<Step, 4> Build(SwipeDirection dir, Vec2 start, int pointerId = 0) {
        Vec2 d{0, 0};
        switch (dir) {
        case SwipeDirection::Right: d = {1, 0}; break;
        case SwipeDirection::Left: d = {-1, 0}; break;
        case SwipeDirection::Up: d = {0, -1}; break;  // window y grows downwards
        case SwipeDirection::Down: d = {0, 1}; break;
        default: break;
        }
        auto ev = [&](InputEvent::Type t, Vec2 p) {
            InputEvent e;
            e.type = t;
            e.x = p.x;
            e.y = p.y;
            e.pointerId = pointerId;
            e.button = 1;
            return e;
        };
        Vec2 mid = start + d * (kDistance * 0.5f);
        Vec2 end = start + d * kDistance;
        return {Step{0, ev(InputEvent::Type::PointerDown, start)},
                Step{1, ev(InputEvent::Type::PointerMove, mid)},
                Step{2, ev(InputEvent::Type::PointerMove, end)},
                Step{2, ev(InputEvent::Type::PointerUp, end)}};
    }
};

} // namespace engine
