/*
 * Declares the roll, a timed action that ends itself once its active time reaches animTime, one
 * second here.
 */
#pragma once
#include "runner/player_action.h"

namespace tavrin {

class PlayerAction_Roll : public PlayerAction {
public:
    static constexpr float ROLL_TIME = 1.0f;
    static constexpr float JUMP_ROLL_TIME = 1.0f;
    float animTime = ROLL_TIME;

    void Init(PlayerActionRoot& root) override;
    void ActionEnter() override;
    void ActionUpdate() override;
};

} // namespace tavrin
