/*
 * Answers the animator's state changes by resetting flags through PlayerAnimationController, so a
 * flag raised by game code starts its state once. States are matched by full path, which must
 * equal the path used in BuildHeroController. Both handlers return at once until
 * PlayerAnimationController::Init has set animatorController.
 */
#include "runner/player_animation_call_back.h"

#include "platform/anim/animator.h"
#include "runner/player_animation_controller.h"
#include "runner/player_controller.h"

namespace tavrin {

void PlayerAnimationCallBack::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int) {
    auto* a = animatorController;
    if (!a) return;
    if (info.IsName("BaseLayer.run")) {
        a->ResetRunBool();
        a->ResetReviveBool();
        if (auto* pc = PlayerController::Instance) pc->OnEnterRunAnimation();
    } else if (info.IsName("BaseLayer.roll")) {
        a->ResetRollTrigger();
    } else if (info.IsName("BaseLayer.Rchangeline")) {
        a->ResetSlideRight();
    } else if (info.IsName("BaseLayer.Lchangeline")) {
        a->ResetSlideLeft();
    } else if (info.IsName("BaseLayer.die01") || info.IsName("BaseLayer.die02") || info.IsName("BaseLayer.die03") ||
               info.IsName("BaseLayer.die04")) {
        // The transitions into die01 to die04 test this number from any state; left at 2, it could
        // send a revived hero back into die02.
        a->ResetNormalDead();
        a->ResetHighDownBool();
    } else if (info.IsName("BaseLayer.jump_up")) {
        a->ResetJumpBool();
    } else if (info.IsName("BaseLayer.roll2")) {
        a->ResetJumpToRollBool();
    } else if (info.IsName("BaseLayer.highDown.JumpL")) {
        a->ResetJumpLBool();
    } else if (info.IsName("BaseLayer.highDown.JumpR")) {
        a->ResetJumpRBool();
    } else if (info.IsName("BaseLayer.highDown.highdown_land")) {
        a->ResetHighDownLandBool();
    } else if (info.IsName("BaseLayer.fly.takeOff")) {
        // Clears Fly but not FlyFlag, whose loss would end the flight animation.
        a->ResetFlyBool();
    } else if (info.IsName("BaseLayer.happyRun")) {
        a->ResetHappyRun();
    }
}

void PlayerAnimationCallBack::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int) {
    auto* a = animatorController;
    if (!a) return;
    // Cleared again on exit, since a flag raised during the slide would start another one as soon
    // as run is back.
    if (info.IsName("BaseLayer.Rchangeline")) {
        a->ResetSlideRight();
    } else if (info.IsName("BaseLayer.Lchangeline")) {
        a->ResetSlideLeft();
    } else if (info.IsName("BaseLayer.run")) {
        if (auto* pc = PlayerController::Instance) pc->OnExitRunAnimation();
    } else if (info.IsName("BaseLayer.fly.landDown")) {
        if (a->jiangluosanT) a->jiangluosanT->gameObject().SetActive(false);
    }
}

} // namespace tavrin
