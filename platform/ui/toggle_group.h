#pragma once
#include <vector>

#include "platform/core/component.h"

namespace engine::ui {

class Toggle;

// At most one toggle of the group is on; switching it on switches the others off.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    ~ToggleGroup() override;

private:
    std::vector<Toggle*> toggles_;
};

} // namespace engine::ui
