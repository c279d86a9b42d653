#pragma once
#include <deque>

#include "runner/player_action.h"

namespace tavrin {

class PlayerAction_Jump : public PlayerAction {
public:
    int jumpStatus = 0;  // 0 rising, 1 falling or landing
    bool bigJumpFlag = false;
    float m_jumpHeight = 0;
    float m_landTime = 0.1f;
    float m_landTimeTemp = 0;
    // one big-jump flag per request not yet started
    std::deque<bool> continueBigJumpFlag;

    void Init(PlayerActionRoot& root) override;
    void ActionEnter() override;
    void ActionUpdate() override;
    void ActionInterrupt() override;
    void ActionExit() override;
    void StartFall() { jumpStatus = 1; }

private:
    void ClearFlags();
};

} // namespace tavrin
