#pragma once
// The overlay after a revive or restart: covers the screen and starts running
// again two seconds later.
#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace tavrin {

class GameTransUI : public engine::Behaviour {
public:
    static inline GameTransUI* Instance = nullptr;
    float m_TotalTime = 1;

    void Init() { Instance = this; }
    void OnDestroy() override;
    void Show();
    void Hide();
    bool isShowing() const;

private:
    engine::Routine Count();
};

} // namespace tavrin
