#pragma once
// Small interface behaviours: the tall-screen fit of the town, the two-column grid,
// the menu heroes' idle animations, the jelly wobble, the box-opening and closing
// animation hooks, the warning pop-up's close, the power-up explanation buttons,
// the town's progress masks and the tap-to-building router.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/time/routine.h"
#include "platform/tween/ease.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
struct Finger;
} // namespace engine

namespace tavrin {

class GetObjectsShow;

// Places the town figures for the screen's shape: at start, and again when the
// window is resized across the reference shape.
class ShiPei : public engine::Behaviour {
public:
    engine::GameObject *cats = nullptr, *RenWuHand = nullptr, *newTask = nullptr;
    // narrower than 750:1334
    static bool Narrow(float width, float height);
    void Start() override;
    void Update() override;
    void Fit(float width, float height);

private:
    int fitW_ = 0, fitH_ = 0;
};

// Packs the active children into `coloum` columns filling this rectangle.
class TruelyOpenSelfFit : public engine::Behaviour {
public:
    int coloum = 2;
    engine::Vec2 upLeft{0, 0};  // not used
    int ActiveChild() const;
    void Update() override;
};

// The character window's hero: its show every 4 s and on a tap.
class ShowAnim : public engine::Behaviour {
public:
    static inline ShowAnim* intance = nullptr;
    engine::Animator* anim = nullptr;
    // the character viewer's show (RolePreAndNext.PlayerS)
    std::function<void()> playerShow;
    uint32_t seed = 1;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ButtonPlayer();
    void ShowPlay();
    void PlayRandomShow();
    engine::Routine Idle();

private:
    uint32_t rng_ = 1;
};

// The hero beside the town's menu: one of its idle moves every 5 to 10 s.
class UIShowAnim : public engine::Behaviour {
public:
    engine::Animator* anim = nullptr;
    engine::GameObject* tavrin = nullptr;
    uint32_t seed = 1;
    static const std::vector<std::string>& Moves();
    void OnEnable() override;
    void HappyPlay();
    void HappyEnd();
    engine::Routine Idle();

private:
    uint32_t rng_ = 1;
};

// A wobble of the object's scale, looping while enabled.
class JellyEffect : public engine::Behaviour {
public:
    bool isLooped = true;
    engine::LoopType EffectLoopType = engine::LoopType::Restart;
    engine::Ease TweenEaseType = engine::Ease::Linear;
    engine::Vec3 OriScale{1, 1, 1};
    float Duration = 1.f;
    float Strenth = 1.f;
    int Vibrato = 10;
    float Randomness = 90.f;
    float DelayTime = 0.f;
    bool Refresh = false;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void StartJellyEffect();
    void StopJellyEffect();
    std::string id() const;
};

// Events of the treasure box's opening animation.
class baoxiangEffect : public engine::Behaviour {
public:
    engine::GameObject *Button_image = nullptr, *CloseImage = nullptr;
    engine::GameObject *m_daizi0 = nullptr, *m_daizi1 = nullptr, *m_daizi2 = nullptr;
    GetObjectsShow* BottomButton = nullptr;
    engine::Animator* anim = nullptr;
    void Button_Button();
    void Button_Play();
    void Button_ClosePlay();
    void PlayEnd33();
    void ResetScale();
    void EnableTouch();
};

// Events at the end of closing animations: the window goes.
class UIFrameEvent : public engine::Behaviour {
public:
    void SettingClose();
    void CloseShop();
    void CloseTBWindow();
};

// On an animator state: leaving it deactivates the animator's object.
class SetActiveAfterEnd : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// The warning pop-up's close: hints and shortage marks go, the analytics hear why.
class PopScrip : public engine::Behaviour {
public:
    engine::Animator* anim = nullptr;
    void Button_PopUpWarningPanelClose();
    void PopButton();
};

// Plays "go1" on its animator every 5 s.
class GoTime : public engine::Behaviour {
public:
    engine::Animator* anim = nullptr;
    void Update() override;
    float time() const { return TIme_; }

private:
    float TIme_ = 0;
};

class SpriteOffsetRepair : public engine::Behaviour {
public:
    engine::Vec3 offset{0, 0, 0};
    void Move();
};

// The power-up explanation buttons of the character screen.
class LightButton : public engine::Behaviour {
public:
    static inline LightButton* intance = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject *explainBG = nullptr, *FJ = nullptr, *Coin2 = nullptr, *HuaBan = nullptr, *XiTie = nullptr,
                       *PlayerButton = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void ButtonLight();
    void Button_FJ();
    void Button_Coin();
    void Button_HuaBan();
    void Button_XiTie();

private:
    void Explain(engine::GameObject* panel);
    int count_ = 0;
};

// The town's crack overlays and area masks by construction progress.
class BgMaskManager : public engine::Behaviour {
public:
    static inline BgMaskManager* Instance = nullptr;
    std::vector<engine::GameObject*> lieWenList, zheZhaoList;
    void Awake() override;
    void OnDestroy() override;
    void Update() override { CheckLieWenAndZheZhaoShow(); }
    void CheckLieWenAndZheZhaoShow();
    // for construction group g and the level of its first building
    static int Progress(int group, int level) { return level + 4 * group; }
    void Apply(int progress);
};

// Taps on the map go to the building under the finger (also under the interface).
class TapAnim : public engine::Behaviour {
public:
    engine::Camera* camera = nullptr;  // none: the main camera
    void OnEnable() override;
    void OnDisable() override;
    void Tap(engine::Vec2 screenPoint);

private:
    int sub_ = 0;
};

// While enabled the character viewer counts as moving.
class Uictr : public engine::Behaviour {
public:
    std::function<void(bool)> setMoving;  // RolePreAndNext.isMoving
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tavrin
