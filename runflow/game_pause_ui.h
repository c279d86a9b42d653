#pragma once
// The pause panel: freezes the run, shows the day's mission, continue or give up.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"
#include "runflow/mission_block.h"

namespace engine {
class AudioListener;
class Animator;
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GamePauseUI : public engine::Behaviour {
public:
    engine::AudioListener* mainCameraListener = nullptr;  // on "MainCamera (1)"
    static inline GamePauseUI* Instance = nullptr;

    engine::Animator* pauseAnimator = nullptr;
    engine::Transform* titleT = nullptr;
    engine::GameObject* missionObj = nullptr;
    MissionBlock mission;  // iconImg, nameText, missionTip, starList
    engine::ui::Text* remainTimeL = nullptr;
    engine::ui::Image* titleImg = nullptr;
    std::vector<engine::ui::Image*> giveUpImgs;    // giveUpImg .. giveUp4Img
    std::vector<engine::ui::Image*> continueImgs;  // continueImg .. continue4Img

    void Init() { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void Show();
    void InitMissionInfo();
    void QuitBtnClicked();
    void BackBtnClicked();
    void CloseGamePause();
    void Hide();
    bool isShowing() const;

    GamePauseUI();

private:
    engine::Routine CloseSoon();
    engine::RoutineHandle closing_;
    std::string path_;  // a language picture's path, its room kept
};

} // namespace tavrin
