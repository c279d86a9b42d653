#pragma once
// The "Splash" scene: plays the intro clip (falling back once to the built-in
// clip "124"), then fades in the splash picture and loads "LoadingScene".
// A tap or a key skips ahead: during the clip to the picture, during the picture
// to the loading scene.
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
    void Update() override;
    void StrarImgSplash();
    // Skips what plays now (the clip, or the picture's fade), as a tap or a key does.
    void Skip();
    bool fallbackTried() const { return m_isAgainPlay; }

private:
    engine::Routine Fade();
    bool m_isAgainPlay = false;
    bool m_splashShown = false, m_skipFade = false;
};

} // namespace tavrin
