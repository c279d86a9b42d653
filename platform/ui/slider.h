#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, left to right, dragged with the pointer.
// fillRect is stretched from the left to the value; handleRect sits at the value.
class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void set_minValue(float v) { min_ = v; set_value(value_); }
    void set_maxValue(float v) { max_ = v; set_value(value_); }
    bool wholeNumbers() const { return whole_; }
    void set_wholeNumbers(bool w) { whole_ = w; set_value(value_); }

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); fires onValueChanged when it changes.
    void set_value(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void set_normalizedValue(float t);

    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

} // namespace engine::ui
