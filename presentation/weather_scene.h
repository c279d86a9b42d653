#pragma once
// Assembly of the weather: the anchor with rain and leaves that follows the hero,
// the fog on the run camera, the theme lights' controller, and the town's clouds.
namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace tavrin {

struct RunWorld;

void BuildRunWeather(engine::Scene& scene, RunWorld& run);
// Clouds along the edges of the town map (a child "Clouds" of `mapRoot`).
void BuildTownClouds(engine::Transform& mapRoot);

} // namespace tavrin
