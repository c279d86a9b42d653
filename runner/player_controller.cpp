/*
 * Drives the hero through a run: opening scene, forward motion, lane keeping, death, revival and
 * power-ups. Update takes input, ramps the speed, moves the body, lets PlayerActionRoot run its
 * update, corrects the lane and then places the camera target, so that the target gets the
 * position after those moves. Forward movement needs an unpaused GameData, a living hero and a
 * road node from EnterRoad. Init must come before a jump, roll or lane change, because it finds or
 * creates the action root and the animation controller. Calls to the interface, roads and sound
 * leave through RunLinks.
 */
#include "runner/player_controller.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "runner/camera_follower.h"
#include "runner/game_data.h"
#include "runner/player_action_root.h"
#include "runner/player_animation_controller.h"
#include "runner/player_input_controller.h"
#include "runner/road_node.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "runner/runner_math.h"
#include "runner/tags.h"
#include "runner/virtual_player.h"

namespace tavrin {

using engine::Time;
using engine::Transform;
using engine::Vec3;
using engine::mathf::Lerp;

namespace {
float SmoothDt() { return Time::smoothDeltaTime; }
void Show(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}
} // namespace

PlayerController::~PlayerController() {
    // Another controller may have taken Instance over in its Awake, so it is cleared only by its
    // current owner.
    if (Instance == this) Instance = nullptr;
}

void PlayerController::Awake() { Instance = this; }

// Start sets up the first run and clears firstIn; from then on each enable sets up a new run here.
// The music call is made on both paths.
void PlayerController::OnEnable() {
    if (!firstIn) {
        Init();
        Show(kaichangObj, true);
        CallLink(RunLinks::Get().roadInit);
    }
    CallLink(RunLinks::Get().playMusic, "xibu_bkg", 0.5f);
}

void PlayerController::Start() {
    Init();
    CallLink(RunLinks::Get().roadInit);
    firstIn = false;
}

void PlayerController::Init() {
    CallLink(RunLinks::Get().itemsTouchTable);
    characterController = gameObject().GetComponent<engine::CharacterController>();
    inputController = gameObject().GetComponent<PlayerInputController>();
    actionRoot = gameObject().GetComponent<PlayerActionRoot>();
    if (!animationController) animationController = gameObject().GetComponentInChildren<PlayerAnimationController>(true);
    if (!animationController) {
        // a hero without a model still needs somewhere to send its animation flags
        auto& model = gameObject().scene().CreateObject("Model", &transform());
        animationController = &model.AddComponent<PlayerAnimationController>();
    }
    if (!actionRoot) actionRoot = &gameObject().AddComponent<PlayerActionRoot>();
    // The back pointer is set and the animation controller initialised before actionRoot->Init, so
    // both are in place should an action use them while it is set up.
    actionRoot->controller = this;
    animationController->Init();
    actionRoot->Init();
    StartMoveCut();
}

// Plays the opening: the hero moves to z 1 in 2.5 s while the opening camera moves to z 0 in 2 s.
// The camera's arrival starts the run, half a second before the hero's own tween is due to end.
void PlayerController::StartMoveCut() {
    auto& gd = *GameData::Instance();
    gd.CheckBkgMaterial();  // the sky and ground of the theme this run is laid in
    auto& profile = RunProfile::Get();
    gd.reviveNum = profile.GetResurrectionNum(profile.GetChosenCharacter());
    Show(kaichangObj, true);
    engine::Tweens::MoveZ(transform(), 1.f, 2.5f);
    auto* cf = CameraFollower::Instance;
    if (cf && cf->startCamera) {
        engine::Transform& cam = cf->startCamera->transform();
        engine::Tweens::MoveZ(cam, 0.f, 2.f).OnComplete([this] {
            // The follower is looked up again because it may have gone during the two seconds of
            // the tween.
            if (auto* f = CameraFollower::Instance; f && f->startCamera) f->startCamera->gameObject().SetActive(false);
            CallLink(RunLinks::Get().transUIHide);
            realStartRun();
        });
    } else {
        // no opening camera in this world: start once the opening walk would have
        Invoke("realStartRun", 2.f, [this] { realStartRun(); });
    }
    StartRoutine("HideKaichang", HideKaichang());
}

engine::Routine PlayerController::HideKaichang() {
    co_await engine::WaitSeconds(5.f);
    Show(kaichangObj, false);
    // the rig's own opening decoration goes with it
    if (auto* cf = CameraFollower::Instance) Show(cf->kaiChangObj, false);
}

// Lifts the pause that holds MoveForward and CheckPos still, then starts the speed ramp.
void PlayerController::realStartRun() {
    GameData::Instance()->pauseRun = false;
    animationController->SetRunBool();
    PlayerSpeedStartToNormal();
}

// Restarts the ramp from startSpeed towards the speed for the present difficulty; Update advances
// it until startSpeedFullTime.
void PlayerController::PlayerSpeedStartToNormal() {
    startSpeedTime = 0;
    startSpeedCheck = true;
    runSpeed = startSpeed;
    targetSpeed = GetPlayerTargetSpeed();
}

// Besides returning the speed this stores it in targetSpeed, which a running ramp reads on its
// next frame.
float PlayerController::GetPlayerTargetSpeed() {
    targetSpeed = runmath::TierSpeed(GameData::Instance()->roadDifficulty);
    return targetSpeed;
}

// Returns the rig and the counters to a starting state but does not play the opening itself;
// StartMoveCut does that through Init. The opening camera goes back to local z -42 so that its
// next move to 0 has a distance to cover.
void PlayerController::ReInit() {
    playLane = PlayerLane_Middle;
    auto* cf = CameraFollower::Instance;
    if (cf && cf->startCamera) {
        auto& cam = cf->startCamera->transform();
        cf->startCamera->gameObject().SetActive(true);
        Vec3 p = cam.localPosition();
        cam.set_localPosition(Vec3(p.x, p.y, -42.f));
    }
    if (cf) Show(cf->kaiChangObj, true);
    CallLink(RunLinks::Get().removeAllRoads);
    PlayerRevive();
    GameData::Instance()->InitMissionData();
    transform().set_localPosition(Vec3(0, 0, -55.f));
    CallLink(RunLinks::Get().mainUIInit);
    PlayerResumeAnimation();
    GameData::Instance()->roadDifficulty = 1;
    CallLink(RunLinks::Get().itemsResetPastPartNum);
    Show(kaichangObj, true);
}

// Entering a road piece sets the direction of travel and asks for another road. The node is kept
// as a raw pointer, so it has to be cleared before its road is removed, as ReviveRoutine does.
void PlayerController::EnterRoad(RoadNode& rd, bool) {
    inRoadNode = &rd;
    runDirection = rd.RoadNodeDirection;
    CallLink(RunLinks::Get().createRandomRoad);
}

void PlayerController::LeaveRoad(RoadNode& rn) {
    if (playerState == PlayerState_Dead) return;
    CallLink(RunLinks::Get().delayRemoveRoad, rn);
}

// Type 1 goes left and any other value right. The starting x is kept because PlayerDead uses it to
// push the hero back when he hits a wall in mid-change.
void PlayerController::ChangeLane(int type) {
    auto& gd = *GameData::Instance();
    if (!gd.m_doubleChangeCheck)
        gd.DoubleChangeCheck();
    // the window is open from here on, also when this request just opened it
    if (m_bChangeLane && gd.m_doubleChangeCheck) gd.AddDoubleChangeTimes();
    beforeChangePosX = transform().localPosition().x;
    if (type == 1)
        actionRoot->ChangeLine_Left();
    else
        actionRoot->ChangeLine_Right();
}

void PlayerController::PlayerJump(bool bigJump) {
    if (actionRoot->action_fly.isCurrent()) return;
    if (!m_broleState) animationController->SetBroleBlendFloat(0.25f * static_cast<float>(engine::Random::Range(1, 4)));
    auto& run = actionRoot->action_run;
    // The request is stored with its jump size; a second one made before the landing ends replaces
    // the first.
    if (run.isCurrent() && run.highDownFlag()) {
        // still landing from a drop: jump when the landing is over
        run.highDownLandCallBack = [this, bigJump] { actionRoot->Jump(bigJump); };
        return;
    }
    actionRoot->Jump(bigJump);
}

// Clears the jump action's continue data first, so a roll begun in mid-jump does not carry it
// along.
void PlayerController::PlayerRoll() {
    if (playerState == PlayerState_Roll) return;
    ResetDoubleJump();
    actionRoot->Roll();
}

bool PlayerController::inFlight() const { return actionRoot && actionRoot->action_fly.isCurrent(); }

// Stricter than inFlight: flyStatus must also be above 0. With the fly action current and
// flyStatus 0, inFlight is true but this is false, and PlayerDead can still take effect.
bool PlayerController::isFlying() const {
    return actionRoot && actionRoot->action_fly.isCurrent() && actionRoot->action_fly.flyStatus > 0;
}

// Works out the launch speed for the wanted height under two gravities. MoveForward switches
// between them at velocityChangeGravity, so launch speed and switch speed must be set together,
// and each jump has to begin with the first gravity.
void PlayerController::SetJumpMove_Y(float maxHeight) {
    auto launch = runmath::JumpLaunchFor(maxHeight, ACCELERATION_Y_GRAVITY, ACCELERATION_Y_GRAVITY2,
                                         HEIGHT_SCALE_CHANGE_GRAVITY);
    velocityChangeGravity = launch.velocityChangeGravity;
    velocity_y = launch.velocity;
    acceleration_y = ACCELERATION_Y_GRAVITY;
}

void PlayerController::ResetMove_Y() {
    velocity_y = VELOCITY_Y_DEFAULT;
    acceleration_y = ACCELERATION_Y_GRAVITY;
}

// Asks the body to drop to 0.01 above endValue at once, then tweens the rest over the given time.
// From y 2.5 to 0 the first move is -2.49. A NaN or infinite height is replaced by the road level,
// as it would otherwise spread into the position.
void PlayerController::QuickGround(float endValue, float time) {
    if (!std::isfinite(endValue)) {
        engine::Log::Error("QuickGround: no finite landing height, landing on the road");
        endValue = ROAD_HEIGHT_ROAD;
    }
    float y = transform().position().y;
    MoveBody(Vec3(0, endValue - y + 0.01f, 0));
    engine::Tweens::LocalMoveY(transform(), endValue, time);
    if (auto* cf = CameraFollower::Instance) cf->dampingYFlag = false;
}

// Clears what the last run left in the actions and speeds. The two road heights must end equal, or
// PlaceCameraTarget would take the reset for a change of level.
void PlayerController::SetPlayerRunDirAndSpeed() {
    actionRoot->Init();
    velocity_x = velocity_z = 0;
    velocity_y = -0.01f;
    acceleration_y = ACCELERATION_Y_GRAVITY;
    curRoadHeight = preRoadHeight = 0;
}

void PlayerController::PlayerPauseAnimation() { animationController->PauseAnimation(); }
void PlayerController::PlayerResumeAnimation() { animationController->ResumeAnimation(); }
void PlayerController::OnEnterRunAnimation() { Show(runDustEffect, true); }
void PlayerController::OnExitRunAnimation() { Show(runDustEffect, false); }

// ---- frame ----

void PlayerController::KeepPositionFinite() {
    // Update runs this before and after the frame's moves. One NaN in the position would carry
    // over into each later step added to it, so finite places alone are remembered.
    Vec3 p = transform().position();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
        lastFinitePos_ = p;
        return;
    }
    engine::Log::Error("PlayerController: hero position not finite, put back where it last stood");
    // Tweens are ended before the position is restored; one still running could write the bad
    // value again.
    engine::Tweens::Kill(&transform());
    transform().set_position(lastFinitePos_);
}

