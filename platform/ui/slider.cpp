/*
 * Keeps one value within a range and places the fill and handle by moving their anchors. Setters
 * and pointer input all end in Apply, which clamps, stores, updates the visuals and then notifies.
 * Pointer input first becomes a fraction of the track's width.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The bounds may be given in reverse order, and std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Apply(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so setting 5 on a 0 to 1 slider already at 1 fires no event.
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::set_value(float v) { Apply(v, true); }
void Slider::SetValueWithoutNotify(float v) { Apply(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0;
    return mathf::Clamp01((value_ - min_) / (max_ - min_));
}

// On a range of 10 to 20, t = 0.25 gives 12.5, which becomes 13 with whole numbers.
void Slider::set_normalizedValue(float t) { set_value(min_ + (max_ - min_) * mathf::Clamp01(t)); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, 0};
        handleRect->anchorMax = {t, 1};
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // the track is the handle's parent when there is a handle, else the slider itself
    RectTransform* track = nullptr;
    if (handleRect && handleRect->transform().parent())
        track = handleRect->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!track) track = gameObject().GetComponent<RectTransform>();
    Vec2 local;
    if (!track || !track->ScreenPointToLocal(e.position, local)) return;
    Rect r = track->rect();
    if (r.width <= 0) return;
    // r.x is the left edge relative to the pivot: for a track 200 wide with a centred pivot it is
    // -100, so local x 50 gives 0.75.
    set_normalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnEnable() { UpdateVisuals(); }

} // namespace engine::ui
