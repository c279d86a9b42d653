#pragma once
// The town hero's speech cloud: a line shown over the figure's head for 3 s. The
// cloud is interface (crisp text in every language), kept over the figure as the
// figure walks and the camera moves, and inside the screen near its edges.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
namespace ui {
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class RoleCloudController : public engine::Behaviour {
public:
    static inline RoleCloudController* instance = nullptr;

    engine::GameObject* cloudParent = nullptr;  // the cloud, shown while a line is said
    engine::ui::Text* cloudText = nullptr;
    engine::Transform* player = nullptr;  // the figure it belongs to
    engine::Camera* mapCamera = nullptr;  // the camera the figure is seen through
    engine::ui::RectTransform* tail = nullptr;  // the cloud's point, towards the figure
    float showSeconds = 3;
    float headHeight = 0.62f;  // world units above the figure's feet that the point aims at
    float maxTextWidth = 330;  // canvas units; longer lines wrap onto a second line
    // canvas units kept free of the cloud: the town's bars along the top, its buttons
    // down the right edge (the cloud would hide under them)
    float topClear = 280, rightClear = 120;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void LateUpdate() override;

    void ShowWords(const std::string& text);
    void Hide();
    bool shown() const;
    const std::string& text() const;

private:
    void Place();
    float closeIn_ = 0;
};

} // namespace tavrin
