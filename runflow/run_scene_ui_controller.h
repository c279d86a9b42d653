#pragma once
// Wires the run's panels at start: each panel's Init registers its Instance, so
// panels that start hidden can be reached.
#include <functional>

#include "platform/core/behaviour.h"

namespace tavrin {

class GameMainUI;
class GameReviveUI;
class GameSuccessUI;
class GameTransUI;
class GamePauseUI;
class GameGuideUI;
class GameBuyDBUI;

class RunSceneUIController : public engine::Behaviour {
public:
    static inline RunSceneUIController* Instance = nullptr;

    GameMainUI* m_GameMainUI = nullptr;
    GameReviveUI* m_GameUIReviveUI = nullptr;
    GameSuccessUI* m_GameSuccessUI = nullptr;
    // LoadingUI.Init of the scene's loading panel, which is built above the run flow
    std::function<void()> m_LoadingUIInit;
    GameTransUI* m_TransUI = nullptr;
    GamePauseUI* m_PauseUI = nullptr;
    GameGuideUI* m_GuideUI = nullptr;
    GameBuyDBUI* m_gameBuyDbUI = nullptr;

    void Awake() override { Instance = this; }
    void Start() override { Init(); }
    void OnDestroy() override;
    void Init();
};

} // namespace tavrin
