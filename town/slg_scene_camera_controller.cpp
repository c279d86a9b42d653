/*
 * Moves the town camera by tweens while the player's drag and zoom are off. MoveTo and
 * MoveToTarget both start with BeginMove, which takes control away and remembers the camera's
 * position and size. EndMoveToTarget gives control back, either where the camera stands or after
 * gliding back to the remembered view. Apart from a MoveToTarget without a task, a move does not
 * end itself, so its caller's flow has to reach EndMoveToTarget.
 */
#include "town/slg_scene_camera_controller.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "runflow/run_ui_common.h"
#include "town/slg_camera_move.h"
#include "town/slg_camera_zoom.h"
#include "town/slg_controller.h"

namespace tavrin {

namespace {
constexpr const char* kMoveId = "SLGSceneCameraMove";
constexpr const char* kSizeId = "SLGSceneCameraSize";
} // namespace

void SLGSceneCameraController::Awake() {
    instance = this;
    cameraMove = gameObject().GetComponent<SLGCameraMove>();
    cameraZoom = gameObject().GetComponent<SLGCameraZoom>();
    cam = gameObject().GetComponent<engine::Camera>();
}

void SLGSceneCameraController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SLGSceneCameraController::SetControl(bool on) {
    if (cameraMove) cameraMove->set_enabled(on);
    if (cameraZoom) cameraZoom->set_enabled(on);
    scripted_ = !on;
}

void SLGSceneCameraController::BeginMove() {
    SetControl(false);
    // Taken at every start, so a second move begun before the first has ended replaces the view to
    // return to.
    posBeforeMove = transform().position();
    sizeBeforeMove = cam ? cam->orthographicSize : 0;
    engine::Tweens::Kill(kMoveId);
}

void SLGSceneCameraController::MoveTo(engine::Vec3 pos, float toTime, std::optional<Task> task) {
    BeginMove();
    // The task is captured by value because this runs when the tween ends, long after the argument
    // is gone.
    engine::Tweens::Move(transform(), pos, toTime).SetId(kMoveId).SetLink(gameObject()).OnComplete([task] {
        if (task && task->time <= 0)
            if (auto* c = SLGController::Instance) c->PlayAndChangeLook(*task);
    });
}

void SLGSceneCameraController::MoveToTarget(engine::Vec3 pos, float toTime, std::optional<Task> task) {
    BeginMove();
    if (task && task->time <= 0 && cameraZoom) cameraZoom->CheckCameraOrSize();
    engine::Tweens::Move(transform(), pos, toTime).SetId(kMoveId).SetLink(gameObject()).OnComplete([this, task] {
        if (!task) {
            // a long press carries no step: hand control back where the move ended
            EndMoveToTarget(false, 0);
            return;
        }
        auto* c = SLGController::Instance;
        // A time of 1.5 or more goes to the controller's effect and look change; a shorter one,
        // such as 1, shows the level-up effect with its sound.
        if (task->time >= 1.5f) {
            if (c) c->playEffectAndChangeLook(*task);
        } else {
            if (c) SetShown(c->levelupEffect, true);
            PlayUISound("buildHouse");
        }
    });
}

// toTime counts only when gliding back; otherwise control returns at once.
void SLGSceneCameraController::EndMoveToTarget(bool moveToBegin, float toTime) {
    if (!moveToBegin) {
        SetControl(true);
        return;
    }
    engine::Tweens::Kill(kMoveId);
    engine::Tweens::Move(transform(), posBeforeMove, toTime).SetId(kMoveId).SetLink(gameObject());
    float from = cam ? cam->orthographicSize : 0;
    // Runs as long as the position tween, so control returns when the view is back in both place
    // and size.
    engine::Tweens::Value(from, sizeBeforeMove, toTime, [this](float v) { ChangeOrthographicSize(v); })
        .SetId(kSizeId)
        .SetLink(gameObject())
        .OnComplete([this] { SetControl(true); });
}

void SLGSceneCameraController::ChangeOrthographicSize(float size) {
    if (cam) cam->orthographicSize = size;
}

} // namespace tavrin
