#pragma once
// The touch-gesture layer of the town and the character window: fingers with screen and
// world deltas, and global tap, hold and swipe events. Reads the raw events that Input
// consumed this frame (key swipes of the run are not fingers here) in FramePhase::Input,
// right after Input, so handlers run before behaviours' Update.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/callback_list.h"
#include "platform/input/finger.h"

namespace engine {

class Gestures {
public:
    // Released within this many seconds, having strayed at most tapMaxMovement pixels: a tap.
    static inline float tapThreshold = 0.3f;
    static inline float tapMaxMovement = 20.f;
    // Released within swipeMaxTime seconds, at least swipeThreshold pixels from the start: a swipe.
    static inline float swipeThreshold = 40.f;
    static inline float swipeMaxTime = 0.5f;
    // Held this long without straying more than holdMaxMovement pixels: a hold (once per press).
    static inline float holdThreshold = 1.f;
    static inline float holdMaxMovement = 10.f;

    // Set by the interface: is this screen point (y up) over a widget that takes touches?
    // Asked once when a finger goes down; the answer is the finger's startedOverGui.
    static inline std::function<bool(Vec2)> overInterface;

    static inline CallbackList<const Finger&> onFingerDown;
    static inline CallbackList<const Finger&> onFingerSet;    // every frame a finger is touching
    static inline CallbackList<const Finger&> onFingerUp;
    static inline CallbackList<const Finger&> onFingerTap;
    static inline CallbackList<const Finger&> onFingerSwipe;  // swipeScreenDelta() is the swipe
    static inline CallbackList<const Finger&> onFingerHold;   // held past holdThreshold, nearly still

    // Fingers of this frame, in the order they went down, including those released this frame.
    static const std::vector<Finger*>& fingers();
    // Touching fingers, optionally without those that started over the interface; with
    // requiredFingerCount > 0, empty unless exactly that many remain. Valid until the next call.
    static const std::vector<Finger*>& GetFingers(bool ignoreStartedOverGui = true, int requiredFingerCount = 0);

    // Movement of the fingers' centre this frame, in pixels.
    static Vec2 GetScreenDelta(const std::vector<Finger*>& fingers);
    static Vec2 GetScreenCenter(const std::vector<Finger*>& fingers);
    static Vec2 GetLastScreenCenter(const std::vector<Finger*>& fingers);
    // Movement of the fingers' centre this frame in world space, through a camera at `depth`.
    static Vec3 GetWorldDelta(const std::vector<Finger*>& fingers, float depth, const ScreenToWorld& toWorld);
    // The same with anything that has ScreenToWorldPoint(Vec3) (a Camera).
    template <class Cam>
        requires requires(Cam& c, Vec3 p) { c.ScreenToWorldPoint(p); }
    static Vec3 GetWorldDelta(const std::vector<Finger*>& fingers, float depth, Cam& camera) {
        if (fingers.empty()) return Vec3{0, 0, 0};
        return camera.ScreenToWorldPoint(Vec3{GetScreenCenter(fingers), depth}) -
               camera.ScreenToWorldPoint(Vec3{GetLastScreenCenter(fingers), depth});
    }

    static void Install();
    // Drops every finger and subscriber (tests, a new session).
    static void Reset();
    // One frame of recognition; the frame hook calls this after Input.
    static void ProcessFrame();
};

} // namespace engine
