#pragma once
// One-finger drag of the town map and the view bounds: the camera's x and y stay
// where the view fits inside the rectangle of the two pivots.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
}

namespace tavrin {

class SLGCameraMove : public engine::Behaviour {
public:
    engine::Camera* Camera = nullptr;
    bool IgnoreGuiFingers = true;
    int RequiredFingerCount = 0;
    float Distance = 1;
    float Sensitivity = 1;
    engine::Transform* leftButtomPivot = nullptr;
    engine::Transform* rightTopPivot = nullptr;
    engine::Vec2 widthClamp{0, 0};
    engine::Vec2 heightClamp{0, 0};

    void LateUpdate() override;
    // The camera the drag moves (Camera, else the engine's main camera).
    engine::Camera* camera() const;

    // widthClamp and heightClamp for a size and the screen.
    static void ComputeClamps(const engine::Transform* leftBottom, const engine::Transform* rightTop, float size,
                              engine::Vec2& widthClamp, engine::Vec2& heightClamp);
    // x into widthClamp and y into heightClamp (the middle when the view is wider than the map).
    static engine::Vec3 Clamp(engine::Vec3 p, engine::Vec2 widthClamp, engine::Vec2 heightClamp);
    void RecomputeClamps();
};

} // namespace tavrin
