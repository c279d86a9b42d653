#pragma once
#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

// A picture (or a plain colour block when there is no sprite).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;     // 0..1
    bool fillClockwise = true;  // radial fills
    bool preserveAspect = false;

    // Size of the rectangle set to the sprite's pixel size (1 canvas unit per pixel at 100 pixels per unit).
    void SetNativeSize();
    void Emit(const RectTransform& rt, float alpha, std::vector<Quad2D>& out) override;
};

} // namespace engine::ui
