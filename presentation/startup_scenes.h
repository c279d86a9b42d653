#pragma once
// Assembly of the start-up scenes "Splash" and "LoadingScene", and of the loading
// panel that the main scene holds as well.
#include <string>

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace tavrin {

class LoadingUI;

struct StartupSceneOptions {
    // the clip the intro plays first (a missing name takes the fallback path)
    static inline std::string introClip = "intro";
};

void BuildSplashScene(engine::Scene& scene);
void BuildLoadingScene(engine::Scene& scene);
// The loading panel under an interface parent (hidden until it loads something).
LoadingUI& BuildLoadingPanel(engine::Transform& parent);

} // namespace tavrin