void PlayerController::Update() {
    KeepPositionFinite();
    if (inputController) inputController->InputDetect();
    // the ramp's clock is frame time: a freeze does not hold it back
    if (startSpeedCheck) {
        startSpeedTime += Time::deltaTime;
        // The flag drops before the last RampSpeed call, so the frame that completes the ramp
        // still writes runSpeed.
        if (startSpeedTime >= startSpeedFullTime) startSpeedCheck = false;
        runSpeed = runmath::RampSpeed(startSpeed, targetSpeed, startSpeedTime, startSpeedFullTime);
    }
    MoveForward();
    actionRoot->ActionUpdate();
    CheckPos();
    KeepPositionFinite();
    PlaceCameraTarget();
    Footsteps();
    Vec3 p = transform().position();
    CallLink(RunLinks::Get().placeWeather, 0.f, 2.f, p.z);
    if (inDizze_) DizzyBlink();
}

// Builds the frame's step from run speed, sideways speed and fall speed, then books its length as
// distance and score. Until EnterRoad supplies a road node the hero stays put.
void PlayerController::MoveForward() {
    auto& gd = *GameData::Instance();
    if (gd.pauseRun || playerState == PlayerState_Dead || !inRoadNode) return;
    float s = SmoothDt();
    if (!IsGrounded()) {
        velocity_y -= acceleration_y * s;
        if (actionRoot->action_jump.isCurrent()) {
            // A jump uses the second gravity near its top. With a switch speed of 4, a rise at 5
            // keeps the first gravity, at 3 the second takes over, and a fall that reaches -4
            // brings the first back.
            if (acceleration_y == ACCELERATION_Y_GRAVITY && std::fabs(velocity_y) <= velocityChangeGravity)
                acceleration_y = ACCELERATION_Y_GRAVITY2;
            else if (acceleration_y == ACCELERATION_Y_GRAVITY2 && std::fabs(velocity_y) >= velocityChangeGravity)
                acceleration_y = ACCELERATION_Y_GRAVITY;
        }
        // Clearing the flag makes one drop from a high step count once, however many frames the
        // fall lasts.
        if (!isFlying() && inHighStep) {
            inHighStep = false;
            gd.AddDownFormHigh();
        }
    }
    Vec3 d(0, velocity_y * s, 0);
    if (runmath::AlongAxis(runDirection)) {
        d.x = runDirection.x * runSpeed * s + velocity_x * s;
        d.z = runDirection.z * runSpeed * s + velocity_z * s;
    } else {
        // When the run direction is not along an axis, the hero repeats the x and z step of the
        // frame before and just the height is new.
        d.x = runDirectionByTime.x;
        d.z = runDirectionByTime.z;
    }
    runDirectionByTime = d;
    MoveBody(d);
    // The length includes the vertical part: a step of (0, 0.3, 0.4) books 0.5. It measures the
    // step asked for, not what a collision left of it.
    float len = glm::length(d);
    gd.SetRunDistance(gd.m_RunDistance + len);
    gd.AddGameScore(len);
    if (isFlying()) gd.AddFlyDistance(len);
    if (m_broleState) gd.AddBroleRunDis(len);
}

