#pragma once
// Assembly of the main scene "UIScene": the town interface root (the town builds its
// content), the run world root with the track and the run's panels, and the scene's
// managers.
#include "runner/run_world.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

#include "rewards/rewards_scene.h"

namespace tavrin {

class BoxScript;

class GameBuyDBUI;
class GameGuideUI;
class GameMainUI;
class GameMissionUI;
class GamePauseUI;
class GameReviveUI;
class GameStartCountUI;
class GameSuccessUI;
class GameTransUI;
class LoadingUI;
class NoviceGuideManager;
class RunSceneUIController;
class Score;
class TavrinSceneManager;

struct UISceneOptions {
    bool developerKeys = false;
    // lay the real track (off: the runner's straight test road)
    bool track = true;
    // fill the track's pools ahead (the game does; tests need not)
    bool prewarmPools = true;
    // open in a run, as the town's start button would (`tavrin --start-run`)
    bool startRun = false;
};

struct UIScene {
    // the treasure-box window, the reward display and the daily missions
    RewardsScene rewards;
    BoxScript* boxIcons = nullptr;
    class SLGGuideUI* townGuide = nullptr;
    class ShopController* shop = nullptr;
    engine::GameObject* townRoot = nullptr;  // UIScenObj
    engine::GameObject* runRoot = nullptr;   // RunSceneObj
    RunWorld run;
    TavrinSceneManager* sceneManager = nullptr;
    RunSceneUIController* controller = nullptr;
    GameMainUI* hud = nullptr;
    GameMissionUI* mission = nullptr;
    GamePauseUI* pause = nullptr;
    GameReviveUI* revive = nullptr;
    GameTransUI* trans = nullptr;
    GameSuccessUI* success = nullptr;
    GameGuideUI* guide = nullptr;
    NoviceGuideManager* guideManager = nullptr;
    GameBuyDBUI* buyDb = nullptr;
    GameStartCountUI* startCount = nullptr;
    LoadingUI* loading = nullptr;
    Score* score = nullptr;  // the town's best-score panel

    static UIScene Build(engine::Scene& scene, const UISceneOptions& options = {});
    // The handles of the scene built last (null members when none).
    static UIScene& Current();
};


} // namespace tavrin
