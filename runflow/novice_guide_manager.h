#pragma once
// Decides when the run tutorial shows a step: at fixed distances of the hero
// along the first run, while the profile's tutorial state is 0.
#include "platform/core/behaviour.h"

namespace tavrin {

class NoviceGuideManager : public engine::Behaviour {
public:
    static inline NoviceGuideManager* Instance = nullptr;

    // hero local z at which steps 1 to 5 begin; step 5 ends at Guide6Pos (scene values)
    float Guide1Pos = 8, Guide2Pos = 30, Guide3Pos = 60, Guide4Pos = 90, Guide5Pos = 120, Guide6Pos = 150;
    bool mission1Finished = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;

    static bool InRunGuide();
    bool GuideInShow() const;
    void Init() {}
};

} // namespace tavrin