// Brings the hero back to his lane's line. It stands aside during a lane change, where it would
// pull against the sideways move. Lane, hero and goal are coordinates on one axis: z on a road
// along x, otherwise x.
void PlayerController::CheckPos() {
    auto& gd = *GameData::Instance();
    if (gd.pauseRun || playerState == PlayerState_Dead || !inRoadNode || m_bChangeLane) return;
    if (!runmath::AlongAxis(runDirection)) return;
    float lane = runmath::LaneCoordinate(inRoadNode->transform().position(), runDirection, playLane, LINE_DIST);
    float hero = HeroAcross();
    float goal = runmath::AlignGoal(hero, lane);
    if (hero == goal) return;
    Vec3 d(0, velocity_y * SmoothDt(), 0);
    if (runmath::AlongX(runDirection))
        d.z = goal - hero;
    else
        d.x = goal - hero;
    MoveBody(d);
}

// Once a change of level has been passed on, a normal jump leaves the target at road level, so the
// view does not bob with the hero. In a big jump or a flight above the road the target keeps his
// own height.
void PlayerController::PlaceCameraTarget() {
    auto* vp = VirtualPlayer::Instance;
    if (!vp) return;
    auto* cf = CameraFollower::Instance;
    Vec3 h = transform().position();
    Vec3 t = h;
    bool normalJump = actionRoot->action_jump.isCurrent() && !actionRoot->action_jump.bigJumpFlag;
    bool bigJump = actionRoot->action_jump.isCurrent() && actionRoot->action_jump.bigJumpFlag;
    if (curRoadHeight != preRoadHeight) {
        preRoadHeight = curRoadHeight;
        if (cf) cf->dampingYFlag = true;
        t.y = curRoadHeight;
    } else if (curRoadHeight > h.y) {
        t.y = curRoadHeight;
        // With level 5 and the hero at 4 the target stays at 5; at 2.5 he is more than 2 below, so
        // it goes to 0. A level of 2 or less does not take this drop.
        if (h.y < curRoadHeight - 2.f && curRoadHeight - 2.f > 0.f) {
            // fell off a raised road: the camera goes down to the ground level
            if (cf) cf->dampingYFlag = true;
            t.y = 0;
        }
    } else if (normalJump) {
        t.y = curRoadHeight;
    }
    bool across = inRoadNode && runmath::AlongAxis(runDirection);
    bool alongX = runmath::AlongX(runDirection);
    if (across) {
        // Sideways the target may leave the road's centre by at most off: with 1.25 and the centre
        // at 0, a hero at x 2 gives a target at 1.25.
        Vec3 r = inRoadNode->transform().position();
        float off = cf ? cf->camBoardOffSet : 1.25f;
        if (alongX)
            t.z = std::clamp(t.z, r.z - off, r.z + off);
        else
            t.x = std::clamp(t.x, r.x - off, r.x + off);
    }
    vp->transform().set_position(t);
    vp->transform().set_rotation(transform().rotation());
    // the rig compares itself with where the target is now, so the target goes first
    if (across && cf) {
        if (!bigJump)
            cf->SetDampingXZ(!alongX, alongX, isFlying() ? 0.3f : 0.5f, false, 0.1f);
        else
            cf->SetDampingXZ(false, false, 0.5f, false, 0.1f);
    }
}

