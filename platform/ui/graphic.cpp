/*
 * Finds a graphic's RectTransform by role and has UiSystem forget its hits on destruction.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/ui_system.h"

#include "platform/core/game_object.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return Component::WithRole<RectTransform>(gameObject(), kRoleRectTransform);
}

Graphic::~Graphic() { UiSystem::ForgetHits(); }

} // namespace engine::ui
