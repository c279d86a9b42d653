#pragma once
// A count-down panel: the images "4", "3", "2", "1" one second each, then the run
// starts (the next-level and restart variants only count).
#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace tavrin {

class GameStartCountUI : public engine::Behaviour {
public:
    static inline GameStartCountUI* Instance = nullptr;
    int m_Count = 3, m_NextCount = 3, m_RestartCount = 3;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Show();
    void ShowNextLevelCountDown();
    void ShowRestartCountDown();
    void Hide();

private:
    void ShowOnly(int number);
    engine::Routine CountToRun();
    engine::Routine CountOnly(int* counter);
};

} // namespace tavrin
