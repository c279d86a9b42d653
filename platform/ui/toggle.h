#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off switch; `graphic` (the check mark) is shown while on.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Graphic* graphic = nullptr;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes.
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_; }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData&) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Apply(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

} // namespace engine::ui
