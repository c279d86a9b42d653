#pragma once
// Two-finger pinch and mouse-wheel zoom of the town camera, between scrolMinView and
// scrolMaxView. On the desktop the wheel zooms at the pointer: the map point under it stays.
#include "platform/core/behaviour.h"
#include "platform/input/touch.h"

namespace engine {
class Camera;
}

namespace tavrin {

class SLGCamera : public engine::Behaviour {
public:
    engine::Touch oldTouch1, oldTouch2;
    float scrollSpeed = 0.01f;
    float scrolMaxView = 8;
    float scrolMinView = 2;
    static constexpr float kStepsPerNotch = 5;

    void Update() override;
    // One step each way on a camera's size.
    float Enlarged(float size) const;
    float Shrunk(float size) const;
    // The wheel's step, keeping the world point under `screenPoint` in place.
    static void ZoomAt(engine::Camera& cam, float newSize, engine::Vec2 screenPoint);
};

} // namespace tavrin
