#pragma once
// What the town root holds until the town itself is built: the score label and
// a start button that does what the town's start-run button does.
#include "platform/core/behaviour.h"

namespace tavrin {

class TownStandIn : public engine::Behaviour {
public:
    static inline TownStandIn* Instance = nullptr;
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;
    // the start-run button
    void Button_Go();
};

} // namespace tavrin
