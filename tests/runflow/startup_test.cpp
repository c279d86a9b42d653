#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/scripted_services.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/intro_clip_player.h"
#include "presentation/loading_ui.h"
#include "presentation/quality_settings.h"
#include "presentation/scene_load_operation.h"
#include "presentation/splash_ctrl.h"
#include "presentation/startup_scenes.h"
#include "profile/new_player_data.h"
#include "presentation/game_scenes.h"
#include "runflow/tavrin_scene_manager.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "tests/support/engine_fixture.h"
#include "track/track_links.h"

namespace tavrin::testing {
namespace {

class StartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewPlayerData::ResetInstance();
        engine::AdvertisingSdk::Set(std::make_unique<engine::ScriptedAdvertisingSdk>());
        engine::AndroidSide::Set(std::make_unique<engine::ScriptedAndroidSide>());
        StartupSceneOptions::introClip = "intro";
        GameSceneOptions o;
        o.ui.prewarmPools = false;
        RegisterGameScenes(o);
    }
    void TearDown() override {
        EngineTest::TearDown();
        StartupSceneOptions::introClip = "intro";
        LoadingUI::lockstepWhenHeadless = true;
        QualitySettings::operatingSystemOverride.clear();
        RunProfile::Set(nullptr);
        NewPlayerData::ResetInstance();
    }
    std::string sceneName() { return app().activeScene()->name(); }
    // frames until the active scene is `name`; the frame count, or -1
    int Until(const std::string& name, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            Frames(1);
            if (sceneName() == name) return i;
        }
        return -1;
    }
};

TEST_F(StartupTest, SplashPlaysTheClipFadesInThePictureThenLoads) {
    engine::LogCapture logs;
    app().LoadScene("Splash");
    auto* ctrl = scene().FindObjectOfType<SplashCtrl>();
    ASSERT_NE(ctrl, nullptr);
    Frames(2);
    EXPECT_TRUE(ctrl->m_videoPlayer->isPlaying());
    EXPECT_FALSE(ctrl->m_imgSplash->activeSelf());
    // clip 2.5 s, then 1 s, then the fade (alpha + 0.8 per second)
    Frames(60 * 3 + 30);
    EXPECT_TRUE(ctrl->m_imgSplash->activeSelf());
    float a = ctrl->m_imgSplashImg->color.a;
    EXPECT_GT(a, 0.f);
    EXPECT_LT(a, 0.5f);
    EXPECT_FALSE(ctrl->fallbackTried());
    int n = Until("LoadingScene", 120);  // the fade: 1.25 s
    EXPECT_GT(n, 0);
    for (const char* line : {"1234开始播放", "1234加载完成", "1234播放完成", "1234显示闪屏"})
        EXPECT_TRUE(logs.Contains(line)) << line;
}

TEST_F(StartupTest, AFailingClipFallsBackOnceToClip124) {
    engine::LogCapture logs;
    StartupSceneOptions::introClip = "missing";
    app().LoadScene("Splash");
    auto* ctrl = scene().FindObjectOfType<SplashCtrl>();
    Frames(3);
    EXPECT_TRUE(ctrl->fallbackTried());
    EXPECT_EQ(ctrl->m_videoPlayer->clip, "124");
    EXPECT_TRUE(ctrl->m_videoPlayer->isPlaying());
    EXPECT_TRUE(logs.Contains("1234再次播放"));
    EXPECT_GT(Until("LoadingScene", 60 * 5), 0);
}

TEST_F(StartupTest, ASecondFailureStopsOnTheSplash) {
    StartupSceneOptions::introClip = "missing";
    app().LoadScene("Splash");
    auto* ctrl = scene().FindObjectOfType<SplashCtrl>();
    Frames(3);
    ctrl->m_videoPlayer->clip = "gone-too";
    ctrl->m_videoPlayer->Play();
    Frames(60 * 6);
    EXPECT_EQ(sceneName(), "Splash");
    EXPECT_FALSE(ctrl->m_imgSplash->activeSelf()) << "only the end of a clip leads on";
}

