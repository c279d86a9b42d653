#pragma once
// Decides when the run tutorial shows a step: at fixed distances of the hero
// along the first run, while the profile's tutorial state is 0.
#include "platform/core/behaviour.h"

namespace tavrin {

class NoviceGuideManager : public engine::Behaviour {
public:
    static inline NoviceGuideManager* Instance = nullptr;

    // hero local z at which steps 1 to 5 begin; step 5 ends at Guide6Pos (scene values)
    float Guide1Pos = 8, Guide2Pos = 18, Guide3Pos = 30, Guide4Pos = 40, Guide5Pos = 70, Guide6Pos = 80;
    bool mission1Finished = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;

    static bool InRunGuide();
    bool GuideInShow() const;
    void Init() {}
};

} // namespace tavrin