void PlayerController::Footsteps() {
    // Counts frames, not time, so the pace of the steps follows the frame rate. The sound names
    // cycle: index 5 gives run6 and index 6 gives run1 again.
    if (Time::frameCount % 20 != 0) return;
    if (GameData::Instance()->pauseRun || playerState != PlayerState_Run) return;
    CallLink(RunLinks::Get().playSound, "run" + std::to_string(runIndex % 6 + 1), 1.f);
    ++runIndex;
}

// The shown character parts of the figure (the model's direct children holding a
// "Body" joint): only the cat blinks, not the aeroplane, the magnet or the effects.
void PlayerController::SetBodyPartsVisible(bool visible, bool shownOnly) {
    // DizzyBlink skips parts that are switched off, but StopDizze passes shownOnly as false, so a
    // part switched off in mid-blink gets its renderers back too.
    if (!animationController || !animationController->bodyT) return;
    for (auto* c : animationController->bodyT->children()) {
        auto& go = c->gameObject();
        if (shownOnly && !go.activeSelf()) continue;
        if (c->Find(kBodyPartName)) animationController->SetBodyVisible(go, visible);
    }
}

void PlayerController::DizzyBlink() {
    // One frame in ten is hidden: count 0 hides the parts, counts 1 to 9 show them.
    SetBodyPartsVisible(dizzeInt % 10 > 0, true);
    dizzeInt = (dizzeInt + 1) % 10;
}

