#pragma once
// Every window of the town opens and closes with the same pop: one WindowAnimation
// on the object each window's Show/Hide activates.
namespace engine {
class GameObject;
}

namespace tavrin {

// Puts the animation on `window` once (nothing for null).
void AnimateWindow(engine::GameObject* window);
// The town's windows and panels as assembled now: tasks, treasure boxes, daily missions,
// shop, settings, character window, gift panel and the warning pop-ups.
void AnimateTownWindows();

} // namespace tavrin
