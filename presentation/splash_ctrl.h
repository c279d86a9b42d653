#pragma once
// The "Splash" scene: plays the intro clip (falling back once to the built-in
// clip "124"), then fades in the splash picture and loads "LoadingScene".
#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class Image;
}
} // namespace engine

namespace tavrin {

class IntroClipPlayer;

// Everything on the splash picture (its words) fades with the picture's alpha.
class FollowAlpha : public engine::Behaviour {
public:
    engine::ui::Image* source = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    void LateUpdate() override;
};

class SplashCtrl : public engine::Behaviour {
public:
    IntroClipPlayer* m_videoPlayer = nullptr;
    engine::GameObject* m_imgSplash = nullptr;
    engine::ui::Image* m_imgSplashImg = nullptr;

    void Start() override;
    void StrarImgSplash();
    bool fallbackTried() const { return m_isAgainPlay; }

private:
    engine::Routine Fade();
    bool m_isAgainPlay = false;
};

} // namespace tavrin
