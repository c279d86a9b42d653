#pragma once
// Vector types of the engine. Coordinates follow the game's convention:
// +x right, +y up, +z forward (into the screen); angles in degrees.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA written as a hex text without '#'
    static Color FromHex(unsigned rgb, float a = 1.f) {
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    bool operator==(const Color&) const = default;
};

namespace mathf {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (target - cur > maxDelta) return cur + maxDelta;
    if (cur - target > maxDelta) return cur - maxDelta;
    return target;
}
inline bool Approximately(float a, float b) { return glm::abs(a - b) < 1e-5f * glm::max(1.f, glm::max(glm::abs(a), glm::abs(b))); }
// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat EulerToQuat(const Vec3& eulerDeg);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerToQuat.
Vec3 QuatToEuler(const Quat& q);
} // namespace mathf

} // namespace engine
