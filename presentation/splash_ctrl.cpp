/*
 * Leads from the intro clip to the splash picture and on to the loading scene. Start hooks the
 * player's callbacks and plays the clip; its end, after a pause of one second, or a skip leads to
 * StrarImgSplash, which starts the Fade routine once. Update turns input into Skip, whose effect
 * depends on m_splashShown, and FollowAlpha copies the picture's alpha to a canvas group in
 * LateUpdate.
 */
#include "presentation/splash_ctrl.h"

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "presentation/intro_clip_player.h"

namespace tavrin {

using engine::LogLevel;
using engine::LogLine;

void FollowAlpha::LateUpdate() {
    if (source && group) group->alpha = source->color.a;
}

void SplashCtrl::Start() {
    engine::Input::Install();  // taps and keys skip ahead
    if (!m_videoPlayer) return;
    m_videoPlayer->isLooping = true;
    m_videoPlayer->loopPointReached = [this] {
        LogLine(LogLevel::Info) << "1234播放完成";
        m_videoPlayer->Stop();
        m_videoPlayer->loopPointReached = nullptr;  // reached once
        Invoke("StrarImgSplash", 1.f, [this] { StrarImgSplash(); });
    };
    m_videoPlayer->errorReceived = [this](const std::string& m) {
        LogLine(LogLevel::Info) << "1234播放出错:" << m;
        // The flag allows one fallback: without it a failing "124" would start itself again from
        // its own error handler.
        if (m_isAgainPlay) return;
        m_isAgainPlay = true;
        LogLine(LogLevel::Info) << "1234再次播放";
        m_videoPlayer->clip = "124";
        m_videoPlayer->Play();
    };
    m_videoPlayer->prepareCompleted = [] { LogLine(LogLevel::Info) << "1234加载完成"; };
    LogLine(LogLevel::Info) << "1234开始播放";
    m_videoPlayer->Play();
}

void SplashCtrl::Update() {
    // a real tap or key (not a swipe played from keys) skips ahead
    for (const auto& fe : engine::Input::frameEvents()) {
        if (fe.synthetic) continue;
        using T = engine::InputEvent::Type;
        if (fe.event.type == T::KeyDown || (fe.event.type == T::PointerDown && fe.event.button == 1)) {
            Skip();
            return;
        }
    }
}

void SplashCtrl::Skip() {
    if (m_splashShown) {
        m_skipFade = true;
        return;
    }
    // a skip ends the clip at once, as its end would after the pause
    if (m_videoPlayer) {
        m_videoPlayer->Stop();
        m_videoPlayer->loopPointReached = nullptr;
        m_videoPlayer->errorReceived = nullptr;
    }
    // A skip in the pause after the clip finds this call pending; dropping it leaves the direct
    // call below as the only one.
    CancelInvoke("StrarImgSplash");
    LogLine(LogLevel::Info) << "intro skipped";
    StrarImgSplash();
}

void SplashCtrl::StrarImgSplash() {
    if (m_splashShown) return;
    m_splashShown = true;
    LogLine(LogLevel::Info) << "1234显示闪屏";
    // Made transparent before it is activated, so the picture does not flash at full strength for
    // a frame.
    if (m_imgSplashImg) m_imgSplashImg->color = engine::Color(1, 1, 1, 0);
    if (m_imgSplash) m_imgSplash->SetActive(true);
    StartRoutine(Fade());
}

engine::Routine SplashCtrl::Fade() {
    float a = 0;
    while (a < 1) {
        // At 0.8 a second the fade takes 1.25 s. A skip jumps straight to 1, which ends the loop
        // after one more frame.
        a = m_skipFade ? 1.f : a + 0.8f * engine::Time::deltaTime;
        if (m_imgSplashImg) m_imgSplashImg->color.a = std::min(a, 1.f);
        co_await engine::NextFrame{};
    }
    if (engine::Application::Get().HasScene("LoadingScene")) engine::Application::Get().LoadScene("LoadingScene");
    co_await engine::WaitSeconds(0.5f);
    while (a > 0) {
        a -= 0.8f * engine::Time::deltaTime;
        if (m_imgSplashImg) m_imgSplashImg->color.a = std::max(a, 0.f);
        co_await engine::NextFrame{};
    }
}

} // namespace tavrin
