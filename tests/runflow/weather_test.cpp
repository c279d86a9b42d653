// The weather in the assembled main scene: the switch's timing and what it turns
// off, freezing ending it for good, the high-quality switch, the fog's fade and the
// theme lights.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "presentation/noise_height_fog.h"
#include "presentation/quality_settings.h"
#include "presentation/weather_manager.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

// Starts runs with a chosen theme and quality setting, and reads the weather through the manager's
// singleton, which is looked up afresh on each call because a test may load the scene more than
// once.
class WeatherTest : public RunFlowTest {
protected:
    // PrepareProfile copies this into the profile, so a test that wants low quality must change it
    // before it calls StartRun.
    bool highQuality = true;
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetIfUseHighQuality(highQuality);
    }
    WeatherManager& weather() { return *WeatherManager::Instance; }
    void StartRun(int theme) {
        LoadUIScene();
        // The theme is set after the scene has loaded, because run() belongs to it, and before the
        // run starts, so that the run opens with that theme's weather.
        run().roadSubject = theme;
        StartRunFromTown();
        Frames(1);
        hero().m_Invincible = true;  // the weather, not a crash
    }
    // the bend changes clear fog and rain too: cut off, so that only the switch acts
    void FogAndRainOn() {
        TrackLinks::Get().noiseFogOff = nullptr;
        TrackLinks::Get().stopRain = nullptr;
        // Both effects are forced on whatever the theme or quality left behind; the forest, for
        // one, opens without rain. A later check that they are off, or still on, then has a known
        // start.
        weather().noiseFog->set_enabled(true);
        if (!weather().rainParticle->isPlaying()) weather().rainParticle->Play();
    }
};

TEST_F(WeatherTest, FirstChangeComesAfterThirtySecondsAndTurnsFogAndRainOff) {
    struct Case {
        int theme;
        WeatherType expected;
    };
    for (const Case c : {Case{1, DayRain}, Case{2, DayLeaves}}) {
        SCOPED_TRACE(c.theme);
        StartRun(c.theme);
        ASSERT_NE(WeatherManager::Instance, nullptr);
        EXPECT_TRUE(weather().switching());
        // The two waits bracket the 30 s mark: 29.8 s is just short of it, and 0.4 s more makes
        // 30.2 s. Fog and rain are switched on in between, so the change itself has to turn them
        // off.
        Seconds(29.8f);
        EXPECT_EQ(weather().curWeather(), DayNone) << "nothing changes before 30 s";
        FogAndRainOn();
        Seconds(0.4f);
        EXPECT_EQ(weather().curWeather(), c.expected);
        EXPECT_FALSE(weather().noiseFog->enabled()) << "fog disabled";
        EXPECT_FALSE(weather().rainParticle->isPlaying()) << "rain stopped";
        EXPECT_TRUE(weather().switching()) << "the run is not frozen: the routine goes on";
        // Ends this game so that the next theme loads a scene of its own, with the weather timer
        // back at the start.
        app().Shutdown();
    }
}

TEST_F(WeatherTest, WithoutHighQualityTheWeatherNeverChangesAnything) {
    highQuality = false;
    StartRun(1);
    EXPECT_FALSE(weather().switching());
    EXPECT_FALSE(weather().noiseFog->enabled()) << "no fog in low quality";
    EXPECT_TRUE(weather().rainParticle->isPlaying()) << "a light shower";
    EXPECT_LT(weather().rainParticle->emissionRate, weather().denseRainRate);
    FogAndRainOn();
    // 36 s is well past the 30 s at which a high-quality run changes its weather; the fog that was
    // forced on stays on because no routine is running to clear it.
    Seconds(36.f);
    EXPECT_EQ(weather().curWeather(), DayNone);
    EXPECT_TRUE(weather().noiseFog->enabled());
}

TEST_F(WeatherTest, TurningTheSwitchOffMidRunThinsTheRainAndClearsTheFog) {
    StartRun(1);
    ASSERT_TRUE(weather().noiseFog->enabled());
    // No frame is stepped between the setting and the checks, so the change has to reach the fog
    // and the rain within the call itself.
    QualitySettings::SetHighQuality(false);
    EXPECT_FALSE(weather().noiseFog->enabled());
    EXPECT_EQ(weather().rainParticle->emissionRate, weather().lightRainRate);
    EXPECT_TRUE(weather().rainParticle->isPlaying());
    QualitySettings::SetHighQuality(true);
    EXPECT_EQ(weather().rainParticle->emissionRate, weather().denseRainRate);
}

TEST_F(WeatherTest, FreezingBeforeACheckEndsTheRoutineForGood) {
    StartRun(1);
    Seconds(3.f);
    run().pauseRun = true;  // a pause or a death before the 5-s check
    // The freeze lasts from 3 s to 5.5 s and so covers the 5 s check, which finds the run paused
    // and ends the routine.
    Seconds(2.5f);
    EXPECT_FALSE(weather().switching());
    run().pauseRun = false;
    FogAndRainOn();
    // Together with the 5.5 s already gone this reaches 45.5 s, far beyond the 30 s change that a
    // living routine would have made.
    Seconds(40.f);
    EXPECT_EQ(weather().curWeather(), DayNone) << "unfreezing does not restart it";
    EXPECT_TRUE(weather().noiseFog->enabled());
}

