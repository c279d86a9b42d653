#pragma once
#include <functional>

#include "runner/player_action.h"

namespace tavrin {

// Running on the ground, including the short landing after dropping off a raised road.
class PlayerAction_Run : public PlayerAction {
public:
    bool m_highDownFlag = false;
    float m_landTime = 0.1f;
    float m_landTimeTemp = 0;
    // run once when a drop's landing finishes (a jump asked for during the drop)
    std::function<void()> highDownLandCallBack;

    bool highDownFlag() const { return m_highDownFlag; }

    void Init(PlayerActionRoot& root) override;
    void ActionEnter() override;
    void ActionUpdate() override;
    void ActionInterrupt() override;
};

} // namespace tavrin
