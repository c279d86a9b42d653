#pragma once
// The town camera's size: set from the screen at start, the construction zoom-in
// and the slow zoom-out after it.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace tavrin {

class SLGCameraZoom : public engine::Behaviour {
public:
    static inline SLGCameraZoom* intance = nullptr;

    float Dampening = 10;
    float currentZoom = 0;
    engine::Camera* Camera = nullptr;
    bool IgnoreGuiFingers = true;
    int RequiredFingerCount = 0;
    float Zoom = 50;
    engine::Vec2 ZoomClamp{0, 0};
    float ZoomMin = 10, ZoomMax = 60;
    engine::GameObject* Scores = nullptr;
    float zoomNormal = 0;
    float addDelta = 0.05f;
    float targetOSize = 0;
    bool startZoomIn = false;

    void Awake() override { intance = this; }
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SetZoom(float z);
    // Camera sizes of the construction and the task window are given for the reference
    // screen (1334 pixels high); like the start size they scale with the window's height.
    static float ReferenceScale();
    void CheckCameraOrSize();
    void BuildZoomIn();
    void BuildZoomOut();
    // Back inside the drag's bounds after the zoom-out grew the view.
    void FixCameraPosition();
};

} // namespace tavrin
