#pragma once
// The results of a run: score, coins, score factor, new-best badge, the day's
// mission, and the exits (town, replay, treasure box, building). The run's coins
// were credited when the run ended; paying daibi here credits them once more.
#include <string>

#include "platform/core/behaviour.h"
#include "runflow/mission_block.h"

namespace engine {
class AudioListener;
class Animator;
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GameSuccessUI : public engine::Behaviour {
public:
    engine::AudioListener* mainCameraListener = nullptr;  // on "MainCamera (1)"
    static inline GameSuccessUI* Instance = nullptr;

    engine::ui::Text *m_ScoreText = nullptr, *coinNum = nullptr, *m_ScoreFactorText = nullptr;
    engine::ui::Image* gaofenImg = nullptr;
    engine::GameObject* doubleCoinObj = nullptr;
    engine::ui::Text* doubleCoistT = nullptr;
    engine::GameObject* missionObj = nullptr;
    MissionBlock mission;  // nameText, missionTip, starList (no icon here)
    engine::Animator* missAni = nullptr;
    engine::ui::Text* missoinCompleted = nullptr;
    engine::GameObject* buildHint = nullptr;
    engine::GameObject* successRole = nullptr;
    engine::GameObject* boxObj = nullptr;
    engine::GameObject* buttonsObj = nullptr;
    engine::ui::Image *highScoreImg = nullptr, *doubleImg = nullptr, *restartImg = nullptr;

    void Init() { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override;

    // price in daibi of doubling a run's coins
    static int DoubleCoinPrice(float runCoins);

    void Show(bool gao);
    void Hide();
    void InitMissionInfo();
    bool ShowBuildTips();
    void ClickBackBtn();
    void ClickDoubleCoinBtn();
    void ClickRestartBtn();
    void ClickTreasureBoxBtn();
    void ClickBuildBtn();

    bool isShowing() const;
    bool coinsDoubled() const { return doubled_; }

    GameSuccessUI();

private:
    int m_choosedDmId = 0, m_choosedDmDay = 0;
    bool doubled_ = false;
    // the language pictures' paths, their room kept
    std::string highScorePath_, doublePath_, restartPath_;
};

// The current construction group: the number of buildings before it (0, 3, 6 or 9).
int CurrentConstructionGroup();

} // namespace tavrin
