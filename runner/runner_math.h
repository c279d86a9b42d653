#pragma once
// The hero's movement rules as plain functions, shared by the behaviours and their tests.
#include <cmath>

#include "platform/core/math.h"
#include "runner/player_enums.h"

namespace tavrin::runmath {

// Forward speed of a difficulty tier 1..7 (tiers outside are held at the nearest end).
float TierSpeed(int tier);

// Speed during the start ramp: from `start` to `target` over `fullTime` seconds.
inline float RampSpeed(float start, float target, float elapsed, float fullTime) {
    float f = fullTime > 0 ? elapsed / fullTime : 1.f;
    return engine::mathf::Lerp(start, target, f);
}

struct JumpLaunch {
    float velocityChangeGravity;  // below this speed the weak gravity holds
    float velocity;               // upward launch speed
};
// Launch for an apex `height` above take-off: strong gravity g up to the last
// share k of the height, weak gravity g2 over it.
inline JumpLaunch JumpLaunchFor(float height, float g, float g2, float k) {
    float vc = std::sqrt(2.f * g2 * k * height);
    return {vc, std::sqrt(vc * vc + 2.f * g * (height - k * height))};
}

// The axis a road direction runs along; pieces set at an angle run along neither.
inline bool AlongAxis(const engine::Vec3& dir) { return dir.x * dir.z == 0.f; }
inline bool AlongX(const engine::Vec3& dir) { return dir.x != 0.f; }

// Across-road coordinate of a lane's centre line on a piece at `piece` running along `dir`
// (z for a piece along x, x for a piece along z).
float LaneCoordinate(const engine::Vec3& piece, const engine::Vec3& dir, PlayerLane lane, float lineDist = 2.f);

// This frame's goal when easing the hero onto its lane centre.
inline float AlignGoal(float hero, float lane) {
    return std::fabs(hero - lane) > 0.05f ? engine::mathf::Lerp(hero, lane, 0.1f) : lane;
}

enum class Swipe { Right, Up, Left, Down };
// Whole-degree direction (0..359) of a drag angle from atan2 in -180..180.
inline int SwipeDegrees(float atan2Degrees) { return (static_cast<int>(std::trunc(atan2Degrees)) + 360) % 360; }
Swipe SwipeFromDegrees(int degrees);
// direction id the run tutorial expects: right 2, left 3, up 4, down 5
int SwipeGuideId(Swipe s);

// Vertical ease of the camera rig toward the target at a bounded speed.
inline float DampHeight(float rig, float target, float down, float up, float s) {
    return target < rig ? std::max(rig - down * s, target) : std::min(rig + up * s, target);
}

} // namespace tavrin::runmath
