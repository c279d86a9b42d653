/*
 * Gives props, coins and lights their behaviour: what a pickup grants, how a magnet pulls an item
 * in, and how items drive or spin. A pickup ends in GetItem, which AbsorbRoutine also calls when a
 * pull finishes; it hands the reward to the hero, the run's GameData or the player's profile, then
 * hides the item. Driving begins once PlayItemAnimation or CoinStartMove sets inMoving, and Update
 * then moves the item frame by frame. Coins replace both pickup and update, and keep their
 * rotation in spin_, applied through Spin.
 */
#include "track/new_item_base_props.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"
#include "profile/new_player_data.h"
#include "runner/game_data.h"
#include "runner/player_animation_controller.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/tags.h"
#include "track/track_links.h"

namespace tavrin {

using engine::Quat;
using engine::Vec3;

namespace {
void Mission(const char* name) { CallLink(RunLinks::Get().addDailyNums, std::string_view(name), 1); }
void Sound(const char* name) { CallLink(RunLinks::Get().playSound, std::string(name), 1.f); }
void HappyRun(PlayerController* pc) {
    if (pc && pc->animationController) pc->animationController->SetHappyRun();
}
void PlayCoinEffect(PlayerController* pc) {
    if (!pc || !pc->getCoin) return;
    if (!pc->getCoin->activeSelf()) pc->getCoin->SetActive(true);
    if (auto* ps = pc->getCoin->GetComponent<engine::ParticleSystem>()) ps->Play();
}

// A critically damped spring step towards `target` (the usual smooth damp).
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the caller passes a smoothing time of 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * exp;
    Vec3 out = target + (change + temp) * exp;
    // never overshoot the target
    if (glm::dot(target - current, out - target) > 0) {
        out = target;
        // out equals target here, so the velocity becomes zero; the floor on dt avoids 0 / 0 in a
        // frame of no length.
        velocity = (out - target) / std::max(dt, 1e-6f);
    }
    return out;
}
} // namespace

// The hero may be missing, and the cases that need one test for it, but GameData must exist. Kinds
// without a case return early and so are not hidden.
void NewItemBaseProps::GetItem(engine::Transform&) {
    auto* pc = PlayerController::Instance;
    auto& gd = *GameData::Instance();
    switch (itemType) {
    case BigBox:
        NewPlayerData::Instance().GetTB(TBType::BigTB);
        if (auto& f = TrackLinks::Get().updateBoxShow) f();
        HappyRun(pc);
        gd.ReportPickup("box");
        break;
    case BroleMedal: {
        auto& p = NewPlayerData::Instance();
        // Medals go to the player's profile, not the run, and are saved at once.
        p.SetMat_BroleNum(p.GetMat_BroleNum() + 1);
        p.SaveData();
        gd.ReportPickup("shieldMedal");
        break;
    }
    case MagnetMedal: {
        auto& p = NewPlayerData::Instance();
        p.SetMat_MagNum(p.GetMat_MagNum() + 1);
        p.SaveData();
        gd.ReportPickup("magnetMedal");
        break;
    }
    case AirplaneMedal: {
        auto& p = NewPlayerData::Instance();
        p.SetMat_PlaneNum(p.GetMat_PlaneNum() + 1);
        p.SaveData();
        gd.ReportPickup("planeMedal");
        break;
    }
    case DoubleCoinMedal: {
        auto& p = NewPlayerData::Instance();
        p.SetMat_DoubleNum(p.GetMat_DoubleNum() + 1);
        p.SaveData();
        gd.ReportPickup("doubleCoinMedal");
        break;
    }
    case Brole:
        Mission("Mission_BroleNums");
        if (pc) pc->PlayerBroleChange(1);
        Sound("brole");
        gd.ReportPickup("shield");
        break;
    case Magnet:
        if (pc) pc->StartMagnetCheck();
        Mission("Mission_MagnetNums");
        gd.ReportPickup("magnet");
        break;
    case Airplane:
        if (pc) pc->PlayStartFly();
        gd.AddFlyTimes(1);
        Mission("Mission_FlyNums");
        gd.ReportPickup("plane");
        break;
    case DoubleCoin:
        Mission("Mission_DoubleCoinNums");
        if (pc) pc->StartDoubleCoin();
        gd.ReportPickup("doubleCoin");
        break;
    case DoubleScore:
        if (pc) pc->StartDoubleScore();
        gd.ReportPickup("doubleScore");
        break;
    case CoinHeap: {
        Sound("getCoin5");
        // Grows with difficulty up to a cap: difficulty 1 gives 100, 5 gives 300, and 7 would give
        // 400 but stays at 300.
        const int n = std::min(50 * gd.roadDifficulty + 50, 300);
        if (auto& f = TrackLinks::Get().showMissionReward) f(n);
        gd.AddCoin(static_cast<float>(n), "coinHeap");
        PlayCoinEffect(pc);
        HappyRun(pc);
        break;
    }
    default:
        return;  // no effect: the prop stays
    }
    HideObj();
}

