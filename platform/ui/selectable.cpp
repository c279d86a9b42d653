/*
 * Combines the widget's own flag, its group's flag and its active state into one interactable
 * answer, which gates presses and picks the tint. RefreshTint must run again before a changed
 * state becomes visible.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable_ && groupInteractable_ && isActiveAndEnabled();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::RefreshTint(bool groupInteractable) {
    // Stored first, since IsInteractable below reads it.
    groupInteractable_ = groupInteractable;
    Graphic* g = targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed, so a widget switched off mid-press still looks disabled.
    if (!IsInteractable()) g->tint = colors.disabledColor;
    else if (pressed_) g->tint = colors.pressedColor;
    else g->tint = colors.normalColor;
}

void Selectable::OnDisable() {
    pressed_ = false;
    EventSystem::current().Forget(gameObject());
}

Selectable::~Selectable() { EventSystem::current().Forget(gameObject()); }

} // namespace engine::ui