TEST_F(WeatherTest, TheDesertOpensInRainAndFogTheForestInLeaves) {
    StartRun(1);
    EXPECT_TRUE(weather().rainParticle->isPlaying());
    EXPECT_EQ(weather().rainParticle->emissionRate, weather().denseRainRate);
    EXPECT_TRUE(weather().noiseFog->enabled());
    Seconds(1.5f);
    // the fog has rolled in and the anchor travels with the hero
    EXPECT_GT(weather().noiseFog->fogColor.a, 0.5f);
    EXPECT_GT(weather().noiseFog->fogEnd, weather().noiseFog->fogStart);
    // The anchor follows the hero along z within half a unit, while its height stays fixed at 2.
    EXPECT_NEAR(weather().transform().position().z, hero().transform().position().z, 0.5f);
    EXPECT_FLOAT_EQ(weather().transform().position().y, 2.f);
    // A well-filled system also gives weight to the standstill check below, where the count has to
    // stay the same for a whole second.
    EXPECT_GT(weather().rainParticle->particleCount(), 100);
    EXPECT_LE(weather().rainParticle->particleCount(), weather().rainParticle->maxParticles);
    // the headless game draws nothing, so the drops stand still (and cost nothing)
    engine::Renderer::drawListsWithoutGL = false;
    const int drops = weather().rainParticle->particleCount();
    Seconds(1.f);
    EXPECT_EQ(weather().rainParticle->particleCount(), drops);
    EXPECT_TRUE(weather().rainParticle->isPlaying());
    // The flag is shared by the whole process, so it is put back for later tests. The checks since
    // it was cleared are EXPECTs, which do not leave the test early, so this line is reached even
    // when one fails.
    engine::Renderer::drawListsWithoutGL = true;
    EXPECT_FALSE(weather().luoyeParticle->isPlaying());
    run().roadSubject = 2;  // into the forest
    // The theme is changed in mid-run without a new start; two frames are enough for the manager
    // to notice it and swap rain for leaves.
    Frames(2);
    EXPECT_TRUE(weather().luoyeParticle->isPlaying());
    EXPECT_FALSE(weather().rainParticle->isPlaying());
}

TEST_F(WeatherTest, BendChangeClearsFogAndRainThroughTheTrackLinks) {
    StartRun(1);
    // ASSERT rather than EXPECT, since the links are called next and an empty one must end the
    // test here. FogAndRainOn cuts these same links, so it is not used in this test.
    ASSERT_TRUE(TrackLinks::Get().noiseFogOff);
    ASSERT_TRUE(TrackLinks::Get().stopRain);
    TrackLinks::Get().noiseFogOff();
    EXPECT_FALSE(weather().noiseFog->enabled());
    TrackLinks::Get().stopRain();
    EXPECT_FALSE(weather().rainParticle->isPlaying());
}

TEST_F(WeatherTest, ThemeLightsFollowTheThemeAndIgnoreOthers) {
    LoadUIScene();
    auto* lights = LightsController::Instance;
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->Light1 && lights->Light2);
    lights->ChangeSunjectLight(2);
    EXPECT_FALSE(lights->Light1->activeSelf());
    EXPECT_TRUE(lights->Light2->activeSelf());
    lights->ChangeSunjectLight(3);
    EXPECT_FALSE(lights->Light1->activeSelf()) << "theme 3 leaves both as they are";
    EXPECT_TRUE(lights->Light2->activeSelf());
    lights->ChangeSunjectLight(1);
    EXPECT_TRUE(lights->Light1->activeSelf());
    EXPECT_FALSE(lights->Light2->activeSelf());
    // the run's theme change reaches it through the run's link
    run().roadSubject = 1;
    // roadSubject is the theme being left: from 1 the change goes on to theme 2, so the second
    // light comes on.
    run().RealChangeSubject();
    EXPECT_FALSE(lights->Light1->activeSelf());
    EXPECT_TRUE(lights->Light2->activeSelf());
}

TEST_F(WeatherTest, ShowFogFadesLinearlyToItsTarget) {
    LoadUIScene();
    auto* fade = FogManager::Instance();
    ASSERT_NE(fade, nullptr);
    NoiseHeightFog* fog = fade->fog();
    ASSERT_NE(fog, nullptr);
    // the fade runs on the run camera, so show the run world
    ui().runRoot->SetActive(true);
    ASSERT_TRUE(fade->gameObject().activeInHierarchy());
    fog->fogColor = engine::Color::White();
    fog->fogEnd = 2;
    fade->ShowFog(engine::Color(0, 0, 0, 1), 0, 10, 0, 0, 0);
    // Halfway through a fade of about one second: red falls from 1 to 0 and reads 0.5, and fogEnd
    // climbs from 2 to 10 and reads 2 + 8 / 2 = 6. The tolerances leave room for one frame at 60
    // per second, which moves them by about 0.017 and 0.13.
    Seconds(0.5f);
    EXPECT_NEAR(fog->fogColor.r, 0.5f, 0.03f);
    EXPECT_NEAR(fog->fogEnd, 6.f, 0.15f);
    Seconds(0.55f);
    EXPECT_FALSE(fade->fading());
    // After 1.05 s the fade is over, and the values must equal the targets exactly, not just come
    // close.
    EXPECT_EQ(fog->fogColor.r, 0.f);
    EXPECT_EQ(fog->fogEnd, 10.f);
}

TEST(NoiseHeightFogTest, WithoutAShaderTheImageIsCopied) {
    NoiseHeightFog fog;
    EXPECT_FALSE(fog.material());
    EXPECT_TRUE(fog.fragmentSource.empty()) << "an empty effect copies the image";
    // Setting the shader is enough: no scene, enabling or frame is needed before material() turns
    // valid.
    fog.fogShader = engine::PostEffect::HeightFogSource();
    EXPECT_TRUE(fog.material());
    EXPECT_EQ(fog.fragmentSource, fog.fogShader);
}

} // namespace
} // namespace tavrin::testing
