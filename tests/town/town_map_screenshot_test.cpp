// Pictures of the town map in a real window, checked by their pixels. With a
// display the TownMapScreenTest cases run directly; without one, TownMapUnderXvfb
// re-runs them under xvfb-run when it is installed (and skips otherwise). The
// PNGs are kept in $TAVRIN_SHOT_DIR (default: the temp folder's tavrin-town-shots);
// TAVRIN_TOWN_GALLERY=1 also writes every look of every building for a designer's eye.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_shots.h"
#include "town/town_map.h"
#include "town/town_map_layout.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using glm::vec2;

using testing::Picture;
using testing::Rgb;

// Green has to lead both other channels: (100, 160, 90) passes, while the background (154, 215,
// 245) fails on blue.
bool Grassy(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 40; }
// Near-equal channels of middle brightness; the limits on red keep out light paving and black
// outlines.
bool Asphalt(Rgb c) { return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 18 && c.r > 80 && c.r < 140; }
bool Watery(Rgb c) { return c.b > c.r + 60 && c.b > 150; }
// Wider than Asphalt in every limit, so each asphalt pixel is greyish as well. Counts of it mean
// something only when compared between two pictures of the same view.
bool Greyish(Rgb c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 24 && c.r < 170; }

class TownMapScreenTest : public testing::EngineTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    TownMapObjects map;
    engine::Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        host_ = testing::OpenShotWindow(why);
        // TearDown still runs after a skip, with host_ and cam null, so it must not use either
        // without allowing for that.
        if (!host_) GTEST_SKIP() << "no display: " << why;
        app().headless = false;
        auto& camGo = scene().CreateObject("TownCamera");
        cam = &camGo.AddComponent<engine::Camera>();
        cam->orthographic = true;
        // The start and wide views search for exactly this colour to find gaps in the map. If it
        // changes here, their literals must change too, or those checks pass without testing
        // anything.
        cam->backgroundColor = engine::Color::FromHex(0x9ad7f5);
        map = BuildTownMap(scene(), nullptr);
        Look(TownMapLayout::Get().startCamera, TownMapLayout::Get().startOrthoSize);
    }
    void TearDown() override {
        app().Shutdown();
        host_.reset();
        EngineTest::TearDown();
    }
    // Size is half the visible height in world units. The camera sits at z -10, off the plane z 0
    // in which Px places its points.
    void Look(vec2 at, float size) {
        cam->transform().set_position({at.x, at.y, -10});
        cam->orthographicSize = size;
    }
    // Buildings count from 1, levels from 0 to 4. One look is left on; a level outside that range
    // would turn all five off.
    void SetLevel(int building, int level) {
        for (int lv = 0; lv < 5; ++lv) map.buildings[building - 1].looks[lv]->SetActive(lv == level);
    }
    Picture Shot(const std::string& name) {
        // Look and SetLevel only change the scene, so frames have to run before the capture for
        // the picture to show it.
        for (int i = 0; i < 2; ++i) {
            host_->PumpEvents();
            app().Frame(1.f / 60.f);
            host_->Present();
        }
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        fs::path file = testing::ShotDir("tavrin-town-shots") / name;
        EXPECT_TRUE(engine::Screenshot::Save(file.string())) << file;
        return p;
    }
    // window pixel (top row 0) of a world point
    glm::ivec2 Px(vec2 w) const {
        auto s = cam->WorldToScreenPoint({w.x, w.y, 0});
        // Screen points count y from the bottom, pictures from the top: in a window 720 high, y 0
        // becomes row 719 and y 719 becomes row 0.
        return {static_cast<int>(s.x), engine::Screen::height - 1 - static_cast<int>(s.y)};
    }
};

