#pragma once
// Base of the pointer-driven widgets: interactable flag and the tint of its
// target graphic (normal, pressed = darker, disabled = greyed).
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_handler.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour, public PointerHandler {
public:
    Selectable() { AddRole(kRoleSelectable); }
    ColorBlock colors;
    // The graphic tinted by the state; the graphic on this object when null.
    Graphic* targetGraphic = nullptr;

    bool interactable() const { return interactable_; }
    void set_interactable(bool v) { interactable_ = v; }
    bool pressed() const { return pressed_; }
    // interactable, enabled, in an active object and no canvas group switching it off
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    bool AcceptsPointer() const override { return IsInteractable(); }

    // called by the layout walk
    void RefreshTint(bool groupInteractable);
    void OnDisable() override;
    ~Selectable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool groupInteractable_ = true;
};

} // namespace engine::ui
