#pragma once
// Base of the drawn interface pieces (Image, Text). A graphic sits on an
// object with a RectTransform below a Canvas and is drawn in hierarchy order.
#include <vector>

#include "platform/anim/animated_alpha.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

class Graphic : public Behaviour, public AnimatedAlpha {
public:
    Graphic() { AddRole(kRoleGraphic); }
    // the hit targets of the last layout may hold it: they are dropped
    ~Graphic() override;
    // animation clips fade interface pieces through their colour alpha
    void SetAnimatedAlpha(float a) override { color.a = a; }
    Color color = Color::White();
    // Takes part in pointer hit tests (blocks what lies below, even when transparent).
    bool raycastTarget = true;

    // Set by a Selectable that uses this graphic (pressed look); multiplies color.
    Color tint = Color::White();

    RectTransform* rectTransform() const;
    // Appends the quads of this graphic for a rectangle already laid out.
    // `alpha` is the product of the canvas groups above it.
    virtual void Emit(const RectTransform& rt, float alpha, std::vector<Quad2D>& out) = 0;

protected:
    Color EffectiveColor(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }
};

} // namespace engine::ui
