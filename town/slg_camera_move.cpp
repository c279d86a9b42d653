/*
 * Moves the camera with a finger drag and holds the arithmetic for the view's bounds, which the
 * other camera code shares. A drag refreshes the bounds, turns the finger movement into a world
 * delta, and clamps the new position before setting it.
 */
#include "town/slg_camera_move.h"

#include <algorithm>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/input/gestures.h"
#include "platform/render/camera.h"

namespace tavrin {

using engine::Vec2;
using engine::Vec3;

engine::Camera* SLGCameraMove::camera() const { return Camera ? Camera : engine::Camera::main(); }

void SLGCameraMove::ComputeClamps(const engine::Transform* lb, const engine::Transform* rt, float s, Vec2& wc,
                                  Vec2& hc) {
    if (!lb || !rt) return;
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(std::max(engine::Screen::height, 1));
    Vec3 l = lb->position(), r = rt->position();
    wc = {l.x + s * w / h, r.x - s * w / h};
    hc = {l.y + s, r.y - s};
}

Vec3 SLGCameraMove::Clamp(Vec3 p, Vec2 wc, Vec2 hc) {
    auto one = [](float v, Vec2 range) {
        if (range.x > range.y) return (range.x + range.y) * 0.5f;  // the view is larger than the map
        return std::clamp(v, range.x, range.y);
    };
    return {one(p.x, wc), one(p.y, hc), p.z};
}

void SLGCameraMove::RecomputeClamps() {
    if (auto* cam = camera()) ComputeClamps(leftButtomPivot, rightTopPivot, cam->orthographicSize, widthClamp, heightClamp);
}

void SLGCameraMove::LateUpdate() {
    auto* cam = camera();
    if (!cam) return;
    const auto& fingers = engine::Gestures::GetFingers(IgnoreGuiFingers, RequiredFingerCount);
    if (fingers.empty()) return;
    // The size may have changed since the last drag, and the bounds depend on it.
    RecomputeClamps();
    Vec3 delta = engine::Gestures::GetWorldDelta(fingers, Distance, *cam);
    auto& t = cam->transform();
    // The camera moves against the finger, which makes the map follow it.
    Vec3 p = t.position() - delta * Sensitivity;
    if (leftButtomPivot && rightTopPivot) p = Clamp(p, widthClamp, heightClamp);
    t.set_position(p);
}

} // namespace tavrin
