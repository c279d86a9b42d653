/*
 * Clamps the camera's position to the two pivots in LateUpdate, using the bounds arithmetic of
 * SLGCameraMove with the camera's current size, so a zoom made earlier in the frame is covered
 * too.
 */
#include "town/slg_camera_controller.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "town/slg_camera_move.h"

namespace tavrin {

void SLGCameraController::Start() { cam = gameObject().GetComponent<engine::Camera>(); }

void SLGCameraController::LateUpdate() {
    if (!cam || !leftButtomPivot || !rightTopPivot) return;
    SLGCameraMove::ComputeClamps(leftButtomPivot, rightTopPivot, cam->orthographicSize, widthClamp, heightClamp);
    auto& t = cam->transform();
    engine::Vec3 p = t.position();
    engine::Vec3 q = SLGCameraMove::Clamp(p, widthClamp, heightClamp);
    if (q != p) t.set_position(q);
}

} // namespace tavrin
