/*
 * Draws a speed and a turning interval from a private seeded generator, then moves the object
 * vertically each frame and flips the direction when the interval runs out.
 */
#include "presentation/cloud_controller.h"

#include <cmath>
#include <random>

#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace tavrin {

void CloudController::Start() {
    std::minstd_rand rng(seed ? seed : 1);
    auto uniform = [&rng](engine::Vec2 r) { return r.x + (r.y - r.x) * std::uniform_real_distribution<float>(0, 1)(rng); };
    speed_ = uniform(speedRange);
    interval_ = std::max(0.2f, uniform(intervalRange));
}

void CloudController::Update() {
    const float dt = engine::Time::deltaTime;
    engine::Transform& t = transform();
    t.set_position(t.position() - engine::Vec3(0, speed_ * dt, 0));
    floatTime_ += dt;
    // True just after the timer passes the interval. Restarting at 0.2 puts it beyond the 0.1
    // margin, so one pass gives one turn: an interval of 3 turns about every 2.8 s.
    if (std::fmod(floatTime_, interval_) < 0.1f) {
        floatTime_ = 0.2f;
        speed_ = -speed_;
    }
}

} // namespace tavrin
