/*
 * Keeps the on/off value of switches and makes the toggles of a group exclusive. Clicks and
 * setters end in Apply, which updates the mark, stores the value, tells the group and then fires
 * the event. The group switches the others off through set_isOn, so their listeners run before
 * those of the toggle just switched on, even when that one was set without notifying.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace engine::ui {

void Toggle::Apply(bool on, bool notify) {
    if (graphic) graphic->set_enabled(on);
    // The mark is set before this test, so it is brought into line even when the value stays the
    // same.
    if (isOn_ == on) return;
    isOn_ = on;
    if (on && group_) group_->NotifyOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::set_isOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::set_group(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (group_) {
        group_->Register(this);
        if (isOn_) group_->NotifyOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // in a group that must keep one on, clicking the one that is on does nothing
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    set_isOn(!isOn_);
}

void Toggle::OnEnable() {
    if (graphic) graphic->set_enabled(isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
    group_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyOn(Toggle* on) {
    // Iterates over a copy because listeners fired by set_isOn may change the group's membership.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->isOn()) t->set_isOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->set_group(nullptr);
}

} // namespace engine::ui
