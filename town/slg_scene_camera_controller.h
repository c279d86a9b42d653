#pragma once
// Scripted moves of the town camera: to a building when the task window opens and
// when a step is paid; drag and zoom are off from the move until its end.
#include <optional>

#include "foundation/task.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
}

namespace tavrin {

class SLGCameraMove;
class SLGCameraZoom;

class SLGSceneCameraController : public engine::Behaviour {
public:
    static inline SLGSceneCameraController* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // When the task window opens: at the end, a task with time 0 ends the presentation.
    void MoveTo(engine::Vec3 pos, float toTime, std::optional<Task> task = std::nullopt);
    // A paid step (and the long press, without a task: drag and zoom come back at the end).
    void MoveToTarget(engine::Vec3 pos, float toTime, std::optional<Task> task = std::nullopt);
    void EndMoveToTarget(bool moveToBegin, float toTime);
    void ChangeOrthographicSize(float size);

    // between a scripted move and its end
    bool scripted() const { return scripted_; }

private:
    void BeginMove();
    void SetControl(bool on);
    SLGCameraMove* cameraMove = nullptr;
    SLGCameraZoom* cameraZoom = nullptr;
    engine::Camera* cam = nullptr;
    engine::Vec3 posBeforeMove{0, 0, 0};
    float sizeBeforeMove = 0;
    bool scripted_ = false;
};

} // namespace tavrin
