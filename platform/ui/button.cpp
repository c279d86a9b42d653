/*
 * Routes clicks and direct calls through one interactable check before onClick.
 */
#include "platform/ui/button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine::ui
