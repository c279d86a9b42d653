#pragma once
// Props: coins, boxes, medals and power-ups, what each does when taken, the
// magnet pull and driving props.
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/box_collider.h"
#include "platform/time/routine.h"
#include "track/new_item_base.h"

namespace tavrin {

class NewItemBaseProps : public NewItemBase {
public:
    NewItemBaseProps() { itemType = Coin; }
    bool isCanBeAbsorb = false;
    bool isMovingObstacle = false;
    float speed = 5;
    engine::Vec3 runDirect{0, 0, 1};
    bool inMoving = false;
    engine::Vec3 velocity{0, 0, 0};
    float magnetTime = 0, magnetCountTime = 0, maxMagnetMoveTime = 0;

    void GetItem(engine::Transform& colTrans) override;
    void PlayItemAnimation() override;
    void Init() override { isUseAbsorbing = false; }
    void Reset() override { isUseAbsorbing = false; }
    void UseAbsorbAnim(engine::Transform& target) override;
    void Update() override;
    virtual void HideObj() { gameObject().SetActive(false); }
    virtual void BeAttackedAnimation() {}

protected:
    void OnItemActivate() override { inMoving = false; }
    void OnItemDeactivate() override {
        isMovingObstacle = false;
        inMoving = false;
        // a pull ends with the prop taken and hidden, which also ends its routine
        isUseAbsorbing = false;
    }
    void DrivePropOrSpin();

private:
    engine::Routine AbsorbRoutine(engine::Transform* target);
};

class CoinProps : public NewItemBaseProps {
public:
    CoinProps() {
        itemType = Coin;
        isCanBeAbsorb = true;
    }
    void GetItem(engine::Transform& colTrans) override;
    void Init() override { isUseAbsorbing = false; }
    void Reset() override { isUseAbsorbing = false; }
    void Update() override;

protected:
    void OnItemActivate() override;
    void OnItemDeactivate() override;

private:
    // turns the look (the first child) and the touch box by `to` from their made pose
    void Spin(engine::Quat to);
    engine::Quat spin_{1, 0, 0, 0};
    engine::Quat lookPose_{1, 0, 0, 0};
    bool lookPoseKnown_ = false;
    engine::BoxCollider* box_ = nullptr;
    engine::Transform* look_ = nullptr;
    unsigned long lookHierarchy_ = ~0ul;
};

// The root of a coin group template; drives the whole group once started.
class CoinGroup : public engine::Behaviour {
public:
    bool isMovingCoin = false;
    float coinSpeed = 0;
    engine::Vec3 runDirect{0, 0, 1};
    bool inMoving = false;

    void CoinStartMove();
    void Update() override;
    void OnEnable() override { inMoving = false; }
    void OnDisable() override { inMoving = false; }
};

// Spins its object about its forward axis.
class ItemLight : public engine::Behaviour {
public:
    void Update() override;
};

} // namespace tavrin
