/*
 * Sets the town camera's size from the screen height and changes it around a construction. The
 * zoom-in is a tween started once, while the zoom-out only stores a target that Update then
 * approaches frame by frame, pulling the camera back into the drag's bounds as the view grows.
 */
#include "town/slg_camera_zoom.h"

#include <algorithm>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "town/slg_camera.h"
#include "town/slg_camera_move.h"

namespace tavrin {

void SLGCameraZoom::OnDestroy() {
    if (intance == this) intance = nullptr;
}

void SLGCameraZoom::Start() {
    if (!Camera) Camera = gameObject().GetComponent<engine::Camera>();
    // one world unit per 100 pixels
    Zoom = zoomNormal = static_cast<float>(engine::Screen::height) * 0.5f / 100.f;
    // A screen 1334 pixels high gives a size of 6.67.
    SetZoom(Zoom);
}

void SLGCameraZoom::SetZoom(float z) {
    if (!Camera) return;
    if (Camera->orthographic) Camera->orthographicSize = z;
    else Camera->fieldOfView = z;
}

float SLGCameraZoom::ReferenceScale() {
    return engine::Screen::height > 0 ? static_cast<float>(engine::Screen::height) / 1334.f : 1.f;
}

void SLGCameraZoom::CheckCameraOrSize() { BuildZoomIn(); }

void SLGCameraZoom::BuildZoomIn() {
    if (!Camera) return;
    engine::Camera* cam = Camera;
    float from = cam->orthographicSize;
    float k = ReferenceScale();
    // At the reference height a size of 9 goes to 6, and 6.67 stops at 5 instead of 3.67.
    float to = std::max(from - 3.f * k, 5.f * k);
    engine::Tweens::Value(from, to, 0.5f, [cam](float v) { cam->orthographicSize = v; })
        .SetTarget(cam)
        .SetLink(gameObject());
}

void SLGCameraZoom::BuildZoomOut() {
    if (!Camera) return;
    float k = ReferenceScale();
    // At the reference height 5 becomes 5.5, and 7.8 stops at 8.
    targetOSize = std::min(Camera->orthographicSize + 0.5f * k, 8.f * k);
    // and never wider than the map allows: the view stays on the map
    if (auto* pinch = gameObject().GetComponent<SLGCamera>()) targetOSize = std::min(targetOSize, pinch->scrolMaxView);
    startZoomIn = true;
}

void SLGCameraZoom::Update() {
    if (!startZoomIn || !Camera) return;
    // At the reference height a step is 0.05, so growing by 0.5 takes about ten frames.
    Camera->orthographicSize += addDelta * ReferenceScale();
    if (Camera->orthographicSize >= targetOSize) {
        // The last step can pass the target, so the size is set to it exactly.
        Camera->orthographicSize = targetOSize;
        startZoomIn = false;
    }
    FixCameraPosition();
}

void SLGCameraZoom::FixCameraPosition() {
    if (!Camera) return;
    auto* move = gameObject().GetComponent<SLGCameraMove>();
    if (!move) return;
    // The bounds shrink as the view grows, so those of the last drag would be too wide here.
    move->RecomputeClamps();
    engine::Vec2 wc = move->widthClamp, hc = move->heightClamp;
    // Both values are still zero when the pivots are missing and no bounds were computed; clamping
    // would then pull the camera to x 0.
    if (wc.x == 0 && wc.y == 0) return;
    auto& t = Camera->transform();
    engine::Vec3 p = t.position();
    if (p.x <= wc.x) p.x = wc.x;
    else if (p.x >= wc.y) p.x = wc.y;
    if (p.y <= hc.x) p.y = hc.x;
    else if (p.y >= hc.y) p.y = hc.y;
    t.set_position(p);
}

} // namespace tavrin
