#pragma once
// Assembly of the town interface root of "UIScene": the map seen through the town
// camera, the top bars, the bottom row with the start-run button, the task window,
// the warning panels and the town's behaviours.
namespace engine {
class GameObject;
}

namespace tavrin {

class Score;
class TavrinSceneManager;

// Fills the town root, gives the scene manager its score label and placed figures,
// and returns the best-score panel.
Score* BuildTownRoot(engine::GameObject& root, TavrinSceneManager& sceneManager);

} // namespace tavrin
