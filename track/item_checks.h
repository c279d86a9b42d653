#pragma once
// The hero's magnet and look-ahead volumes: they wake items before the hero
// reaches them.
#include "platform/core/behaviour.h"

namespace tavrin {

class NewMagnetCheck : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class MovingCheck : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class GrowCheck : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace tavrin
