#pragma once
// The game's three scenes, registered with the application:
//   "Splash"       the intro clip and the splash picture, then
//   "LoadingScene" the loading bar over the background load of
//   "UIScene"      the town and the run world.
//
//   tavrin::RegisterGameScenes();
//   app.LoadScene(tavrin::FirstSceneName());        // "Splash"
//   app.LoadScene("UIScene");                        // straight in (tests, tools)
#include "presentation/ui_scene.h"

namespace tavrin {

struct GameSceneOptions {
    UISceneOptions ui;
    // Adverts and payments: desktop panels in a window; in headless runs adverts never
    // load and payments are never answered (unless a test set its own services first).
    bool desktopServicesWhenHeadless = false;
};

void RegisterGameScenes(const GameSceneOptions& options = {});
inline const char* FirstSceneName() { return "Splash"; }

} // namespace tavrin