// Picks the animation for a lane change: a slide on or close above a road surface, a bank in
// flight, a sideways jump higher up. Type 1 is left here as in ChangeLane, and the bank goes right
// for type 2.
void PlayerController::ChangeLineAnim(int type) {
    if (!runmath::AlongAxis(runDirection)) return;
    auto& a = *animationController;
    auto slide = [&] {
        if (type == 1)
            a.SetSlideLeft();
        else
            a.SetSlideRight();
    };
    if (IsGrounded()) {
        slide();
        return;
    }
    if (isFlying()) {
        a.ZRotate(type == 2);
        return;
    }
    engine::RaycastHit hit;
    Vec3 from = transform().position() + Vec3(0, 1, 0);
    bool onSurface = false;
    // The ray starts 1 above the hero and is 1.5 long, so it reaches 0.5 below him. Over a road at
    // 0, a hero at y 0.4 still slides, while at 0.6 he gets the sideways jump.
    if (engine::Physics::Raycast(from, Vec3(0, -1, 0), hit, 1.5f)) {
        auto& tag = hit.collider->gameObject().tag();
        onSurface = tag == tags::kHighRoad || tag == tags::kHalfHighRoad || tag == tags::kRoad || tag == tags::kLadderRoad;
    }
    if (onSurface)
        slide();
    else if (type == 1)
        a.SetJumpLBool();
    else
        a.SetJumpRBool();
}

