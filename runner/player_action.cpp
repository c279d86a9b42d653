/*
 * Keeps the active flag, running time and queued-repeat count of a movement, and tells the root
 * what follows when it ends. Init must come first, because controller() and ActionExit reach the
 * root through the pointer it stores.
 */
#include "runner/player_action.h"

#include "platform/time/time.h"
#include "runner/player_action_root.h"

namespace tavrin {

PlayerController& PlayerAction::controller() const { return *actoinRoot->controller; }

void PlayerAction::Init(PlayerActionRoot& r) {
    actionActive = false;
    actionActiveTime = 0;
    actoinRoot = &r;
}

void PlayerAction::ActionEnter() {
    actionActiveTime = 0;
    actionActive = true;
}

void PlayerAction::ActionContinueEnter() {
    if (continueEnterFlag && m_continueEnterCount < maxContinueEnterCount) ++m_continueEnterCount;
}

void PlayerAction::ClearContinueCount() { m_continueEnterCount = 0; }

void PlayerAction::ActionUpdate() { actionActiveTime += engine::Time::deltaTime; }

void PlayerAction::ActionInterrupt() {
    actionActiveTime = 0;
    actionActive = false;
    // Otherwise a later exit would replay repeats queued before the interruption.
    m_continueEnterCount = 0;
}

void PlayerAction::ActionExit() {
    actionActiveTime = 0;
    actionActive = false;
    // With 2 repeats queued, two exits restart the action at time 0; the third moves on to
    // returnAction or removes the group's action.
    if (continueEnterFlag && m_continueEnterCount > 0) {
        --m_continueEnterCount;
        ActionEnter();  // stays the group's current action
    } else if (returnAction) {
        actoinRoot->NextAction(*returnAction);
    } else {
        actoinRoot->RemoveAction(groupId);
    }
}

} // namespace tavrin
