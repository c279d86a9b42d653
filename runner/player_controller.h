#pragma once
// The hero: forward speed, jump gravity, lane alignment, the opening move, and the
// command surface (lane change, jump, roll) that input and the tutorial drive.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/time/routine.h"
#include "runner/player_enums.h"

namespace engine {
class CharacterController;
}

namespace tavrin {

class PlayerActionRoot;
class PlayerAnimationController;
class PlayerInputController;
class RoadNode;

class PlayerController : public engine::Behaviour {
public:
    static inline PlayerController* Instance = nullptr;

    static constexpr float RUN_SPEED_DEFAULT = 12.0f;
    static constexpr float RUN_SPEED_FLY = 30.0f;
    static constexpr float VELOCITY_Y_DEFAULT = -0.01f;
    static constexpr float VELOCITY_Y_FLY_LAUNCH = 12.0f;
    static constexpr float LINE_DIST = 2.0f;
    static constexpr float JUMP_HEIGHT = 1.8f;
    static constexpr float BIG_JUMP_HEIGHT = 6.0f;
    static constexpr float FLY_HEIGHT = 18.0f;
    static constexpr float ROAD_HEIGHT_ROAD = 0.0f;
    static constexpr float ROAD_HEIGHT_HALF_HIGH = 1.5f;
    static constexpr float ROAD_HEIGHT_HIGH = 3.0f;
    static inline float ACCELERATION_Y_GRAVITY = 55;
    static inline float ACCELERATION_Y_GRAVITY2 = 15;
    static inline float HEIGHT_SCALE_CHANGE_GRAVITY = 0.15f;

    engine::CharacterController* characterController = nullptr;
    PlayerAnimationController* animationController = nullptr;
    PlayerActionRoot* actionRoot = nullptr;
    PlayerState playerState = PlayerState_Run;

    float startSpeed = 4;
    float runSpeed = 8;
    float startSpeedFullTime = 2;
    float startSpeedTime = 0;
    bool startSpeedCheck = false;
    engine::Vec3 runDirection{0, 0, 1};
    engine::Vec3 runDirectionByTime{0, 0, 0};
    PlayerLane playLane = PlayerLane_Middle;
    RoadNode* inRoadNode = nullptr;
    bool m_bChangeLane = false;
    int m_changeLaneType = 0;
    float changeTime = 0.1f;
    float acceleration_y = 4;
    float velocity_y = -1;
    float velocity_x = 0;
    float velocity_z = 0;
    float velocityChangeGravity = 0;
    RoadHeight roadHeight = RoadHeight_Road;
    float curRoadHeight = 0;
    bool inLadder = false;

    engine::GameObject* kaichangObj = nullptr;

    // protection and power-ups
    bool m_Invincible = false;
    bool isProtectShield = false;
    bool m_broleState = false;
    bool m_magnetState = false;
    bool doubleCoin = false;
    engine::GameObject* magnetCheckCollider = nullptr;
    engine::GameObject* doubleEffect = nullptr;
    engine::GameObject* dizzTrans = nullptr;
    engine::GameObject* flyEffectTrans = nullptr;
    engine::GameObject* runDustEffect = nullptr;
    engine::GameObject* mangetEffect = nullptr;
    engine::GameObject* getCoin = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    ~PlayerController() override;

    void Init();
    void StartMoveCut();
    void StartRun() { realStartRun(); }
    void realStartRun();
    void PlayerSpeedStartToNormal();
    float GetPlayerTargetSpeed();
    void ReInit();
    void EnterRoad(RoadNode& rd, bool needTurn = false);
    void LeaveRoad(RoadNode& rn);
    void EnterHighRoad() { inHighStep = true; }
    void ChangeLane(int type);
    void PlayerJump(bool bigJump = false);
    void PlayerRoll();
    bool isFlying() const;
    // the flight action runs, climb and descent included
    bool inFlight() const;
    // A tier rise while in flight leaves the flight's speed alone; the landing takes it up.
    void TierRoseInFlight() { tierRoseInFlight = true; }
    bool tierRoseInFlight = false;
    void SetJumpMove_Y(float maxHeight);
    void ResetMove_Y();
    void QuickGround(float endValue = 0, float time = 0);
    void SetPlayerRunDirAndSpeed();
    void PlayerPauseAnimation();
    void PlayerResumeAnimation();
    void OnEnterRunAnimation();
    void OnExitRunAnimation();
    void ChangeLineAnim(int type);

    // death, revive, protection and power-ups
    void PlayerDead(int type, bool broleState = false);
    void PlayerRevive();
    void SetInvincible(float timer);
    void UseProtectShield();
    bool CheckProtectShield() const { return isProtectShield; }
    void PlayerBroleChange(float brole);
    void EndBroleState();
    void PlayStartFly();
    void StartMagnetCheck();
    void EndCancle();
    void StartDoubleCoin();
    void EndDoubleCoin();
    void StartDoubleScore();
    void EndDoubleScore();
    bool PlayerColliderItemEdge(engine::Transform& itemT);
    void PlayerDizze();
    void StopDizze();
    void ResetDoubleJump();
    // The run is over: every power-up still running ends, and no effect or prop stays on the hero.
    void EndRunEffects();
    bool inDizze() const { return inDizze_; }

    // body access shared with the actions
    bool IsGrounded() const;
    void MoveBody(const engine::Vec3& delta);
    engine::Vec3 HeroPosition() const;
    void SetHeroHeight(float y);
    void SetHeroAcross(float v);
    float HeroAcross() const;
    void ShowFlyEffect(bool show);
    // height to land on when rolling from the air: the surface under a point just behind the hero
    float LandingHeightBelow() const;
    // seconds of a flight for the chosen character
    float FlightTime() const;
    PlayerInputController* input() const { return inputController; }
    float beforeChangePos() const { return beforeChangePosX; }
    int footstepIndex() const { return runIndex; }
    // the part of the figure that blinks while dizzy
    static constexpr const char* kBodyPartName = "Body";
    // Shows or hides the renderers of the figure's character parts (the shown ones only, or all).
    void SetBodyPartsVisible(bool visible, bool shownOnly);

private:
    void MoveForward();
    void CheckPos();
    void PlaceCameraTarget();
    void Footsteps();
    void DizzyBlink();
    engine::Routine HideKaichang();
    engine::Routine ReviveRoutine();
    engine::Routine InvincibleRoutine(float timer);
    engine::Routine ShieldRoutine();
    engine::Routine DeadRoutine(bool autoRevive);
    engine::Routine DizzeRoutine();

    PlayerInputController* inputController = nullptr;
    float targetSpeed = 12;
    float beforeChangePosX = 0;
    float preRoadHeight = 0;
    bool inHighStep = false;
    int runIndex = 1;
    bool firstIn = true;
    float protectShieldTime = 2;
    bool inDizze_ = false;
    // where the hero last stood on finite ground: a broken height never outlives a frame
    engine::Vec3 lastFinitePos_{0, 0, 0};
    void KeepPositionFinite();
    int dizzeInt = 0;
};

} // namespace tavrin