// ---- body access ----

bool PlayerController::IsGrounded() const { return characterController && characterController->isGrounded(); }

// With no character controller the position is written directly, so nothing stops the body;
// IsGrounded then reports false and MoveForward keeps adding gravity.
void PlayerController::MoveBody(const Vec3& delta) {
    if (characterController)
        characterController->Move(delta);
    else
        transform().set_position(transform().position() + delta);
}

Vec3 PlayerController::HeroPosition() const { return transform().position(); }

void PlayerController::SetHeroHeight(float y) {
    Vec3 p = transform().position();
    p.y = y;
    transform().set_position(p);
}

// Across means z when the road runs along x, and x otherwise. SetHeroAcross must write the same
// axis that this reads.
float PlayerController::HeroAcross() const {
    Vec3 p = transform().position();
    return runmath::AlongX(runDirection) ? p.z : p.x;
}

void PlayerController::SetHeroAcross(float v) {
    Vec3 p = transform().position();
    if (runmath::AlongX(runDirection))
        p.z = v;
    else
        p.x = v;
    transform().set_position(p);
}

void PlayerController::ShowFlyEffect(bool show) { Show(flyEffectTrans, show); }

// Looks down from 0.51 behind the hero, measured along the run direction. Tagged roads give their
// fixed level instead of the hit point, other surfaces give the point itself, and no hit counts as
// 0.
float PlayerController::LandingHeightBelow() const {
    engine::RaycastHit hit;
    Vec3 from = transform().position() - runDirection * 0.51f;
    if (!engine::Physics::Raycast(from, Vec3(0, -1, 0), hit)) return 0.f;
    auto& tag = hit.collider->gameObject().tag();
    if (tag == tags::kHighRoad) return ROAD_HEIGHT_HIGH;
    if (tag == tags::kHalfHighRoad) return ROAD_HEIGHT_HALF_HIGH;
    if (tag == tags::kRoad) return ROAD_HEIGHT_ROAD;
    return hit.point.y;
}

float PlayerController::FlightTime() const { return RunProfile::Get().GetPowerUpTime(3); }

// ---- death, revive, protection, power-ups ----

void PlayerController::ResetDoubleJump() {
    auto& jump = actionRoot->action_jump;
    if (jump.isCurrent()) {
        jump.ClearContinueCount();
        jump.continueBigJumpFlag.clear();
    }
}

// Death is refused under invincibility, under the shield, while flying or when already dead, yet
// the jump's continue data is cleared even then. The dead state and pauseRun stop MoveForward and
// CheckPos from working against the tweens started here.
void PlayerController::PlayerDead(int type, bool broleState) {
    ResetDoubleJump();
    if (m_Invincible || isProtectShield || isFlying() || playerState == PlayerState_Dead) return;
    animationController->ResetFeiTransform();
    playerState = PlayerState_Dead;
    GameData::Instance()->pauseRun = true;
    Vec3 lp = transform().localPosition();
    // Knocks the hero back against his run direction: at z 10 with direction (0, 0, 1) he is sent
    // to 9 within 0.05 s.
    if (runDirection.x != 0) engine::Tweens::LocalMoveX(transform(), lp.x - runDirection.x, 0.05f);
    if (runDirection.z != 0) engine::Tweens::LocalMoveZ(transform(), lp.z - runDirection.z, 0.05f);
    // On a wall hit in mid-change he is sent back to 30% of the sideways way covered so far:
    // started at 0 and now at 1.5, he goes to 0.45.
    if (type == DeathType_Wall && m_bChangeLane) engine::Tweens::LocalMoveX(transform(), Lerp(beforeChangePosX, lp.x, 0.3f), 0.1f);
    CallLink(RunLinks::Get().playSound, "die", 1.f);
    QuickGround(0, 0);
    StopDizze();
    animationController->SetNormalDead(type == DeathType_Wall ? DeathType_Side : type);
    animationController->ResetHighDownBool();
    if (broleState) CallLink(RunLinks::Get().transUIShow);
    StartRoutine("PlayerDead", DeadRoutine(broleState));
    CallLink(RunLinks::Get().mainUIRemoveAllPropEffect);
    CallLink(RunLinks::Get().runEvent, "death", static_cast<float>(type));
}

