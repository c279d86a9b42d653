#pragma once
// Placement of an interface object inside its parent's rectangle, in canvas
// units (reference pixels of the 750 x 1334 layout), y up.
// anchoredPosition is the Transform's local position (x, y), so local-move
// tweens and anchored positions are one value; the Transform's rotation and
// scale apply around the pivot.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
public:
    RectTransform() { AddRole(kRoleRectTransform); }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void set_anchoredPosition(Vec2 p);

    // Stretches to the parent's rectangle with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent (0..1 each), with a fixed size.
    void SetAnchor(Vec2 anchorAndPivot, Vec2 size, Vec2 position = {0, 0});

    // The rectangle relative to the pivot, from the last layout (or from sizeDelta
    // when the object has not been laid out yet).
    Rect rect() const;
    // The rectangle this object gets inside a parent rectangle.
    Rect ComputeRect(const Rect& parentRect, Vec2* pivotInParent) const;

    // Corners in window pixels (y down) from the last layout: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 out[4]) const;
    // Window pixel (origin bottom-left, y up, as the pointer reports it) to this rectangle's local space.
    bool ScreenPointToLocal(Vec2 screenBottomLeft, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenBottomLeft) const;

    // written by the layout walk
    Mat4 toWindow{1.f};  // local canvas units -> window pixels, y down
    Rect laidOutRect;
    bool laidOut = false;
};

} // namespace engine::ui
