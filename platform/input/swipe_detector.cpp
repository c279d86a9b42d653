/*
 * Turns a pointer's per-frame press, hold and release flags into at most one direction per press.
 * Feed keeps the press point and an armed flag between calls, and passes the drag's angle through
 * AngleDegrees, WholeDegrees and DirectionOfWholeDegrees.
 */
#include "platform/input/swipe_detector.h"

#include <cmath>

#include "platform/input/input.h"

namespace engine {

double SwipeDetector::AngleDegrees(Vec2 from, Vec2 to) {
    return std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x) * 180.0 / M_PI;
}

float SwipeDetector::SquaredDistance(Vec2 from, Vec2 to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    return dx * dx + dy * dy;
}

int SwipeDetector::WholeDegrees(double a) {
    // A drag drawn exactly on a 45-degree line can come out a hair below the whole
    // degree in floating point; nudge by far less than a degree so it lands on it.
    constexpr double kNudge = 1e-6;
    // The nudge follows the sign because truncation goes toward zero: 44.9999999 becomes 45 (Up),
    // -45 becomes 315 (Down), while -44.9 becomes -44, then 316 (Right). Adding 360 before the
    // modulo keeps negative angles in 0..359.
    double t = std::trunc(a + (a >= 0 ? kNudge : -kNudge));
    int d = (static_cast<int>(t) + 360) % 360;
    return d;
}

SwipeDirection SwipeDetector::DirectionOfWholeDegrees(int d) {
    if (d >= 45 && d <= 134) return SwipeDirection::Up;
    if (d >= 135 && d <= 224) return SwipeDirection::Left;
    if (d >= 225 && d <= 315) return SwipeDirection::Down;
    return SwipeDirection::Right;
}

SwipeDirection SwipeDetector::Feed(bool pressed, bool held, bool released, Vec2 pointer, bool dropPress) {
    SwipeDirection fired = SwipeDirection::None;
    if (pressed) {
        pressPos_ = pointer;
        active_ = true;
    }
    if (held && active_) {
        if (dropPress) {
            active_ = false;
        } else if (SquaredDistance(pressPos_, pointer) > kMinSquaredDistance) {
            lastAngle_ = WholeDegrees(AngleDegrees(pressPos_, pointer));
            fired = DirectionOfWholeDegrees(lastAngle_);
            active_ = false;
        }
    }
    // Disarming comes last, so a call with both held and released set can still fire.
    if (released) active_ = false;
    return fired;
}

SwipeDirection SwipeDetector::FeedFromInput(bool dropPress) {
    return Feed(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::mousePosition(),
                dropPress);
}

} // namespace engine
