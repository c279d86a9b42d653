#pragma once
// Obstacles: each decides what a touch by the hero means (rolled under, jumped
// over, a graze, a used-up shield, or death), and drives along the road once a
// moving one is started.
#include "platform/core/math.h"
#include "platform/time/routine.h"
#include "track/new_item_base.h"

namespace tavrin {

class NewItemBaseObstracle : public NewItemBase {
public:
    bool isMovingObstacle = false;
    float speed = 5;
    engine::Vec3 runDirect{0, 0, 1};
    bool inMoving = false;
    engine::GameObject* chedeng = nullptr;  // lights, shown while driving

    void GetItem(engine::Transform& colTrans) override;
    void PlayItemAnimation() override;
    void Init() override;
    void Reset() override;
    void Update() override;
    void HideObj();

    // The DeathType a killing touch gives.
    int DeathType(bool changingLane) const;

protected:
    void OnItemActivate() override { inMoving = false; }
    void OnItemDeactivate() override;
    // The shield is used up on this obstacle: everything 32 ahead goes.
    void UseShield();
    // one frame of driving in local space
    void Drive();
};

// Rolls towards the hero once started.
class RollingObstracle : public NewItemBaseObstracle {
public:
    void PlayItemAnimation() override;

private:
    engine::Routine RollRoutine();
};

// Falls across the road when the hero enters its "AppearCollider".
class CollapseObstracle : public NewItemBaseObstracle {
public:
    float CollapseAngel = 90;
    void PlayItemAnimationRotate();

protected:
    void OnItemActivate() override;
};

// Rises out of the ground when the grow check meets it; always deadly without the shield.
class GrowObstracle : public NewItemBaseObstracle {
public:
    void GetItem(engine::Transform& colTrans) override;
    void PlayItemAnimation() override;

protected:
    void OnItemActivate() override;
};

} // namespace tavrin
