#pragma once
// One of the hero's movements. The root owns one of each for the hero's whole life
// and decides by group, priority and the flags below whether a request interrupts,
// restarts, queues behind or is ignored by the current action.
namespace tavrin {

class PlayerActionRoot;
class PlayerController;

class PlayerAction {
public:
    virtual ~PlayerAction() = default;

    int groupId = 0;
    int priority = 0;
    bool interrupt_prioritySame = true;
    bool interrupt_self = false;
    bool continueEnterFlag = false;
    int maxContinueEnterCount = 0;
    bool actionActive = false;
    float actionActiveTime = 0;
    PlayerAction* preAction = nullptr;
    PlayerAction* returnAction = nullptr;

    bool isCurrent() const { return actionActive; }
    int continueEnterCount() const { return m_continueEnterCount; }

    virtual void Init(PlayerActionRoot& actoinRoot);
    virtual void ActionEnter();
    virtual void ActionContinueEnter();
    virtual void ClearContinueCount();
    virtual void ActionUpdate();
    virtual void ActionInterrupt();
    virtual void ActionExit();
    // runs the action's frame only while it is active
    void Update() {
        if (actionActive) ActionUpdate();
    }

protected:
    PlayerActionRoot& root() const { return *actoinRoot; }
    PlayerController& controller() const;
    PlayerActionRoot* actoinRoot = nullptr;
    int m_continueEnterCount = 0;
};

} // namespace tavrin
