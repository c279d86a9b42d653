/*
 * Zooms the town camera by changing its orthographic size in small proportional steps, from a
 * two-finger pinch or the mouse wheel. Both inputs go through Enlarged and Shrunk, which hold the
 * limits, and a larger size shows more of the map. Nothing happens until SLGController is
 * registered and has a camera.
 */
#include "town/slg_camera.h"

#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "town/slg_controller.h"

namespace tavrin {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

// At scrollSpeed 0.01 a size of 5 becomes 5.05, and 7.95 stops at the limit of 8.
float SLGCamera::Enlarged(float s) const {
    float n = s + s * scrollSpeed;
    return n > scrolMaxView ? scrolMaxView : n;
}

float SLGCamera::Shrunk(float s) const {
    float n = s - s * scrollSpeed;
    return n <= scrolMinView ? scrolMinView : n;
}

// Reads the world point under p before and after the resize and moves the camera by the
// difference; z stays as it was.
void SLGCamera::ZoomAt(engine::Camera& cam, float newSize, Vec2 p) {
    Vec3 before = cam.ScreenToWorldPoint(Vec3{p, 0});
    cam.orthographicSize = newSize;
    Vec3 after = cam.ScreenToWorldPoint(Vec3{p, 0});
    auto& t = cam.transform();
    Vec3 d = before - after;
    t.set_position(t.position() + Vec3{d.x, d.y, 0});
}

void SLGCamera::Update() {
    auto* ctl = SLGController::Instance;
    engine::Camera* cam = ctl ? ctl->MainCamere : nullptr;
    if (!cam) return;
    if (Input::touchCount() >= 2) {
        engine::Touch t1 = Input::GetTouch(0), t2 = Input::GetTouch(1);
        // The distance at this moment is what later frames are compared with, so the zoom goes on
        // while the fingers stay wider or closer than that.
        if (t2.phase == engine::TouchPhase::Began) {
            oldTouch1 = t1;
            oldTouch2 = t2;
            return;
        }
        float was = glm::length(oldTouch1.position - oldTouch2.position);
        float now = glm::length(t1.position - t2.position);
        // A change of up to one pixel is ignored, so resting fingers do not zoom.
        if (now < was - 1) cam->orthographicSize = Enlarged(cam->orthographicSize);
        else if (now > was + 1) cam->orthographicSize = Shrunk(cam->orthographicSize);
    }
    float wheel = Input::mouseScrollDelta();
    if (wheel == 0) return;
    Vec2 p = Input::mousePosition();
    bool onScreen = p.x > 0 && p.y > 0 && p.x < static_cast<float>(engine::Screen::width) &&
                    p.y < static_cast<float>(engine::Screen::height);
    // a wheel over a window scrolls that window, not the map behind it
    if (onScreen && engine::Gestures::overInterface && engine::Gestures::overInterface(p)) return;
    // a notch of a desktop wheel is a handful of the touch zoom's per-frame steps
    float size = cam->orthographicSize;
    // Rounding up gives even a small scroll one step: 0.1 * 5 = 0.5 becomes 1, a full notch gives
    // 5.
    int steps = static_cast<int>(std::ceil(std::fabs(wheel) * kStepsPerNotch));
    for (int i = 0; i < steps; ++i) size = wheel < 0 ? Enlarged(size) : Shrunk(size);
    if (onScreen) ZoomAt(*cam, size, p);
    else cam->orthographicSize = size;
}

} // namespace tavrin
