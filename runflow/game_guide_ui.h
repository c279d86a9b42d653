#pragma once
// The run tutorial's step panel: an introduction tapped away, then one step per
// swipe (right, left, up, down) with an arrow and a looping hand. Only the swipe a
// step asks for continues, performed on the hero.
#include <array>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GameGuideUI : public engine::Behaviour {
public:
    static inline GameGuideUI* Instance = nullptr;

    engine::Transform* arrow = nullptr;
    engine::Transform* hand = nullptr;
    std::array<engine::ui::Image*, 5> gImgs{};  // g1Img .. g5Img
    engine::ui::Text* firstText = nullptr;      // the panel's first text (step 4 sets it)

    void Init() { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override;

    void Show(int guideId);
    void GuideTouchMove(int moveId);
    void ClickScreenContinue();
    void Hide();
    void ShowHandClickAnimation();

    int guideId() const { return m_GuideId; }
    bool isShowing() const;

private:
    engine::Routine HideLater();
    void LoopHand(float rotation, float fromX, float fromY, float toX, float toY);
    int m_GuideId = 0;
};

} // namespace tavrin
