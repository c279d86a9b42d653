#pragma once
// The loading panel: a bar, a little car driving along it and a percentage,
// advancing at most one percent per frame over a background scene load.
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "presentation/scene_load_operation.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {


class LoadingUI : public engine::Behaviour {
public:
    static inline LoadingUI* Instance = nullptr;

    engine::ui::Text* progressLabel = nullptr;
    engine::ui::Image* loadingImg = nullptr;
    engine::Transform* carTrans = nullptr;
    engine::Transform *cat0 = nullptr, *cat1 = nullptr;
    float startX = 0, EndX = 0;
    engine::Transform* loadingDian = nullptr;
    // Headless, the bar waits for the loader before each step, so the load ends on
    // the bar's last frame whatever the machine's speed (off: the bar waits as in a window).
    static inline bool lockstepWhenHeadless = true;

    ~LoadingUI() override;
    void Init() { Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartLoading(const std::string& sceneName);
    void Show();
    void Hide();

    int shownPercent() const { return nowProcess; }
    SceneLoadOperation* operation() const { return async.get(); }

private:
    std::unique_ptr<SceneLoadOperation> async;
    int nowProcess = 0;
};

} // namespace tavrin
