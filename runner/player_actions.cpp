// The six hero actions.
#include "platform/time/time.h"
#include "runner/game_data.h"
#include "runner/player_action_root.h"
#include "runner/player_animation_controller.h"
#include "runner/player_controller.h"
#include "runner/road_node.h"
#include "runner/run_links.h"
#include "runner/runner_math.h"

namespace tavrin {

using engine::Vec3;

namespace {
float SmoothDt() { return engine::Time::smoothDeltaTime; }
void Mission(const char* name) { CallLink(RunLinks::Get().addDailyNums, name, 1); }
void Event(const char* name, float value = 0) { CallLink(RunLinks::Get().runEvent, name, value); }
} // namespace

// ---- run ----

void PlayerAction_Run::Init(PlayerActionRoot& r) {
    PlayerAction::Init(r);
    groupId = PlayerActionRoot::ACTION_GROUP_Y;
    priority = 0;
    interrupt_prioritySame = true;
    interrupt_self = true;
    continueEnterFlag = false;
    maxContinueEnterCount = 0;
}

void PlayerAction_Run::ActionEnter() {
    PlayerAction::ActionEnter();
    highDownLandCallBack = nullptr;
    auto& pc = controller();
    pc.ResetMove_Y();
    pc.playerState = PlayerState_Run;
    pc.animationController->ResetHighDownBool();
}

// Works in two phases: while m_highDownFlag is false it watches for a drop, afterwards it waits
// for ground and counts the landing. With m_landTime 0.1 and frames of 0.04 s, the landing ends on
// the third grounded frame, at 0.12.
void PlayerAction_Run::ActionUpdate() {
    PlayerAction::ActionUpdate();
    auto& pc = controller();
    bool grounded = pc.IsGrounded();
    if (!m_highDownFlag) {
        // left a raised road: falling to the level below
        if (!grounded && pc.HeroPosition().y < pc.curRoadHeight) {
            m_highDownFlag = true;
            pc.animationController->SetHighDownBool();
            pc.ResetMove_Y();
        }
        return;
    }
    if (!grounded) return;
    // Zero marks the first grounded frame, so the landing flag is raised once and not on each
    // frame of the count.
    if (m_landTimeTemp == 0) {
        pc.animationController->SetHighDownLandBool();
        pc.ResetMove_Y();
    }
    m_landTimeTemp += engine::Time::deltaTime;
    if (m_landTimeTemp >= m_landTime) {
        m_highDownFlag = false;
        m_landTimeTemp = 0;
        pc.animationController->ResetHighDownBool();
        if (highDownLandCallBack) {
            // The callback is moved to a local before it runs, because it may lead back into
            // ActionEnter, which clears the member; called in place, the function could be
            // destroyed while running. The explicit null is needed since a moved-from
            // std::function has no specified content.
            auto cb = std::move(highDownLandCallBack);
            highDownLandCallBack = nullptr;
            cb();
        }
    }
}

void PlayerAction_Run::ActionInterrupt() {
    auto& pc = controller();
    pc.animationController->ResetHighDownBool();
    pc.ResetMove_Y();
    PlayerAction::ActionInterrupt();
}

// ---- jump ----

void PlayerAction_Jump::Init(PlayerActionRoot& r) {
    PlayerAction::Init(r);
    groupId = PlayerActionRoot::ACTION_GROUP_Y;
    priority = 1;
    interrupt_prioritySame = true;
    interrupt_self = false;
    continueEnterFlag = true;
    maxContinueEnterCount = 1;
}

void PlayerAction_Jump::ActionEnter() {
    PlayerAction::ActionEnter();
    // With an empty queue bigJumpFlag keeps its value, which ClearFlags set to false at the end of
    // the previous jump, so the default is a normal jump.
    if (!continueBigJumpFlag.empty()) {
        bigJumpFlag = continueBigJumpFlag.front();
        continueBigJumpFlag.pop_front();
    }
    jumpStatus = 0;
    m_landTimeTemp = 0;
    auto& pc = controller();
    pc.playerState = PlayerState_Jump;
    m_jumpHeight = bigJumpFlag ? PlayerController::BIG_JUMP_HEIGHT : PlayerController::JUMP_HEIGHT;
    pc.acceleration_y = PlayerController::ACCELERATION_Y_GRAVITY;
    pc.SetJumpMove_Y(m_jumpHeight);
    pc.MoveBody(Vec3(0, -0.01f, 0) * SmoothDt());
    pc.animationController->SetJumpBool();
    // A HighDownLand flag left over from an earlier landing would take jump_up straight to
    // highdown_land.
    pc.animationController->ResetHighDownLandBool();
    Mission("Mission_JumpNums");
    Event(bigJumpFlag ? "bigJump" : "jump", m_jumpHeight);
}

// Status 0 is the rise. It ends at the top, on touching ground, or when velocity_y is exactly 0;
// with curRoadHeight 2 and m_jumpHeight 3 the top is y 5. The same frame then goes on to the
// landing check, and the jump exits after m_landTime on the ground.
void PlayerAction_Jump::ActionUpdate() {
    PlayerAction::ActionUpdate();
    auto& pc = controller();
    if (jumpStatus == 0) {
        bool top = pc.HeroPosition().y >= m_jumpHeight + pc.curRoadHeight;
        if (pc.IsGrounded() || top || pc.velocity_y == 0.f)
            jumpStatus = 1;
        else
            return;
    }
    if (!pc.IsGrounded()) return;
    if (m_landTimeTemp == 0) pc.animationController->SetHighDownLandBool();
    m_landTimeTemp += engine::Time::deltaTime;
    if (m_landTimeTemp >= m_landTime) ActionExit();
}

void PlayerAction_Jump::ClearFlags() {
    auto& a = *controller().animationController;
    a.ResetJumpFlagBool();  // also Jump, JumpL, JumpR
    jumpStatus = 0;
    bigJumpFlag = false;
    m_landTimeTemp = 0;
}

void PlayerAction_Jump::ActionInterrupt() {
    ClearFlags();
    controller().animationController->ResetHighDownLandBool();
    // Waiting flags are dropped on an interrupt but not in ActionExit, so a repeat kept during
    // this jump still finds its big or normal choice when it enters.
    continueBigJumpFlag.clear();
    controller().ResetMove_Y();
    PlayerAction::ActionInterrupt();
}

void PlayerAction_Jump::ActionExit() {
    ClearFlags();
    controller().ResetMove_Y();
    PlayerAction::ActionExit();
}

// ---- roll ----

void PlayerAction_Roll::Init(PlayerActionRoot& r) {
    PlayerAction::Init(r);
    groupId = PlayerActionRoot::ACTION_GROUP_Y;
    priority = 1;
    interrupt_prioritySame = true;
    interrupt_self = true;
    continueEnterFlag = false;
    maxContinueEnterCount = 0;
}

void PlayerAction_Roll::ActionEnter() {
    PlayerAction::ActionEnter();
    auto& pc = controller();
    pc.ResetMove_Y();
    pc.playerState = PlayerState_Roll;
    // Each branch leads to its own animation: RollTrigger plays roll, JumpToRoll plays roll2. In
    // the air the hero is also sent down to the landing height below, so the roll doesn't wait for
    // the fall.
    if (pc.IsGrounded()) {
        pc.animationController->SetRollTrigger();
    } else {
        pc.QuickGround(pc.LandingHeightBelow(), 0);
        pc.animationController->SetJumpToRollBool();
    }
    animTime = ROLL_TIME;
    Mission("Mission_RollNums");
    Event("roll");
}

void PlayerAction_Roll::ActionUpdate() {
    PlayerAction::ActionUpdate();
    // The roll ends by time, not by its animation. ROLL_TIME equals the 1.0 seconds given to roll
    // and roll2 in BuildHeroController; change them together, or action and animation end apart.
    if (actionActiveTime >= animTime) ActionExit();
}

// ---- fly ----

void PlayerAction_Fly::Init(PlayerActionRoot& r) {
    PlayerAction::Init(r);
    groupId = PlayerActionRoot::ACTION_GROUP_Y;
    // ChangeAction can't replace a flight, since the other actions of this group stand at 0 or 1.
    // ForceChangeAction still can.
    priority = 2;
    interrupt_prioritySame = false;
    interrupt_self = false;
    continueEnterFlag = false;
    maxContinueEnterCount = 0;
}

void PlayerAction_Fly::ActionEnter() {
    // Without this check a second entry would set flyStatus back to 0 and launch the hero again in
    // mid-flight.
    if (actionActive) return;
    PlayerAction::ActionEnter();
    flyStatus = 0;
    flightTime_ = -1.f;
    auto& pc = controller();
    pc.tierRoseInFlight = false;
    pc.ResetDoubleJump();
    pc.StopDizze();
    pc.playerState = PlayerState_Fly;
    pc.animationController->SetFlyBool();
    pc.runSpeed = PlayerController::RUN_SPEED_FLY;
    // a start ramp still running would pull the flight back to running speed
    pc.startSpeedCheck = false;
    pc.acceleration_y = 0;
    pc.velocity_y = PlayerController::VELOCITY_Y_FLY_LAUNCH;
    pc.MoveBody(Vec3(0, PlayerController::VELOCITY_Y_FLY_LAUNCH, 0) * SmoothDt());
    Event("fly");
}

// Status 0 climbs to FLY_HEIGHT, where any overshoot is snapped back, status 1 cruises and status
// 2 falls until grounded. The active time isn't reset after the climb, so the climb counts toward
// the flight: with a flight time of 8, flyCoinDisappear is called each frame from 7 s and the fall
// starts at 8. That link must bear repeated calls, as StartFall and ActionExit make it too.
void PlayerAction_Fly::ActionUpdate() {
    PlayerAction::ActionUpdate();
    auto& pc = controller();
    if (flyStatus == 0) {
        if (pc.HeroPosition().y >= PlayerController::FLY_HEIGHT) {
            pc.SetHeroHeight(PlayerController::FLY_HEIGHT);
            pc.velocity_y = 0;
            pc.acceleration_y = 0;
            flyStatus = 1;
            pc.ShowFlyEffect(true);
        }
    } else if (flyStatus == 1) {
        // The negative value means not asked yet. The time is read once per flight, so a later
        // change of FlightTime() doesn't move the end of a flight already cruising.
        if (flightTime_ < 0) flightTime_ = pc.FlightTime();
        const float flight = flightTime_;
        if (actionActiveTime >= flight) {
            StartFall();
        } else if (actionActiveTime >= flight - 1.f) {
            // coins of the flight lane fade during its last second
            CallLink(RunLinks::Get().flyCoinDisappear);
        }
    } else if (flyStatus == 2) {
        if (pc.IsGrounded()) ActionExit();
    }
}

// Gravity returns with velocity_y at 0, so the fall begins from rest. The flying run speed stays
// until EndFlight.
void PlayerAction_Fly::StartFall() {
    flyStatus = 2;
    auto& pc = controller();
    pc.animationController->SetEndFlyBool();
    pc.acceleration_y = PlayerController::ACCELERATION_Y_GRAVITY;
    pc.velocity_y = 0;
    pc.ShowFlyEffect(false);
    auto& links = RunLinks::Get();
    CallLink(links.flyCoinDisappear);
    CallLink(links.removeDownItems);
}

// Shared by landing and interruption, so both leave the same state behind. Clearing FlyFlag is
// what lets takeOff, flying and landDown go back to run.
void PlayerAction_Fly::EndFlight() {
    auto& pc = controller();
    pc.ResetMove_Y();
    pc.runSpeed = PlayerController::RUN_SPEED_DEFAULT;
    // a tier reached in the air applies on landing, never below the landing speed
    if (pc.tierRoseInFlight) pc.runSpeed = std::max(pc.runSpeed, pc.GetPlayerTargetSpeed());
    pc.tierRoseInFlight = false;
    auto& a = *pc.animationController;
    a.ResetFlyFlagBool();  // also Fly
    a.ResetEndFlyBool();
    a.ResetFeiTransform();  // aeroplane, flight effect, parachute
}

void PlayerAction_Fly::ActionInterrupt() {
    EndFlight();
    PlayerAction::ActionInterrupt();
}

void PlayerAction_Fly::ActionExit() {
    CallLink(RunLinks::Get().flyCoinDisappear);
    flyStatus = 0;
    EndFlight();
    PlayerAction::ActionExit();
}

// ---- lane change ----

void PlayerAction_ChangeLine::Init(PlayerActionRoot& r) {
    PlayerAction::Init(r);
    groupId = PlayerActionRoot::ACTION_GROUP_XZ;
    priority = 0;
    interrupt_prioritySame = true;
    interrupt_self = false;
    continueEnterFlag = true;
    maxContinueEnterCount = 1;
}

// During a change playLane still names the lane it began in. Moving left from Right ends in
// Middle, so a second left has somewhere to go and is passed on; from Middle the change already
// ends at the edge, and the repeat is dropped.
void PlayerAction_ChangeLine::ActionContinueEnter() {
    if (controller().playLane != PlayerLane_Middle) PlayerAction::ActionContinueEnter();
}

void PlayerAction_ChangeLine::ActionEnter() {
    auto& pc = controller();
    if (pc.playLane == side()) {
        // already at that edge: nothing to do
        PlayerAction::ActionEnter();
        // The normal exit is harmless to the lane here: UpdateLane turns left from Left into Left
        // again.
        ActionExit();
        return;
    }
    PlayerAction::ActionEnter();
    pc.m_bChangeLane = true;
    pc.ResetDoubleJump();
    const Vec3& dir = pc.runDirection;
    if (runmath::AlongAxis(dir)) {
        pc.m_changeLaneType = left() ? 1 : 2;
        Vec3 centre = pc.inRoadNode ? pc.inRoadNode->transform().position() : Vec3(0);
        bool alongX = runmath::AlongX(dir);
        float centreLine = alongX ? centre.z : centre.x;
        // From a side lane the target is the centre line, from the middle a point 2 units to one
        // side of it. With centre.z 10, dir.x 1 and changeType 1 the target is z 8; along z,
        // centre.x 10 and dir.z 1 give x 12.
        if (pc.playLane != PlayerLane_Middle)
            targetPos = centreLine;
        else
            targetPos = alongX ? centreLine + changeType * -2.f * dir.x : centreLine + changeType * 2.f * dir.z;
        // Measured from the hero's real position, so a change begun halfway between lanes also
        // takes changeTime. From 10 to 8 in 0.25 s gives -8.
        float v = (targetPos - pc.HeroAcross()) / pc.changeTime;
        pc.velocity_x = alongX ? 0.f : v;
        pc.velocity_z = alongX ? v : 0.f;
    }
    pc.ChangeLineAnim(left() ? 1 : 2);
    Event(left() ? "laneLeft" : "laneRight");
}

void PlayerAction_ChangeLine::ActionUpdate() {
    PlayerAction::ActionUpdate();
    auto& pc = controller();
    const Vec3& dir = pc.runDirection;
    if (!runmath::AlongAxis(dir)) return;
    // sign of the across coordinate when moving toward this change's side
    float toward = runmath::AlongX(dir) ? -changeType * dir.x : changeType * dir.z;
    // The product stays negative until the target is reached or passed, whichever way the hero
    // moves. With target 8 and toward -1, position 9 gives -1 and 7.9 gives 0.1, so the hero is
    // set to exactly 8 and the change ends.
    if ((pc.HeroAcross() - targetPos) * toward >= 0.f) {
        pc.SetHeroAcross(targetPos);
        ActionExit();
    }
}

void PlayerAction_ChangeLine::UpdateLane() {
    auto& pc = controller();
    if (left())
        pc.playLane = pc.playLane == PlayerLane_Right ? PlayerLane_Middle : PlayerLane_Left;
    else
        pc.playLane = pc.playLane == PlayerLane_Left ? PlayerLane_Middle : PlayerLane_Right;
}

void PlayerAction_ChangeLine::ActionInterrupt() {
    PlayerAction::ActionInterrupt();
    // A change that is cut short counts as done. If left from Middle is interrupted by right,
    // playLane becomes Left first, so the right change then aims at the centre line; without this
    // step it would aim at the right lane.
    UpdateLane();
    auto& a = *controller().animationController;
    if (left())
        a.ResetJumpLBool();
    else
        a.ResetJumpRBool();
    a.ResetRotate();
}

void PlayerAction_ChangeLine::ActionExit() {
    auto& pc = controller();
    pc.velocity_x = 0;
    pc.velocity_z = 0;
    UpdateLane();
    pc.m_bChangeLane = false;
    PlayerAction::ActionExit();
}

} // namespace tavrin
