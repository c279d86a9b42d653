#pragma once
#include <map>

#include "platform/core/behaviour.h"
#include "runner/player_action.h"
#include "runner/player_action_change_line.h"
#include "runner/player_action_fly.h"
#include "runner/player_action_jump.h"
#include "runner/player_action_roll.h"
#include "runner/player_action_run.h"

namespace tavrin {

// The hero's action state machine: one current action per group. Vertical actions
// (run, jump, roll, fly) share group 1, the two lane changes group 2, so a lane
// change can run beside any of the others.
class PlayerActionRoot : public engine::Behaviour {
public:
    static constexpr int ACTION_GROUP_Y = 1;
    static constexpr int ACTION_GROUP_XZ = 2;

    PlayerAction_Jump action_jump;
    PlayerAction_Fly action_fly;
    PlayerAction_Run action_run;
    PlayerAction_Roll action_roll;
    PlayerAction_ChangeLineLeft action_changeLineLeft;
    PlayerAction_ChangeLineRight action_changeLineRight;
    std::map<int, PlayerAction*> curActions;

    // the controller the actions move; found on this object when not given
    PlayerController* controller = nullptr;

    void Init();
    void ActionUpdate();
    void ChangeAction(PlayerAction& action);
    void ForceChangeAction(PlayerAction& action);
    void NextAction(PlayerAction& action);
    void RemoveAction(PlayerAction& action) { RemoveAction(action.groupId); }
    void RemoveAction(int groupId) { curActions.erase(groupId); }
    PlayerAction* Current(int groupId) const {
        auto it = curActions.find(groupId);
        return it == curActions.end() ? nullptr : it->second;
    }

    void Jump(bool bigJump);
    void Roll();
    void Fly();
    void ChangeLine_Left();
    void ChangeLine_Right();
    void ForceRun() { ForceChangeAction(action_run); }
};

} // namespace tavrin
