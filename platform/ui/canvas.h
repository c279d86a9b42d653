#pragma once
// The root of an interface: scales the 750 x 1334 reference layout to the window.
// Screen-space overlay: drawn over the 3D scene, canvases in ascending sortingOrder.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

class Canvas final : public Behaviour {
public:
    Vec2 referenceResolution{750, 1334};
    // 0 follows the window width, 1 the height, between blends (log scale).
    // Height by default: a portrait layout that keeps its vertical rhythm.
    float matchWidthOrHeight = 1.f;
    // Widest width / height the layout may take; wider windows get the layout
    // centred with the 3D scene visible on both sides.
    float maxAspect = 0.75f;
    int sortingOrder = 0;

    // Computed for the current Screen size.
    float scaleFactor() const;                // window pixels per canvas unit
    Vec2 size() const;                         // canvas units
    Vec2 originInWindow() const;               // window pixels (y down) of the canvas's top-left corner

    // Live canvases (enabled, in an active object), in creation order.
    static const std::vector<Canvas*>& all();

    void Awake() override;
    // its words rasterised with the scene (UiSystem::PrepareCanvas)
    void Prepare() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

} // namespace engine::ui