void NewItemBaseProps::PlayItemAnimation() {
    if (!isMovingObstacle || inMoving) return;
    runDirect = Vec3(0, 0, -1);
    inMoving = true;
}

void NewItemBaseProps::DrivePropOrSpin() {
    if (GameData::Instance()->pauseRun) return;
    const float dt = engine::Time::smoothDeltaTime;
    auto& t = transform();
    if (isMovingObstacle && inMoving) {
        // The direction is turned by the prop's own rotation, so -z here means the prop's local
        // -z. A driving prop does not spin.
        t.set_localPosition(t.localPosition() + t.localRotation() * (runDirect * (speed * dt)));
    } else if ((itemType == BigBox || itemType == CoinHeap) && t.childCount() > 0) {  // kind first: a coin's frame reads no children
        auto& child = t.GetChild(0);
        child.Rotate(itemType == BigBox ? Vec3(0, 0, -80.f * dt) : Vec3(0, -80.f * dt, 0));
    }
}

void NewItemBaseProps::Update() { DrivePropOrSpin(); }

void NewItemBaseProps::UseAbsorbAnim(engine::Transform& target) {
    if (!isCanBeAbsorb || !gameObject().activeInHierarchy()) return;
    // A second request restarts the pull, so two routines never move the same prop at once.
    StopRoutine("Absorb");
    StartRoutine("Absorb", AbsorbRoutine(&target));
}

