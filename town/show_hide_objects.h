#pragma once
// One look of a building: what it shows and hides, where the camera centres when
// the step that uses it is built, and its own construction animation, if any.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace tavrin {

struct ShowHideObjects {
    std::string name;
    engine::Transform* pivot = nullptr;
    float animTime = 0;
    engine::GameObject* upgrateEffect = nullptr;
    std::vector<engine::GameObject*> showObjects;
    std::vector<engine::GameObject*> hideObjects;

    bool IfAnimTimeDaYu0() const { return animTime > 0; }
    // Greys the pictures of what this look hides (a designer's preview of the site).
    void SetBuildingToConstructing();
};

} // namespace tavrin
