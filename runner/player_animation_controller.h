#pragma once
// The only writer of the hero's animation parameters; also shows the attachments
// that go with them (aeroplane, parachute, magnet) and banks the body in flight.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/time/routine.h"

namespace engine {
class Animator;
class GameObject;
class AnimatorController;
class Transform;
} // namespace engine

namespace tavrin {

class PlayerAnimationController : public engine::Behaviour {
public:
    engine::Animator* anim = nullptr;
    engine::Transform* feijiT = nullptr;        // aeroplane
    engine::Transform* jiangluosanT = nullptr;  // parachute
    engine::Transform* mangetT = nullptr;       // magnet
    // the body that banks (the model's root when not set)
    engine::Transform* bodyT = nullptr;

    void Init();

    void SetRunBool();
    void ResetRunBool();
    void SetJumpBool();
    void ResetJumpBool();
    void SetJumpFlagBool();
    void ResetJumpFlagBool();
    void SetJumpLBool();
    void ResetJumpLBool();
    void SetJumpRBool();
    void ResetJumpRBool();
    void SetSlideLeft();
    void ResetSlideLeft();
    void SetSlideRight();
    void ResetSlideRight();
    void SetRollTrigger();
    void ResetRollTrigger();
    void SetJumpToRollBool();
    void ResetJumpToRollBool();
    void SetHighDownBool();
    void ResetHighDownBool();
    void SetHighDownLandBool();
    void ResetHighDownLandBool();
    void SetFlyBool();
    void ResetFlyBool();
    void SetFlyFlagBool();
    void ResetFlyFlagBool();
    void SetEndFlyBool();
    void ResetEndFlyBool();
    void SetHappyRun();
    void ResetHappyRun();
    void SetReviveBool();
    void ResetReviveBool();
    void SetNormalDead(int deadId);
    void ResetNormalDead();
    void SetBroleBlendFloat(float broleBlend);

    void ResetFeiTransform();
    void FeiDisappear();
    void DieAnimationEnd() {}
    void SetMangetShow(bool show);
    void PauseAnimation();
    void ResumeAnimation();
    void ZRotate(bool rotateRight);
    void ResetRotate();
    void ResetAllAnim();

    // shows or hides the renderers of one body part (dizzy blinking)
    void SetBodyVisible(engine::GameObject& part, bool visible);

    bool GetBool(const char* name) const;
    int GetInteger(const char* name) const;
    float GetFloat(const char* name) const;

    // the authored graph of the hero's states
    static std::shared_ptr<engine::AnimatorController> BuildHeroController();
    // The interface figures' greetings: "Idle", "Show1".."Show5" (back to "Idle"), "run", "Run".
    static std::shared_ptr<engine::AnimatorController> BuildShowController();

private:
    void SetBool(const char* name, bool v);
    engine::Transform& body();
    engine::Routine CorZRotate();

    bool rotateZRight = true;
    engine::Vec3 rotateZDirRight{0, 0, -1};
    float maxRotateZAngle = 10;
};

} // namespace tavrin
