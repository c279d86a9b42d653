#pragma once
// Two flags that survive the trip from the results screen to the town: leave the
// run through the treasure box button (openBox) or the build button (openBuild) and
// the town opens that window 0.5 s after it shows.
#include "platform/core/behaviour.h"

namespace tavrin {

class PersistentData : public engine::Behaviour {
public:
    static inline PersistentData* Instance = nullptr;
    bool openBox = false;
    bool openBuild = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace tavrin
