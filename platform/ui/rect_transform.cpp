/*
 * Converts between anchors, local rectangles and window pixels. ComputeRect derives a rectangle
 * from the parent's, while rect, GetWorldCorners and ScreenPointToLocal read the stored layout
 * results laidOutRect and toWindow, so changed anchors or sizes show there only after those
 * results are written again.
 */
#include "platform/ui/rect_transform.h"

#include "platform/app/screen.h"
#include "platform/core/transform.h"

namespace engine::ui {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::set_anchoredPosition(Vec2 p) {
    Vec3 lp = transform().localPosition();
    transform().set_localPosition({p.x, p.y, lp.z});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With insets of 10 left and 30 right in a parent 200 wide, sizeDelta.x is -40 and the offset
    // -10: a width of 160 centred at 90, covering 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    set_anchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

void RectTransform::SetAnchor(Vec2 anchorAndPivot, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    sizeDelta = size;
    set_anchoredPosition(position);
}

Rect RectTransform::ComputeRect(const Rect& parent, Vec2* pivotInParent) const {
    Vec2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // When both anchors coincide their difference is zero and sizeDelta is the size itself;
    // otherwise it is added to the stretched span.
    Vec2 size = (aMax - aMin) + sizeDelta;
    if (pivotInParent) {
        // The offset is measured from the point that lies at the pivot's fraction between the two
        // anchors.
        Vec2 ref = aMin + (aMax - aMin) * pivot;
        *pivotInParent = ref + anchoredPosition();
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (laidOut) return laidOutRect;
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Rect r = rect();
    const Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vec4 p = toWindow * Vec4(local[i], 0, 1);
        out[i] = {p.x, p.y};
    }
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    if (!laidOut) return false;
    // toWindow is affine in x, y; invert its 2x2 part
    float a = toWindow[0][0], b = toWindow[1][0], c = toWindow[0][1], d = toWindow[1][1];
    float det = a * d - b * c;
    // A scale of zero on either axis flattens the matrix, so no inverse exists; local is left
    // untouched.
    if (glm::abs(det) < 1e-12f) return false;
    // The pointer's y runs up while toWindow yields y down, so y is flipped before the translation
    // is removed.
    Vec2 w{screen.x, static_cast<float>(Screen::height) - screen.y};
    Vec2 t{w.x - toWindow[3][0], w.y - toWindow[3][1]};
    local = {(d * t.x - b * t.y) / det, (-c * t.x + a * t.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

} // namespace engine::ui
