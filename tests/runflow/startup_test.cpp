#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/input_events.h"
#include "platform/core/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/scripted_services.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "foundation/language_data.h"
#include "foundation/language_ids.h"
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

// A key skips the clip to the picture, a tap the picture's fade to the loading scene;
// the next launch plays the clip again.
TEST_F(StartupTest, ATapOrAKeySkipsTheIntro) {
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        engine::LogCapture logs;
        app().LoadScene("Splash");
        auto* ctrl = scene().FindObjectOfType<SplashCtrl>();
        ASSERT_NE(ctrl, nullptr);
        Frames(3);
        ASSERT_TRUE(ctrl->m_videoPlayer->isPlaying()) << "the clip plays on every launch";
        engine::InputEvent key;
        key.type = engine::InputEvent::Type::KeyDown;
        key.key = ' ';
        engine::InputEvents::Push(key);
        Frames(1);
        EXPECT_FALSE(ctrl->m_videoPlayer->isPlaying());
        EXPECT_TRUE(ctrl->m_imgSplash->activeSelf()) << "straight to the picture";
        EXPECT_TRUE(logs.Contains("intro skipped"));
        key.type = engine::InputEvent::Type::KeyUp;
        engine::InputEvents::Push(key);
        Frames(5);
        EXPECT_EQ(sceneName(), "Splash") << "the picture fades in";
        engine::InputEvent tap;
        tap.type = engine::InputEvent::Type::PointerDown;
        tap.x = 200;
        tap.y = 360;
        engine::InputEvents::Push(tap);
        EXPECT_GT(Until("LoadingScene", 3), 0) << "a tap skips the fade";
        engine::InputEvents::Push({engine::InputEvent::Type::PointerUp, 200, 360});
        Frames(1);
    }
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

// The launch as a player sees it: the logo stays whole until the splash covers it, the
// splash's words fade with it, the title stands where the loading screen has it, and the
// loading words sit clear of the car and say where the bar leads.
TEST_F(StartupTest, TheLaunchFlowHandsOverWithoutJumpsOrLeftovers) {
    engine::ui::UiSystem::Install();
    app().LoadScene("Splash");
    auto* ctrl = scene().FindObjectOfType<SplashCtrl>();
    ASSERT_NE(ctrl, nullptr);
    auto* logo = ctrl->m_videoPlayer->logo;
    Frames(2);
    ASSERT_TRUE(ctrl->m_videoPlayer->isPlaying());
    while (ctrl->m_videoPlayer->isPlaying()) Frames(1);
    Frames(30);  // the second between the clip's end and the splash picture
    EXPECT_NEAR(logo->localScale().x, 1.f, 0.01f) << "the clip's last picture stays, not a dot";
    auto* group = ctrl->m_imgSplash->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    while (!ctrl->m_imgSplash->activeSelf()) Frames(1);
    Frames(40);
    const float a = ctrl->m_imgSplashImg->color.a;
    EXPECT_GT(a, 0.2f);
    EXPECT_LT(a, 0.9f);
    EXPECT_FLOAT_EQ(group->alpha, a) << "the words fade with the picture";
    auto rectOf = [](engine::Transform* t) {
        engine::ui::UiSystem::Layout();
        std::array<engine::Vec2, 4> c{};
        t->gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c.data());
        return c;
    };
    auto* splashTitle = ctrl->m_imgSplashImg->transform().Find("Title");
    ASSERT_NE(splashTitle, nullptr);
    const auto before = rectOf(splashTitle);
    const int splashSize = splashTitle->gameObject().GetComponent<engine::ui::Text>()->fontSize;
    ASSERT_GT(Until("LoadingScene", 200), 0);
    Frames(2);  // the bar shows from the loading scene's start
    auto* bar = LoadingUI::Instance;
    ASSERT_NE(bar, nullptr);
    auto* loadingTitle = bar->transform().Find("Title");
    ASSERT_NE(loadingTitle, nullptr);
    const auto after = rectOf(loadingTitle);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.5f);
        EXPECT_NEAR(after[i].y, before[i].y, 0.5f);
    }
    EXPECT_EQ(loadingTitle->gameObject().GetComponent<engine::ui::Text>()->fontSize, splashSize);
    // a new player is on the way to the tutorial run
    auto* words = bar->loadingDian->gameObject().GetComponent<engine::ui::Text>();
    EXPECT_EQ(words->text, LanguageData::Instance().GetLanguageById(kLoadingRunText));
    // the bar goes with its scene: ask for the scene first
    while (sceneName() == "LoadingScene" && bar->shownPercent() < 100) {
        Frames(1);
        if (sceneName() != "LoadingScene" || !bar->loadingDian->gameObject().activeInHierarchy()) continue;
        const auto car = rectOf(bar->carTrans), label = rectOf(bar->loadingDian);
        const bool apart = car[0].y <= label[1].y || label[0].y <= car[1].y;  // y grows downwards
        ASSERT_TRUE(apart) << "the car drives over the loading words at " << bar->shownPercent() << " %";
    }
}

TEST_F(StartupTest, TheLoadingWordsSayWhereTheBarLeads) {
    for (int state : {0, 1}) {
        NewPlayerData::Instance().SetGuideState(state);
        auto& canvas = engine::GameObject::Create("Canvas");
        LoadingUI& bar = BuildLoadingPanel(canvas.transform());
        EXPECT_EQ(bar.loadingDian->gameObject().GetComponent<engine::ui::Text>()->text,
                  LanguageData::Instance().GetLanguageById(state == 0 ? kLoadingRunText : kLoadingTownText));
    }
}

} // namespace
} // namespace tavrin::testing
