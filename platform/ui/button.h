#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine::ui {

// Fires onClick when a press is released over it; the pressed look darkens its graphic.
class Button : public Selectable {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData&) override;
    // As if the player clicked it (does nothing when not interactable).
    void Press();
};

} // namespace engine::ui
