/*
 * Maps a tier to a speed, a lane to a coordinate and a drag angle to a swipe and its guide id, in
 * plain functions without state.
 */
#include "runner/runner_math.h"

#include <algorithm>

namespace tavrin::runmath {

float TierSpeed(int tier) {
    static constexpr float kSpeeds[7] = {10.5f, 11.f, 12.f, 13.5f, 14.f, 15.f, 16.5f};
    return kSpeeds[std::clamp(tier, 1, 7) - 1];
}

// Left on a piece at x 0 running along (0, 0, 1) gives 0 + 1 * -1 * 2 = -2, right gives 2.
float LaneCoordinate(const engine::Vec3& piece, const engine::Vec3& dir, PlayerLane lane, float lineDist) {
    float side = lane == PlayerLane_Left ? 1.f : (lane == PlayerLane_Right ? -1.f : 0.f);
    if (AlongX(dir)) return piece.z + dir.x * side * lineDist;
    return piece.x + dir.z * -side * lineDist;
}

Swipe SwipeFromDegrees(int d) {
    if (d >= 45 && d <= 134) return Swipe::Up;
    if (d >= 135 && d <= 224) return Swipe::Left;
    if (d >= 225 && d <= 315) return Swipe::Down;
    return Swipe::Right;
}

int SwipeGuideId(Swipe s) {
    switch (s) {
    case Swipe::Right: return 2;
    case Swipe::Left: return 3;
    case Swipe::Up: return 4;
    case Swipe::Down: return 5;
    }
    return 0;
}

} // namespace tavrin::runmath