// Pulls the prop to the target and then collects it. The target is read again on every frame, so
// its transform has to outlive the routine.
engine::Routine NewItemBaseProps::AbsorbRoutine(engine::Transform* target) {
    isUseAbsorbing = true;
    magnetTime = 0.5f;
    magnetCountTime = 0;
    maxMagnetMoveTime = 0.3f;
    velocity = Vec3(0);
    for (;;) {
        auto& t = transform();
        const float dt = engine::Time::smoothDeltaTime;
        t.set_position(SmoothDamp(t.position(), target->position() + Vec3(0, 2, 0), velocity, magnetTime, dt));
        // Shrinks per frame, not per second, from 0.5 to about 0.1 in eight frames, so the pull
        // tightens as it goes.
        if (magnetTime > 0.1f) magnetTime -= 0.05f;
        magnetCountTime += dt;
        const float near = glm::length(t.position() - (target->position() + Vec3(0, 0.5f, 0)));
        // The time limit of 0.3 seconds collects the prop even if it never gets close. GetItem
        // receives the target, and a coin pays out only if that object carries the player tag.
        if (near < 0.3f || magnetCountTime > maxMagnetMoveTime) {
            GetItem(*target);
            if (itemType == Coin) GameData::Instance()->AddMagnetGetCoin(1);
            co_await engine::NextFrame();
            Reset();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// ---- coins ----

void CoinProps::OnItemActivate() {
    NewItemBaseProps::OnItemActivate();
    Spin(Quat(1, 0, 0, 0));
    // Activation goes back to the single look, so a double look has to be applied after it, as the
    // flight rows do.
    if (auto* a = gameObject().GetComponentInChildren<engine::Animator>()) a->Play("single");
}

void CoinProps::OnItemDeactivate() {
    NewItemBaseProps::OnItemDeactivate();
    Spin(Quat(1, 0, 0, 0));
}

void CoinProps::Update() {
    // coins keep spinning while the run is frozen; the look and the touch box turn, the coin
    // stays put (the same product the coin's own rotation used to be, so pickups are unchanged)
    // every coin turns by the same step in a frame: worked out once
    static float stepDt = std::numeric_limits<float>::quiet_NaN();
    static Quat step{1, 0, 0, 0};
    // The NaN start value differs from everything, itself included, so the first coin computes the
    // step. At 0.02 seconds it is -4 degrees.
    if (engine::Time::smoothDeltaTime != stepDt) {
        stepDt = engine::Time::smoothDeltaTime;
        step = engine::mathf::EulerToQuat(Vec3(0, -200.f * stepDt, 0));
    }
    Spin(spin_ * step);
    DrivePropOrSpin();
}

void CoinProps::Spin(Quat to) {
    // Normalizing on each step keeps rounding errors from building up over many small turns.
    spin_ = glm::normalize(to);  // kept as a transform keeps its rotation
    if (!box_) box_ = gameObject().GetComponent<engine::BoxCollider>();
    if (box_) box_->rotation = spin_;
    // the look is found again only after some hierarchy changed
    if (lookHierarchy_ != engine::Transform::hierarchyChanges) {
        // The child's pointer is looked up again here because a hierarchy change may have replaced
        // or removed it.
        auto& t = transform();
        look_ = t.childCount() > 0 ? &t.GetChild(0) : nullptr;
        lookHierarchy_ = engine::Transform::hierarchyChanges;
    }
    if (!look_) return;
    auto& look = *look_;
    // The look's own rotation is taken once, before the first spin is written to it. Reading it
    // later would add the spin on top of itself.
    if (!lookPoseKnown_) {
        lookPose_ = look.localRotation();
        lookPoseKnown_ = true;
    }
    look.set_localRotation(spin_ * lookPose_);
}

void CoinProps::GetItem(engine::Transform& colTrans) {
    // A touch by anything but the player hides the coin without paying for it.
    if (colTrans.gameObject().CompareTag(tags::kPlayer)) {
        auto& gd = *GameData::Instance();
        auto* pc = PlayerController::Instance;
        gd.coinSoundIndex += 1;
        Sound("getCoin5");
        const float n = pc && pc->doubleCoin ? 2.f : 1.f;
        gd.AddCoin(n);
        if (pc && pc->isFlying()) gd.AddFlyCoints(n);
        PlayCoinEffect(pc);
        CallLink(RunLinks::Get().runEvent, "coin", n);
    }
    HideObj();
}

// ---- coin groups and lights ----

void CoinGroup::CoinStartMove() {
    if (!isMovingCoin || inMoving) return;
    runDirect = Vec3(0, 0, -1);
    inMoving = true;
}

void CoinGroup::Update() {
    if (!inMoving || GameData::Instance()->pauseRun) return;
    auto& t = transform();
    // Moving the parent carries the coins along, so their layout within the group is kept.
    t.set_localPosition(t.localPosition() + t.localRotation() * (runDirect * (coinSpeed * engine::Time::smoothDeltaTime)));
}

// Does not test pauseRun, so lights keep turning while the run is paused.
void ItemLight::Update() { transform().Rotate(Vec3(0, 0, -100.f * engine::Time::smoothDeltaTime)); }

} // namespace tavrin
