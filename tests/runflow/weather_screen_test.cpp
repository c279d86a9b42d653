// Pictures of the run in rain with fog, in a real window: the rain draws thin streaks,
// the fog greys the distance more than the road at the hero's feet, and the
// pictures are kept in $TAVRIN_SHOT_DIR. Without a display WeatherLookUnderXvfb
// re-runs these cases under xvfb-run.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/particle_system.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "presentation/noise_height_fog.h"
#include "presentation/weather_manager.h"
#include "tests/runflow/run_flow_fixture.h"
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

class WeatherScreenTest : public RunFlowWindowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetIfUseHighQuality(true);
    }
    void TearDown() override {
        engine::Time::timeScale = 1.f;
        RunFlowWindowTest::TearDown();
    }
    Picture Shot(const std::string& name) {
        Frames(1);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        EXPECT_TRUE(engine::Screenshot::Save((ShotDir("tavrin-weather-shots") / name).string()));
        return p;
    }
};

// pixels of a rectangle at least `by` brighter in every channel in `a` than in `b`
int BrighterBy(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int by) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb p = a.at(x, y), q = b.at(x, y);
            if (p.r - q.r >= by && p.g - q.g >= by && p.b - q.b >= by) ++n;
        }
    return n;
}

// rows of a rectangle holding a run of more than `wide` consecutive pixels that are near-white in
// `a` and at least `by` brighter than in `b` (rain is bluish white; a spinning gold coin or sand in
// the fog's drift is not). Two thin streaks may touch for a few rows; a wide bar fills many.
int RowsWithWhiterRunOver(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int by, int wide) {
    int rows = 0;
    for (int y = y0; y < y1; ++y) {
        int widest = 0;
        for (int x = x0, run = 0; x < x1; ++x) {
            Rgb p = a.at(x, y), q = b.at(x, y);
            const bool whitish = std::min({p.r, p.g, p.b}) >= 140 && p.b >= p.r - 30;
            run = whitish && p.r - q.r >= by && p.g - q.g >= by && p.b - q.b >= by ? run + 1 : 0;
            widest = std::max(widest, run);
        }
        if (widest > wide) ++rows;
    }
    return rows;
}

float Distance(Rgb a, Rgb b) {
    return std::sqrt(static_cast<float>((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
}

TEST_F(WeatherScreenTest, RainDrawsStreaksAndFogGreysTheDistance) {
    LoadUIScene();
    run().roadSubject = 1;
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    hero().m_Invincible = true;
    // past the fog's fade; the bend changes may not clear the weather for these pictures
    TrackLinks::Get().noiseFogOff = nullptr;
    TrackLinks::Get().stopRain = nullptr;
    Seconds(2.f);
    auto& w = *WeatherManager::Instance;
    ASSERT_TRUE(w.rainParticle->isPlaying());
    ASSERT_TRUE(w.noiseFog->enabled());
    // the same instant three times: everything stands still while the effects switch
    engine::Time::timeScale = 0.f;
    Picture rainFog = Shot("run_rain_fog.png");
    w.rainParticle->enabled = false;
    Picture fogOnly = Shot("run_fog.png");
    w.noiseFog->set_enabled(false);
    Picture clear = Shot("run_clear.png");
    ASSERT_EQ(rainFog.w, clear.w);

    // streaks: light thin lines over the scene, across the upper two thirds
    const int streaks = BrighterBy(rainFog, fogOnly, 0, 60, rainFog.w, rainFog.h * 2 / 3, 18);
    EXPECT_GT(streaks, 400) << "rain streaks drawn";
    // a drop passing the lens stays a thin line, never a wide bar over the hero or the sky
    EXPECT_LE(RowsWithWhiterRunOver(rainFog, fogOnly, 0, 60, rainFog.w, rainFog.h, 18, 4), 12) << "streaks a few pixels wide";

    // the fog: the far road near the horizon changes toward the fog colour, the road at
    // the hero's feet much less
    const int cx = clear.w / 2;
    const int farY = static_cast<int>(clear.h * 0.36f), nearY = clear.h - 40;
    const Rgb farFog = fogOnly.Mean(cx - 60, farY - 6, cx + 60, farY + 6), farClear = clear.Mean(cx - 60, farY - 6, cx + 60, farY + 6);
    const Rgb nearFog = fogOnly.Mean(cx - 150, nearY - 10, cx - 90, nearY + 10),
              nearClear = clear.Mean(cx - 150, nearY - 10, cx - 90, nearY + 10);
    const engine::Color fc = w.noiseFog->fogColor;
    const Rgb fogRgb{static_cast<int>(fc.r * 255), static_cast<int>(fc.g * 255), static_cast<int>(fc.b * 255)};
    EXPECT_GT(Distance(farFog, farClear), 12.f) << "fog changes the far colour";
    EXPECT_LT(Distance(farFog, fogRgb), Distance(farClear, fogRgb)) << "toward the fog colour";
    EXPECT_LT(Distance(nearFog, nearClear), Distance(farFog, farClear) * 0.5f) << "the road near the hero stays clear";
}

TEST(WeatherLookUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("WeatherScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
