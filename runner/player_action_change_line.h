#pragma once
#include "runner/player_action.h"
#include "runner/player_enums.h"

namespace tavrin {

// A change of lane; the left and right ones differ only in side.
class PlayerAction_ChangeLine : public PlayerAction {
public:
    float changeType = 0;  // -1 left, +1 right
    float targetPos = 0;   // across-road coordinate where the change ends

    void Init(PlayerActionRoot& root) override;
    void ActionEnter() override;
    void ActionContinueEnter() override;
    void ActionUpdate() override;
    void ActionInterrupt() override;
    void ActionExit() override;

protected:
    explicit PlayerAction_ChangeLine(float type) : changeType(type) {}
    bool left() const { return changeType < 0; }
    PlayerLane side() const { return left() ? PlayerLane_Left : PlayerLane_Right; }
    // the lane after this change: towards its side by one, never past the edge
    void UpdateLane();
};

class PlayerAction_ChangeLineLeft : public PlayerAction_ChangeLine {
public:
    PlayerAction_ChangeLineLeft() : PlayerAction_ChangeLine(-1.f) {}
};

class PlayerAction_ChangeLineRight : public PlayerAction_ChangeLine {
public:
    PlayerAction_ChangeLineRight() : PlayerAction_ChangeLine(1.f) {}
};

} // namespace tavrin