TEST_F(StartupTest, LoadingBarCountsOnePercentPerFrameAndActivatesAtHundred) {
    app().LoadScene("LoadingScene");
    auto* bar = LoadingUI::Instance;
    ASSERT_NE(bar, nullptr);
    std::vector<int> seen;
    bool dianAt40 = false, dianBefore40 = false;
    float startX = 0;
    // the load runs on its own thread: allow it real time, not a frame budget
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sceneName() == "LoadingScene" && std::chrono::steady_clock::now() < giveUp) {
        Frames(1);
        if (sceneName() != "LoadingScene") break;
        seen.push_back(bar->shownPercent());
        if (seen.size() == 1) startX = bar->carTrans->position().x;
        bool dian = bar->loadingDian->gameObject().activeSelf();
        if (bar->shownPercent() < 40 && dian) dianBefore40 = true;
        if (bar->shownPercent() >= 40) dianAt40 = dian;
        EXPECT_EQ(bar->progressLabel->text, std::to_string(bar->shownPercent()) + " %");
        EXPECT_FLOAT_EQ(bar->loadingImg->fillAmount, bar->shownPercent() / 100.f);
    }
    EXPECT_EQ(sceneName(), "UIScene");
    // the frame that shows 100 % is the one that activates the main scene
    ASSERT_GE(seen.size() + 1, 100u) << "the bar takes at least 100 frames";
    EXPECT_LE(seen.front(), 1);
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_LE(seen[i] - seen[i - 1], 1) << "at most one percent a frame";
    EXPECT_EQ(seen.back(), 99);
    EXPECT_TRUE(dianAt40);
    EXPECT_FALSE(dianBefore40);
    EXPECT_EQ(engine::Time::targetFrameRate, 30);
    EXPECT_NE(TavrinSceneManager::Instance, nullptr);
    (void)startX;
}

TEST_F(StartupTest, TheBarWaitsWhereTheLoadStands) {
    // a load held after its first of two steps stands at 30 % (the bar paced as in a window)
    LoadingUI::lockstepWhenHeadless = false;
    std::atomic<bool> release{false};
    SceneLoadOperation::SetPreload("Gate", {[] {}, [&release] {
                                                while (!release) std::this_thread::yield();
                                            }});
    bool built = false;
    app().RegisterScene("Gate", {[&built](engine::Scene&) { built = true; }, {}});
    auto& canvas = engine::GameObject::Create("Canvas");
    LoadingUI& bar = BuildLoadingPanel(canvas.transform());
    bar.StartLoading("Gate");
    // the loader thread may be slow to start on a busy machine: wait for it, with a bound
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bar.operation()->progress() < 0.29f && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(bar.operation()->progress(), 0.29f) << "the held load never reached its first step";
    Frames(80);
    EXPECT_EQ(bar.shownPercent(), 30);
    EXPECT_FALSE(built);
    release = true;
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bar.operation()->progress() < 0.9f && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(bar.operation()->progress(), 0.9f);
    Frames(69);
    EXPECT_EQ(bar.shownPercent(), 99);
    EXPECT_FALSE(built);
    Frames(1);  // shows 100 % and activates (the panel goes with its scene)
    EXPECT_TRUE(built) << "the scene activates on the frame that shows 100 %";
}

// A content step that fails on the loader thread never activates its scene: the game stops
// with the reason instead of showing a screen built on half its tables.
TEST_F(StartupTest, AFailedLoadStepStopsTheGameInsteadOfActivating) {
    SceneLoadOperation::SetPreload("Broken", {[] {}, [] { throw std::runtime_error("NewData/TaskData: duplicate key Id_1"); }});
    bool built = false;
    app().RegisterScene("Broken", {[&built](engine::Scene&) { built = true; }, {}});
    auto& canvas = engine::GameObject::Create("Canvas");
    LoadingUI& bar = BuildLoadingPanel(canvas.transform());
    bar.StartLoading("Broken");
    bar.operation()->WaitForProgress(0.9f);
    for (int i = 0; i < 300 && !app().quitRequested(); ++i) Frames(1);
    EXPECT_FALSE(built);
    EXPECT_TRUE(app().quitRequested());
    EXPECT_EQ(app().exitCode(), 1);
    EXPECT_EQ(app().failure(), "loading Broken failed: NewData/TaskData: duplicate key Id_1");
}

TEST_F(StartupTest, AndroidSixForcesHighQualityWhileLoading) {
    QualitySettings::operatingSystemOverride = "Android OS 6.0.1 / API-23";
    QualitySettings::SetQualityLevel(0);
    app().LoadScene("LoadingScene");
    Frames(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::operatingSystemOverride = "Linux 6.1";
    QualitySettings::SetQualityLevel(0);
    app().LoadScene("LoadingScene");
    Frames(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

} // namespace
} // namespace tavrin::testing
