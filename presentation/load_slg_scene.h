#pragma once
// The "LoadingScene" driver: its panel loads "UIScene" in the background.
#include "platform/core/behaviour.h"

namespace tavrin {

class LoadingUI;

class LoadSLGScene : public engine::Behaviour {
public:
    LoadingUI* loadingUI = nullptr;
    void Awake() override;
    void Start() override;
};

// Every frame, `gam2` is shown exactly when `gam1` no longer exists.
class BeginScript : public engine::Behaviour {
public:
    engine::GameObject* gam1 = nullptr;
    engine::GameObject* gam2 = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    int listener_ = 0;
};

} // namespace tavrin
