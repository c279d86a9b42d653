#pragma once
// A town cloud bobbing up and down with its own speed and period.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tavrin {

class CloudController : public engine::Behaviour {
public:
    engine::Vec2 speedRange{0.04f, 0.08f};    // world units a second
    engine::Vec2 intervalRange{3.f, 6.f};     // seconds between turns
    uint32_t seed = 1;                        // its own draw: the game's sequence stays as it is

    void Start() override;
    void Update() override;
    float speed() const { return speed_; }
    float interval() const { return interval_; }

private:
    float speed_ = 0, interval_ = 1, floatTime_ = 0;
};

} // namespace tavrin
