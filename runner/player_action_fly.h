#pragma once
#include "runner/player_action.h"

namespace tavrin {

class PlayerAction_Fly : public PlayerAction {
public:
    int flyStatus = 0;  // 0 climb, 1 cruise, 2 descent

    void Init(PlayerActionRoot& root) override;
    void ActionEnter() override;
    void ActionUpdate() override;
    void ActionInterrupt() override;
    void ActionExit() override;
    void StartFall();

private:
    void EndFlight();
    // the flight's length, read from the profile once per flight (-1: not yet)
    float flightTime_ = -1.f;
};

} // namespace tavrin
