#pragma once
#include "platform/anim/animated_alpha.h"
#include "platform/core/component.h"

namespace engine::ui {

// Fades and switches off a whole branch of the interface at once.
class CanvasGroup final : public Component, public AnimatedAlpha {
public:
    CanvasGroup() { AddRole(kRoleCanvasGroup); }
    void SetAnimatedAlpha(float a) override { alpha = a; }
    float alpha = 1.f;            // multiplies every graphic below
    bool interactable = true;     // false: selectables below ignore the pointer
    bool blocksRaycasts = true;   // false: graphics below are not hit
};

} // namespace engine::ui
