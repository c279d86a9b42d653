#pragma once
// Assembly of the town interface root of "UIScene": the map seen through the town
// camera, the top bars, the bottom row with the start-run button, the task window,
// the warning panels and the town's behaviours.
namespace engine {
class GameObject;
}

namespace tavrin {

struct UIScene;

void BuildTownRoot(engine::GameObject& root, UIScene& scene);

} // namespace tavrin
