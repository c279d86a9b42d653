#pragma once
// The town hero on the map and its speech cloud on the town's interface: objects,
// pictures, walk and greeting animations, numbers set in the scene.
namespace engine {
class Camera;
class Scene;
class Transform;
} // namespace engine

namespace tavrin {

class RoleCloudController;
class SLGRoleController;

struct TownRoleObjects {
    SLGRoleController* role = nullptr;      // "TownHero", on the map
    RoleCloudController* cloud = nullptr;   // "RoleCloud", on the interface
};

// The figure under `map` and the cloud under `canvas`; create the cloud before the
// town's bars and windows so they draw over it.
TownRoleObjects BuildTownRole(engine::Scene& scene, engine::Transform& map, engine::Transform& canvas,
                              engine::Camera& camera);

} // namespace tavrin
