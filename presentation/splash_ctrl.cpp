#include "presentation/splash_ctrl.h"

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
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

void SplashCtrl::StrarImgSplash() {
    LogLine(LogLevel::Info) << "1234显示闪屏";
    if (m_imgSplashImg) m_imgSplashImg->color = engine::Color(1, 1, 1, 0);
    if (m_imgSplash) m_imgSplash->SetActive(true);
    StartRoutine(Fade());
}

engine::Routine SplashCtrl::Fade() {
    float a = 0;
    while (a < 1) {
        a += 0.8f * engine::Time::deltaTime;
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