// With autoRevive the revival follows by itself after 0.25 s; otherwise the revive screen comes up
// after 1.5 s and the hero stays dead until PlayerRevive is called.
engine::Routine PlayerController::DeadRoutine(bool autoRevive) {
    if (autoRevive) {
        co_await engine::WaitSeconds(0.25f);
        StartRoutine("Revive", ReviveRoutine());
    } else {
        co_await engine::WaitSeconds(1.5f);
        CallLink(RunLinks::Get().reviveUIShow);
    }
}

void PlayerController::PlayerRevive() {
    CallLink(RunLinks::Get().reviveUIHide);
    CallLink(RunLinks::Get().transUIShow);
    StartRoutine("Revive", ReviveRoutine());
}

engine::Routine PlayerController::ReviveRoutine() {
    // the first step is at once; only the placing waits its 0.1 s
    PlayerSpeedStartToNormal();
    m_bChangeLane = false;
    SetPlayerRunDirAndSpeed();
    animationController->ResetAllAnim();
    co_await engine::WaitSeconds(0.1f);
    animationController->SetReviveBool();
    // Cleared before the roads are removed, so that it does not point at a piece that is gone.
    // While it is null MoveForward and CheckPos do nothing; EnterRoad on a new piece sets the hero
    // going again.
    inRoadNode = nullptr;
    playLane = PlayerLane_Middle;
    SetInvincible(0.5f);
    GameData::Instance()->CheckBkgMaterial();
    auto& links = RunLinks::Get();
    CallLink(links.removeAllRoads);
    CallLink(links.createRandomRoad);
    CallLink(links.createRandomRoad);
    CallLink(links.mainUISetPause, false);
    transform().set_localEulerAngles(Vec3(0));
    transform().set_localPosition(Vec3(0, 0, 2));
    // Set after the hero has been placed: until then a hero who died still counts as dead, and his
    // trigger contacts are ignored.
    playerState = PlayerState_Run;
    CallLink(RunLinks::Get().runEvent, "revive", 0.f);
}

void PlayerController::SetInvincible(float timer) { StartRoutine("SetInvincible", InvincibleRoutine(timer)); }

engine::Routine PlayerController::InvincibleRoutine(float timer) {
    m_Invincible = true;
    co_await engine::WaitSeconds(timer);
    m_Invincible = false;
}

// The old timer is stopped first, or it would end the renewed shield early: used at 0 s and again
// at 1.5 s, the shield lasts until 3.5 s.
void PlayerController::UseProtectShield() {
    protectShieldTime = 2;
    isProtectShield = true;
    StopRoutine("CancleProtectShield");
    StartRoutine("CancleProtectShield", ShieldRoutine());
}

engine::Routine PlayerController::ShieldRoutine() {
    co_await engine::WaitSeconds(protectShieldTime);
    isProtectShield = false;
}

// A blend of 1 or more switches the state on; anything less, such as the 0.25 that EndBroleState
// passes, switches it off. The interface is told in both cases.
void PlayerController::PlayerBroleChange(float brole) {
    m_broleState = brole >= 1.f;
    animationController->SetBroleBlendFloat(brole);
    if (m_broleState)
        CallLink(RunLinks::Get().mainUIStartUsePropTime, PropType_Brole);
    else
        CallLink(RunLinks::Get().mainUIStopBroleProp);
}

void PlayerController::EndBroleState() {
    m_broleState = false;
    PlayerBroleChange(0.25f);
}

// Taking off ends a brole state in progress, so the two do not run on together. A dead hero cannot
// take off.
void PlayerController::PlayStartFly() {
    if (playerState == PlayerState_Dead) return;
    actionRoot->Fly();
    auto& links = RunLinks::Get();
    CallLink(links.mainUIStartUsePropTime, PropType_Plane);
    CallLink(links.createStartFlyCoins);
    if (m_broleState) {
        CallLink(links.mainUIStopBroleProp);
        CallLink(links.mainUIResetPropsImgPos);
        m_broleState = false;
        PlayerBroleChange(0.25f);
    }
}

