#pragma once
// The run's swipe reading: a press arms it; while held, the first frame the pointer is
// more than 12 pixels from the press point fires one swipe, whose direction comes from
// the angle in whole degrees (truncated toward zero) counter-clockwise from screen right:
//   0-44 and 316-359 right, 45-134 up, 135-224 left, 225-315 down.
// One press yields at most one swipe; a release disarms it.
#include "platform/core/math.h"
#include "platform/input/swipe_direction.h"

namespace engine {

class SwipeDetector {
public:
    // squared pixels the pointer must exceed before a swipe fires (12 pixels)
    static constexpr float kMinSquaredDistance = 144.f;

    // One frame of the primary pointer (positions y up). `dropPress` ends a press in
    // progress without a swipe on a held frame (the hero died). Returns the swipe that
    // fired this frame, or None.
    SwipeDirection Feed(bool pressedThisFrame, bool held, bool releasedThisFrame, Vec2 pointer, bool dropPress = false);
    // The same, reading Input's primary pointer.
    SwipeDirection FeedFromInput(bool dropPress = false);

    void Cancel() { active_ = false; }
    bool active() const { return active_; }
    Vec2 pressPosition() const { return pressPos_; }
    // angle of the swipe that fired last, in whole degrees 0..359
    int lastAngle() const { return lastAngle_; }

    // atan2 of the vector from `from` to `to`, in degrees -180..180
    static double AngleDegrees(Vec2 from, Vec2 to);
    // squared length of the vector from `from` to `to`
    static float SquaredDistance(Vec2 from, Vec2 to);
    // Whole degrees 0..359 of an atan2 angle: truncated toward zero, then wrapped.
    static int WholeDegrees(double atan2Degrees);
    static SwipeDirection DirectionOfWholeDegrees(int degrees);
    static SwipeDirection DirectionOfAngle(double atan2Degrees) { return DirectionOfWholeDegrees(WholeDegrees(atan2Degrees)); }

private:
    bool active_ = false;
    Vec2 pressPos_{0, 0};
    int lastAngle_ = 0;
};

} // namespace engine
