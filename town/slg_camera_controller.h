#pragma once
// Keeps the town view inside the map after every other move of the frame.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
}

namespace tavrin {

class SLGCameraController : public engine::Behaviour {
public:
    engine::Transform* leftButtomPivot = nullptr;
    engine::Transform* rightTopPivot = nullptr;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Camera* cam = nullptr;
    engine::Vec2 widthClamp{0, 0}, heightClamp{0, 0};
};

} // namespace tavrin
