#pragma once
// The town's daily-mission window: today's mission with its counter against the target,
// the time left until midnight, the streak and its claim button.
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class DailyMissionUI : public engine::Behaviour {
public:
    static inline DailyMissionUI* Instance = nullptr;

    engine::GameObject* window = nullptr;  // the window (its first child in the scene)
    engine::GameObject* noMision = nullptr;
    engine::GameObject* hasMisson = nullptr;
    engine::ui::Image* missionIcon = nullptr;
    engine::ui::Text* missionName = nullptr;
    engine::ui::Text* missionNum = nullptr;
    engine::ui::Text* missionName2 = nullptr;
    engine::ui::Text* missionHint = nullptr;
    engine::ui::Text* rewardCoinNum = nullptr;
    std::vector<engine::GameObject*> statList;  // star marks of difficulty 1..3
    engine::ui::Image* progressFill = nullptr;   // the counter as a bar
    engine::ui::Text* hasTime = nullptr;
    engine::ui::Text* noTime = nullptr;
    engine::ui::Text* LianjiDay = nullptr;
    engine::ui::Text* LianjiHint = nullptr;
    engine::GameObject* LianRewardPanel = nullptr;
    engine::ui::Text* LianjiCoinT = nullptr;
    engine::ui::Text* LianjiJewelT = nullptr;
    engine::ui::Text* LianjiTailT = nullptr;
    engine::ui::Text* hintT = nullptr;
    engine::ui::Text* hint2T = nullptr;
    engine::ui::Text* hint3T = nullptr;
    engine::ui::Image* titleImg = nullptr;
    engine::ui::Image* getImg = nullptr;
    // the streak's five steps, lit up to the current one
    std::vector<engine::ui::Image*> streakSteps;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;

    void Show();
    void Hide();
    bool shown() const;
    void InitMissionInfoUI();
    void ShowLianjiReward();
    void ClickGetLianjiReward();
    // seconds the streak reward panel stays up
    float rewardPanelSeconds = 1.f;

private:
    int shownSeconds_ = -1;
    float panelLeft_ = -1;
};

} // namespace tavrin
