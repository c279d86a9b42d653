#pragma once
#include <functional>

#include "platform/core/math.h"

namespace engine {

// Screen point (pixels, origin bottom-left, y up; z = depth in front of the camera) to world.
// A camera satisfies it with: [&cam](const Vec3& p) { return cam.ScreenToWorldPoint(p); }
using ScreenToWorld = std::function<Vec3(const Vec3&)>;

// One finger of the gesture layer (the held left mouse button counts as finger 0).
// Positions are in pixels, origin bottom-left, y up.
struct Finger {
    int index = 0;                    // pointer id
    bool set = false;                 // touching at the end of this frame
    bool down = false;                // went down this frame
    bool up = false;                  // went up this frame
    bool tap = false;                 // this frame's release was a tap
    bool swipe = false;               // this frame's release was a swipe
    bool old = false;                 // held past the hold threshold
    bool startedOverGui = false;      // asked once, when it went down
    float age = 0;                    // seconds since it went down (unscaled)
    float maxTravel = 0;              // furthest distance from the start point so far
    Vec2 startScreenPosition{0, 0};
    Vec2 lastScreenPosition{0, 0};    // at the end of last frame
    Vec2 screenPosition{0, 0};

    Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
    Vec2 swipeScreenDelta() const { return screenPosition - startScreenPosition; }

    Vec3 GetWorldPosition(float depth, const ScreenToWorld& toWorld) const {
        return toWorld(Vec3{screenPosition, depth});
    }
    Vec3 GetLastWorldPosition(float depth, const ScreenToWorld& toWorld) const {
        return toWorld(Vec3{lastScreenPosition, depth});
    }
    Vec3 GetWorldDelta(float depth, const ScreenToWorld& toWorld) const {
        return GetWorldPosition(depth, toWorld) - GetLastWorldPosition(depth, toWorld);
    }
};

} // namespace engine