// Besides showing the magnet and its collider this raises m_magnetState, by which EndRunEffects
// knows that EndCancle is due.
void PlayerController::StartMagnetCheck() {
    CallLink(RunLinks::Get().mainUIStartUsePropTime, PropType_Magnet);
    m_magnetState = true;
    Show(mangetEffect, true);
    Show(magnetCheckCollider, true);
    animationController->SetMangetShow(true);
}

void PlayerController::EndCancle() {
    Show(magnetCheckCollider, false);
    m_magnetState = false;
    animationController->SetMangetShow(false);
    Show(mangetEffect, false);
}

void PlayerController::StartDoubleCoin() {
    CallLink(RunLinks::Get().mainUIStartUsePropTime, PropType_DoubleCoin);
    doubleCoin = true;
    Show(doubleEffect, true);
    CallLink(RunLinks::Get().setDoubleCoinModelShow, true);
}

void PlayerController::EndDoubleCoin() {
    doubleCoin = false;
    Show(doubleEffect, false);
    CallLink(RunLinks::Get().setDoubleCoinModelShow, false);
}

// The factor in GameData is the state itself: EndRunEffects takes a value above 1 as double score
// still running.
void PlayerController::StartDoubleScore() {
    CallLink(RunLinks::Get().mainUIStartUsePropTime, PropType_DoubleScore);
    GameData::Instance()->doubleScoreFactor = 2;
    CallLink(RunLinks::Get().mainUISetScoreFactor);
    Show(doubleEffect, true);
}

void PlayerController::EndDoubleScore() {
    GameData::Instance()->doubleScoreFactor = 1;
    CallLink(RunLinks::Get().mainUISetScoreFactor);
    Show(doubleEffect, false);
}

// Decides from box width, the side of x 0 and the lane change. No box, or one wider than 4, gives
// false. Above 2 and up to 4, the hero must be in the middle lane and moving away from the box's
// side, x 0 counting as right: at x -1.5 a move right gives true, a move left false. At 2 or less
// a side box gives true unless he moves towards it from the middle, and a box at 0 needs the
// middle lane.
bool PlayerController::PlayerColliderItemEdge(engine::Transform& itemT) {
    auto* box = itemT.gameObject().GetComponent<engine::BoxCollider>();
    if (!box) return false;
    float w = box->size.x;
    float px = itemT.position().x;
    bool middle = playLane == PlayerLane_Middle;
    bool goingLeft = m_changeLaneType == 1, goingRight = m_changeLaneType == 2;
    if (w > 4) return false;
    if (w > 2) return px < 0 ? (middle && goingRight) : (middle && goingLeft);
    if (px < 0) return !(middle && goingLeft);
    if (px == 0) return middle;
    return !(middle && goingRight);
}

// Running power-ups end through their own methods, so that the interface and GameData hear of it.
// The plain hides that follow also cover effects left showing with no state flag set.
void PlayerController::EndRunEffects() {
    if (m_magnetState) EndCancle();
    if (doubleCoin) EndDoubleCoin();
    if (GameData::Instance()->doubleScoreFactor > 1) EndDoubleScore();
    if (m_broleState) EndBroleState();
    animationController->ResetFeiTransform();
    animationController->SetMangetShow(false);
    ShowFlyEffect(false);
    Show(getCoin, false);
    Show(doubleEffect, false);
    Show(mangetEffect, false);
    if (inDizze_) StopDizze();
}

// A second hit restarts the two seconds, as the earlier timer would otherwise end the new
// dizziness too soon. While flying the hero does not get dizzy, though his continue data is still
// cleared.
void PlayerController::PlayerDizze() {
    ResetDoubleJump();
    if (isFlying()) return;
    StopRoutine("PlayerDizze");
    StartRoutine("PlayerDizze", DizzeRoutine());
}

engine::Routine PlayerController::DizzeRoutine() {
    Show(dizzTrans, true);
    inDizze_ = true;
    co_await engine::WaitSeconds(2.f);
    StopDizze();
}

void PlayerController::StopDizze() {
    inDizze_ = false;
    // The blink may have stopped on its hidden frame, so the parts have to be shown again here.
    SetBodyPartsVisible(true, false);
    Show(dizzTrans, false);
}

} // namespace tavrin
