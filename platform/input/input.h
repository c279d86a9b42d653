#pragma once
// The engine's polled input: primary pointer, keys, wheel, back key and touches.
// Fed once per frame (FramePhase::Input) from InputEvents, so window, scripted
// and synthetic key swipes all arrive through one path.
#include <cstdint>
#include <vector>

#include "platform/app/input_events.h"
#include "platform/core/math.h"
#include "platform/input/key_code.h"
#include "platform/input/swipe_direction.h"
#include "platform/input/touch.h"

namespace engine {

class Input {
public:
    // Button 0 is the left mouse button / first finger, 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Primary pointer in pixels, origin bottom-left, y up.
    static Vec2 mousePosition();
    // SDL keycodes (SDLK_LEFT, 'a', ...); a held key reports down once.
    static bool GetKeyDown(int32_t sdlKey);
    static bool GetKey(int32_t sdlKey);
    static bool GetKeyUp(int32_t sdlKey);
    static bool GetKeyDown(KeyCode key) { return GetKeyDown(static_cast<int32_t>(key)); }
    // Wheel steps this frame, positive away from the user.
    static float mouseScrollDelta();
    // Escape (or the Android back key) pressed this frame.
    static bool backPressed();
    // Pointers held this frame plus those released this frame, in the order they went down.
    static int touchCount();
    static Touch GetTouch(int i);

    // Developer keyboard mode: the runner reads the keys itself (A, D, W, S, F, Q, R, T),
    // and WASD stop turning into swipes so a key never acts twice.
    static inline bool developerKeys = false;
    // Arrow keys (and WASD outside developer mode) play a finger swipe on the primary pointer.
    static inline bool keySwipes = true;

    // True while the primary pointer is played by a key swipe (down to its release frame):
    // the interface ignores such presses so an arrow key never clicks a button.
    static bool primaryIsKeySwipe();

    // One processed raw event of this frame; `synthetic` marks swipes made from keys.
    struct FrameEvent {
        InputEvent event;
        bool synthetic = false;
    };
    // Every raw event consumed this frame, in order (gestures read them).
    static const std::vector<FrameEvent>& frameEvents();

    // Registers the frame hook once (also done on first use).
    static void Install();
    // Clears every pointer, key and pending synthetic swipe (a new session).
    static void Reset();
    // Runs one frame's input step; the frame hook calls this.
    static void ProcessFrame();
    // The direction a key plays as a swipe, or None.
    static SwipeDirection KeySwipeDirection(int32_t sdlKey);
};

} // namespace engine
