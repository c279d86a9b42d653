/*
 * Decides which action holds each group's slot and starts it there. ChangeAction weighs a request
 * against the current action's priority and flags, while ForceChangeAction and NextAction skip
 * that test. The slot is written before ActionEnter runs, so an action that ends itself while
 * entering is already the current one. Init has to come first: it ties the actions to this root
 * and starts running.
 */
#include "runner/player_action_root.h"

#include "runner/player_controller.h"
#include "runner/run_links.h"

namespace tavrin {

namespace {
void Sound(const char* name) { CallLink(RunLinks::Get().playSound, name, 1.f); }
} // namespace

void PlayerActionRoot::Init() {
    if (!controller) controller = gameObject().GetComponent<PlayerController>();
    PlayerAction* all[] = {&action_jump, &action_fly, &action_run, &action_roll, &action_changeLineLeft,
                           &action_changeLineRight};
    for (auto* a : all) a->Init(*this);
    action_jump.returnAction = &action_run;
    action_fly.returnAction = &action_run;
    action_roll.returnAction = &action_run;
    action_changeLineLeft.returnAction = nullptr;
    action_changeLineRight.returnAction = nullptr;
    curActions.clear();
    curActions[ACTION_GROUP_Y] = &action_run;
    action_run.ActionEnter();
}

void PlayerActionRoot::ActionUpdate() {
    // the group-1 update may change group 2 (and back), so look each up when its turn comes
    if (auto* a = Current(ACTION_GROUP_Y)) a->Update();
    if (auto* a = Current(ACTION_GROUP_XZ)) a->Update();
}

void PlayerActionRoot::ChangeAction(PlayerAction& action) {
    PlayerAction* cur = Current(action.groupId);
    if (!cur) {
        curActions[action.groupId] = &action;
        action.ActionEnter();
        return;
    }
    // A repeat of an active action is settled by flags: a roll starts over through interrupt_self,
    // a jump gets ActionContinueEnter, and a flight has neither flag, so the request is dropped.
    if (action.actionActive) {
        if (cur->interrupt_self) {
            cur->ActionInterrupt();
            cur->ActionEnter();
        } else if (cur->continueEnterFlag) {
            cur->ActionContinueEnter();
        }
        return;
    }
    // A jump (1) replaces running (0), and also a roll (1) because the roll allows equals; against
    // a flight (2) it is dropped.
    if (action.priority > cur->priority || (action.priority == cur->priority && cur->interrupt_prioritySame)) {
        action.preAction = cur;
        cur->ActionInterrupt();
        curActions[action.groupId] = &action;
        action.ActionEnter();
    }
}

void PlayerActionRoot::ForceChangeAction(PlayerAction& action) {
    if (action.actionActive) return;
    if (PlayerAction* cur = Current(action.groupId)) cur->ActionInterrupt();
    curActions[action.groupId] = &action;
    action.ActionEnter();
}

// Sends no ActionInterrupt to the outgoing action, so that one must have done its own cleanup
// before this call.
void PlayerActionRoot::NextAction(PlayerAction& action) {
    if (PlayerAction* cur = Current(action.groupId)) action.preAction = cur;
    curActions[action.groupId] = &action;
    action.ActionEnter();
}

void PlayerActionRoot::Jump(bool bigJump) {
    // The flag is queued first because ActionEnter takes it from the front of the queue. With one
    // request already waiting, a further press makes two flags and the trim below removes the
    // newer.
    action_jump.continueBigJumpFlag.push_back(bigJump);
    ChangeAction(action_jump);
    // keep flags only for requests still waiting: an ignored request must not leave
    // its flag behind for some later jump
    size_t waiting = action_jump.actionActive ? static_cast<size_t>(action_jump.continueEnterCount()) : 0;
    while (action_jump.continueBigJumpFlag.size() > waiting) action_jump.continueBigJumpFlag.pop_back();
    Sound("jump");
}

void PlayerActionRoot::Roll() {
    ChangeAction(action_roll);
    Sound("roll");
}

void PlayerActionRoot::Fly() {
    ChangeAction(action_fly);
    Sound("fly");
}

void PlayerActionRoot::ChangeLine_Left() {
    ChangeAction(action_changeLineLeft);
    Sound("changeLeft");
}

void PlayerActionRoot::ChangeLine_Right() {
    ChangeAction(action_changeLineRight);
    Sound("changerRight");
}

} // namespace tavrin
