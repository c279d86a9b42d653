#pragma once
// A sprite drawn in its object's x/y plane (the 2D town). Sizes come from the
// sprite's pixel rect and pixelsPerUnit, scaled by the transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    explicit SpriteRenderer(std::shared_ptr<Sprite> s);
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;   // higher draws later (on top)
    bool flipX = false;
    bool flipY = false;
    bool enabled = true;

    bool isVisible() const;
    // the four world corners: bottom-left, bottom-right, top-right, top-left (before flipping)
    void WorldCorners(Vec3 out[4]) const;
    // size in world units before the transform's scale
    Vec2 localSize() const;
    uint64_t sequence() const { return sequence_; }
    static const std::vector<SpriteRenderer*>& all();

private:
    void Register();
    uint64_t sequence_ = 0;
};

} // namespace engine
