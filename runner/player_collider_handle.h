#pragma once
// The hero's contacts: body hits on road surfaces set the height level, the hero
// trigger's overlaps enter and leave road pieces and meet hazards and markers.
#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace tavrin {

class PlayerController;

class PlayerColliderHandle : public engine::Behaviour {
public:
    PlayerController* controller = nullptr;  // found on this object when not given

    void OnControllerColliderHit(engine::ControllerColliderHit& hit) override;
    // from the hero trigger (see PlayerTriggerRelay)
    void TriggerEnter(engine::Collider& other, engine::Transform& heroTrigger);
    void TriggerExit(engine::Collider& other);

private:
    PlayerController& pc();
};

// Sits on the hero's "Player" trigger and hands its overlaps to the handle on the hero.
class PlayerTriggerRelay : public engine::Behaviour {
public:
    PlayerColliderHandle* handle = nullptr;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace tavrin