TEST_F(TownMapScreenTest, StartViewShowsStreetsGrassAndEmptyLots) {
    Picture p = Shot("town_start.png");
    // The pixel box further down is fixed for this window size, so any other size has to stop the
    // test here.
    ASSERT_EQ(p.w, 405);
    ASSERT_EQ(p.h, 720);
    // no void: the map fills the whole window
    EXPECT_EQ(p.Count(0, 0, p.w, p.h, [](Rgb c) { return c.r == 0x9a && c.g == 0xd7 && c.b == 0xf5; }), 0);
    // Of 405 * 720 = 291600 pixels, more than 14580 must be grass and, below, more than 9720
    // asphalt.
    EXPECT_GT(p.Count(0, 0, p.w, p.h, Grassy), p.w * p.h / 20);
    EXPECT_GT(p.Count(0, 0, p.w, p.h, Asphalt), p.w * p.h / 30);
    // the camera stands on building 1's pavement: light tiles under it
    Rgb pave = p.Mean(195, 352, 210, 367);
    EXPECT_GT(pave.r, 190);
    EXPECT_GT(pave.g, 175);
    EXPECT_LT(pave.b, pave.r);
}

TEST_F(TownMapScreenTest, FinishedBuildingStandsOutFromTheEmptyLot) {
    const TownPlot& plot = TownMapLayout::Get().plots[0];
    Look(plot.center + vec2(0, 0.6f), 2.5f);
    // Taken before any SetLevel, so it shows building 1 as BuildTownMap leaves it. It also serves
    // as the picture level 1 is compared with.
    Picture empty = Shot("town_cafe_0.png");
    SetLevel(1, 4);
    Picture done = Shot("town_cafe_4.png");
    auto c = Px(plot.center + vec2(0, 0.6f));
    Rgb a = empty.Mean(c.x - 60, c.y - 60, c.x + 60, c.y + 60), b = done.Mean(c.x - 60, c.y - 60, c.x + 60, c.y + 60);
    // The differences of the three channel means are added up: 15 in each makes 45 and passes, 13
    // in each makes 39 and does not.
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 40) << "the walls and roof cover the lot";
    // the café's red roof
    EXPECT_GT(done.Count(c.x - 100, c.y - 120, c.x + 100, c.y + 40, [](Rgb q) { return q.r > 170 && q.g < 120 && q.b < 90; }), 400);
    // each level looks different from the one before
    Picture prev = empty;
    // The camera stays put through all steps, so the same pixel shows the same spot in both
    // pictures and a difference comes from the look.
    for (int lv = 1; lv <= 4; ++lv) {
        SetLevel(1, lv);
        Picture now = Shot("town_cafe_step" + std::to_string(lv) + ".png");
        int changed = 0;
        // Every second pixel in both directions: 115 rows of 110 samples, 12650 in all, of which
        // more than 600, nearly 5%, must change.
        for (int y = c.y - 150; y < c.y + 80; y += 2)
            for (int x = c.x - 110; x < c.x + 110; x += 2) {
                Rgb u = prev.at(x, y), v = now.at(x, y);
                if (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 60) ++changed;
            }
        EXPECT_GT(changed, 600) << "level " << lv;
        // Moving on to the latest picture compares each level with the one just below it, not with
        // the empty lot.
        prev = now;
    }
}

TEST_F(TownMapScreenTest, LockedGroupIsGreyedAndTheHintShows) {
    // Index 3 is building 4, the first of group 2.
    const TownPlot& plot = TownMapLayout::Get().plots[3];
    Look(plot.center + vec2(0, 0.5f), 2.5f);
    Picture before = Shot("town_unlocked.png");
    map.buildings[3].lockBadge->SetActive(true);
    Picture locked = Shot("town_locked.png");
    auto c = Px(plot.center);
    int greyBefore = before.Count(c.x - 80, c.y - 30, c.x + 80, c.y + 30, Greyish);
    int greyAfter = locked.Count(c.x - 80, c.y - 30, c.x + 80, c.y + 30, Greyish);
    // The box holds 160 * 60 = 9600 pixels, and some are grey even when unlocked, so the test asks
    // for growth of more than 1500 rather than a fixed count.
    EXPECT_GT(greyAfter, greyBefore + 1500);
    // The lock goes off first, so the hint is pictured without the grey over it.
    map.buildings[3].lockBadge->SetActive(false);
    map.buildings[3].hintBadge->SetActive(true);
    Picture hint = Shot("town_hint.png");
    auto top = Px(plot.center + vec2(0, 1.2f));
    EXPECT_GT(hint.Count(top.x - 60, top.y - 80, top.x + 60, top.y + 60, [](Rgb q) { return q.g > 170 && q.r < 140 && q.b < 140; }), 300)
        << "a green badge over the plot";
}

