#pragma once
// The display over the running game: coins, score, score factor, power-up icons
// whose bars are also the power-up clocks, the treasure-box strip, the bonus-coin
// pop-up, the white flash and the day's mission time.
#include <array>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace engine {
class AudioListener;
class Sprite;
class Animator;
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GameMainUI : public engine::Behaviour {
public:
    engine::AudioListener* mainCameraListener = nullptr;  // on "MainCamera (1)"
    static inline GameMainUI* Instance = nullptr;
    static constexpr float kPropSpacing = 170.f;

    engine::ui::Text* m_CoinNum = nullptr;
    engine::ui::Text* m_ScoreText = nullptr;
    engine::ui::Text* m_ScoreFactorText = nullptr;
    engine::GameObject* pauseObj = nullptr;
    engine::ui::Image *broleImg = nullptr, *broleBar = nullptr;
    engine::ui::Image *magnetImg = nullptr, *magnetBar = nullptr;
    engine::ui::Image *planeImg = nullptr, *planeBar = nullptr;
    engine::ui::Image *doubleCoinImg = nullptr, *doubleCoinBar = nullptr;
    engine::ui::Image *doubleScoreImg = nullptr, *doubleScoreBar = nullptr;
    bool checkBrole = false, checkManget = false, checkPlane = false, checkDoubleCoin = false, checkDoubleScore = false;
    float broleTime = 0, mangetTime = 0, planeTime = 0, doubleCoinTime = 0, doubleScoreTime = 0;
    float broleFullTime = 0, mangetfullTime = 0, planeFullTime = 0, doubleCoinFullTime = 0, doubleScoreFullTime = 18;
    engine::Transform* treasureBox = nullptr;
    std::array<engine::Transform*, 4> boxListTrans{};
    engine::GameObject* boxLights = nullptr;
    engine::ui::Text* dailyCoinNum = nullptr;
    engine::GameObject* huodeObj = nullptr;
    engine::GameObject* baiPing = nullptr;
    engine::Animator* jifenAni = nullptr;
    engine::ui::Image* jf2Img = nullptr;
    engine::ui::Text* dailyTime = nullptr;

    void Init() { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void Show();
    void Hide();
    void SetCoinNum(float coin);
    void SetScoreNum(float score);
    void SetScoreFactor();
    void StartUsePropTime(int type);
    void StopBroleProp();
    void RemoveAllPropEffect();
    void ResetPropsImgPos();
    void UpdateBoxShow();
    void SetBoxShow(int boxIndex, int boxType);
    // Paints the strip's three box pictures now (the scene build asks), not at a run's first pickup.
    void PrepareBoxIcons();
    void ShowMissionReward(int num);
    void ShowBaiPing();
    void PauseBtnClicked();

private:
    // the whole seconds the mission clock shows, so a frame that does not change it writes nothing
    long long dailyTimeShown_ = -1;
    struct Clock {
        engine::ui::Image* img;
        engine::ui::Image* bar;
        bool* check;
        float* time;
        float* full;
    };
    std::array<Clock, 5> Clocks();
    void EndProp(int type);
    engine::Routine HideHuode();
    engine::Routine HideBaiPing();
    engine::Routine ShrinkBoxStrip();
    int coinSub_ = 0, scoreSub_ = 0;
    std::shared_ptr<engine::Sprite> coinTBIcon_, freeTBIcon_, bigTBIcon_;
};

} // namespace tavrin
