#pragma once
// Assembly of the reward windows, as panels under a parent the town gives them:
//
//   RewardsScene r = RewardsScene::Build(townCanvas.transform());
//   r.tbWindow->Show();            // the treasure-box window
//   r.dailyUI->Show();             // the daily missions
//   BoxScript& icons = RewardsScene::BuildBoxIcons(townHud.transform(), {x, y});
//   GameGiftUI& gift = RewardsScene::BuildGiftPanel(townCanvas.transform());  // over the shop
//
// Build also makes the time service and the daily-mission manager (once per process).
// The scene's wiring installs the run's mission hooks with InstallRewardRunLinks.
#include "platform/core/math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace tavrin {

class BoxScript;
class DailyMissionUI;
class GameGiftUI;
class GetObjectsShow;
class TBWindowController;
class TimeServer;

struct RewardsScene {
    engine::GameObject* root = nullptr;  // holds the windows; always active
    TBWindowController* tbWindow = nullptr;
    GetObjectsShow* rewardShow = nullptr;
    DailyMissionUI* dailyUI = nullptr;
    TimeServer* timeServer = nullptr;

    static RewardsScene Build(engine::Transform& parent);
    // The town's box icons (opened / closed / waiting mark, free box ready / waiting, its
    // countdown) on a square of `size` canvas units centred at `position` of `parent`.
    static BoxScript& BuildBoxIcons(engine::Transform& parent, engine::Vec2 position, float size = 120);
    // The gift panel (one pack: title, contents with their icons, price or "get") and the
    // strip of gift buttons, built last so that they lie over the shop that opens them.
    static GameGiftUI& BuildGiftPanel(engine::Transform& parent);
};

// The run's and the run panels' calls into the daily missions.
void InstallRewardRunLinks();

} // namespace tavrin
