#pragma once
// PROVISIONAL (replaced by the map's own header when it lands)
#include <array>
namespace engine {
class Animator;
class GameObject;
class Scene;
class Transform;
} // namespace engine
namespace tavrin {
struct TownBuildingObjects {
    engine::GameObject* root = nullptr;
    std::array<engine::GameObject*, 5> looks{};
    engine::Transform* navPoint = nullptr;
    engine::Transform* pivot = nullptr;
    engine::GameObject* lockBadge = nullptr;
    engine::GameObject* hintBadge = nullptr;
};
struct TownMapObjects {
    engine::GameObject* mapRoot = nullptr;
    std::array<TownBuildingObjects, 12> buildings{};
    engine::GameObject* levelupEffect = nullptr;
    engine::GameObject* jifen = nullptr;
    engine::GameObject* cats = nullptr;
};
TownMapObjects BuildTownMap(engine::Scene& scene, engine::Transform* parent);
} // namespace tavrin
