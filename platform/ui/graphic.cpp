#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

} // namespace engine::ui
