/*
 * Converts between Euler angles in degrees and quaternions, with y outermost, then x, then z.
 */
#include "platform/core/math.h"

#include <cmath>

namespace engine::mathf {

Quat EulerToQuat(const Vec3& e) {
    Quat qx = glm::angleAxis(e.x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(e.y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(e.z * Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
// Brings an angle into [0, 360): -90 becomes 270.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 359.9995f) a = 0;  // keep -0.0001 from reading as 360
    return a;
}
} // namespace

Vec3 QuatToEuler(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R = Ry * Rx * Rz, so R(1,2) = -sin(x)
    float r12 = m[2][1];
    float x, y, z;
    // Near x = 90 or -90, y and z turn about the same axis, so y takes the whole turn: (90, 30,
    // 10) reads back as (90, 20, 0), the same rotation.
    if (r12 < -0.99999f || r12 > 0.99999f) {
        x = r12 < 0 ? 90.f : -90.f;
        y = std::atan2(-m[0][2], m[0][0]) * Rad2Deg;
        z = 0;
    } else {
        x = std::asin(-r12) * Rad2Deg;
        y = std::atan2(m[2][0], m[2][2]) * Rad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * Rad2Deg;
    }
    return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

} // namespace engine::mathf