TEST_F(TownMapScreenTest, WholeTownAtMixedLevels) {
    // Multiplying by 3 spreads the levels: buildings 1 to 5 get 3, 1, 4, 2, 0 and then the pattern
    // repeats, so all five levels are in view.
    for (int b = 1; b <= 12; ++b) SetLevel(b, (b * 3) % 5);
    Look({0, 0.6f}, TownMapLayout::Get().maxOrthoSize);
    Picture p = Shot("town_overview.png");
    EXPECT_GT(p.Count(0, 0, p.w, p.h, Grassy), p.w * p.h / 8);
    // the river at the top of the map
    Look({0, TownMapLayout::Get().max.y - 3.6f}, 3.6f);
    // The camera is 3.6 below the map's top edge and sees 3.6 upwards, so the view ends exactly at
    // that edge.
    Picture top = Shot("town_river.png");
    EXPECT_GT(top.Count(0, 0, top.w, top.h, Watery), top.w * top.h / 15);
    // The null test comes first because an unset variable gives no string to read. These extra
    // pictures have no pixel checks of their own, but a failed capture or save still fails the
    // test.
    if (const char* g = std::getenv("TAVRIN_TOWN_GALLERY"); g && *g == '1') {
        for (int lv = 0; lv <= 4; ++lv) {
            for (int b = 1; b <= 12; ++b) SetLevel(b, lv);
            Look({0, 0.3f}, 6.f);
            Shot("gallery_all_" + std::to_string(lv) + ".png");
            for (int g4 = 0; g4 < 4; ++g4) {
                // Plots 0, 3, 6 and 9 are the first of each group of three; the view is centred a
                // little above them.
                vec2 c = TownMapLayout::Get().plots[g4 * 3].center;
                Look(c + vec2(0, 1.0f), 2.6f);
                Shot("gallery_group" + std::to_string(g4 + 1) + "_level" + std::to_string(lv) + ".png");
            }
        }
        map.levelupEffect->SetActive(true);
        Look(map.levelupEffect->transform().position(), 2.f);
        Shot("gallery_effect.png");
    }
}

TEST_F(TownMapScreenTest, WideWindowSeesMapAllAround) {
    host_->SetWindowSize(1280, 720);
    // The resize is pumped through before the camera is set and the picture taken; the width check
    // below confirms that it arrived.
    host_->PumpEvents();
    for (int b = 1; b <= 12; ++b) SetLevel(b, 4);
    // The half height stays that of the upright view, so going from 9:16 to 16:9 shows about 3.2
    // times the width. That is where a map too narrow would let the background through.
    Look({0, 0.5f}, TownMapLayout::Get().startOrthoSize);
    Picture p = Shot("town_wide.png");
    ASSERT_EQ(p.w, 1280);
    EXPECT_EQ(p.Count(0, 0, p.w, p.h, [](Rgb c) { return c.r == 0x9a && c.g == 0xd7 && c.b == 0xf5; }), 0) << "no sky behind the map";
    EXPECT_GT(p.Count(0, 0, p.w, p.h, Grassy), p.w * p.h / 20);
    EXPECT_GT(p.Count(0, 0, p.w, p.h, Asphalt), p.w * p.h / 30);
}

// A plain TEST whose name the filter does not match, so the re-run does not start itself again. A
// new screen case is picked up only if it uses the TownMapScreenTest fixture name.
TEST(TownMapUnderXvfb, TakesThePictures) { testing::RunScreenCasesUnderXvfb("TownMapScreenTest.*"); }

}  // namespace
}  // namespace tavrin
