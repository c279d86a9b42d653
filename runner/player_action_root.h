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
    // the current action of each group (two groups: a fixed table, changed every
    // lane change and jump without touching the heap)
    struct ActionSlots {
        PlayerAction* slot[ACTION_GROUP_XZ + 1] = {};
        PlayerAction*& operator[](int groupId) { return slot[Index(groupId)]; }
        PlayerAction* at(int groupId) const { return slot[Index(groupId)]; }
        void erase(int groupId) { slot[Index(groupId)] = nullptr; }
        void clear() {
            for (auto*& a : slot) a = nullptr;
        }
        static int Index(int groupId) { return groupId >= 0 && groupId <= ACTION_GROUP_XZ ? groupId : 0; }
    } curActions;

    // the controller the actions move; found on this object when not given
    PlayerController* controller = nullptr;

    void Init();
    void ActionUpdate();
    void ChangeAction(PlayerAction& action);
    void ForceChangeAction(PlayerAction& action);
    void NextAction(PlayerAction& action);
    void RemoveAction(PlayerAction& action) { RemoveAction(action.groupId); }
    void RemoveAction(int groupId) { curActions.erase(groupId); }
    PlayerAction* Current(int groupId) const { return groupId > 0 ? curActions.at(groupId) : nullptr; }

    void Jump(bool bigJump);
    void Roll();
    void Fly();
    void ChangeLine_Left();
    void ChangeLine_Right();
    void ForceRun() { ForceChangeAction(action_run); }
};

} // namespace tavrin
