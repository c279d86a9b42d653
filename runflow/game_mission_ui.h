#pragma once
// A panel with the day's mission during a run; closing it starts running.
#include "platform/core/behaviour.h"
#include "runflow/mission_block.h"

namespace tavrin {

class GameMissionUI : public engine::Behaviour {
public:
    static inline GameMissionUI* Instance = nullptr;
    MissionBlock mission;  // iconImg, nameText, missionTip, starList

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Show();
    void InitMissionInfo() { mission.Fill(); }
    void Hide();
    void CloseBtnClicked();
    engine::GameObject* body() const;
};

} // namespace tavrin
