#pragma once
// Puts the small interface behaviours on the assembled main scene.
namespace tavrin {

struct UIScene;

void BuildUIBehaviours(UIScene& scene);

} // namespace tavrin
