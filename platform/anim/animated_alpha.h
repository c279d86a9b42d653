#pragma once

namespace engine {

// A component whose colour alpha an animation clip can drive (interface images,
// texts, canvas groups implement it alongside Component).
class AnimatedAlpha {
public:
    virtual ~AnimatedAlpha() = default;
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

} // namespace engine
