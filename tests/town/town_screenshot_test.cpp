// Pictures of the town screen in a real window (the map, the bars, the start button,
// the task window, the hero and its cloud), checked by their pixels. With a display the TownScreenTest cases
// run directly; without one, TownScreenUnderXvfb re-runs them under xvfb-run when it is
// installed (and skips otherwise). The PNGs are kept in $TAVRIN_SHOT_DIR (default: the
// temp folder's tavrin-town-screen-shots).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/ui/rect_transform.h"
#include "tests/town/town_fixture.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "presentation/dev_tools.h"
#include "services/setting_window.h"
#include "platform/ui/text.h"
#include "tests/support/screen_shots.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "town/base_slg_building.h"
#include "town/role_cloud_controller.h"
#include "town/slg_role_controller.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Draws the town in a real window, reads the window back and judges it by the share of pixels that
// pass a colour test. A case loads the town, runs frames until it has settled, takes a Picture
// with Shot, finds an object's rectangle with RectOf and asks Share about it. Rectangles and
// pictures both use window pixels with row 0 at the top, so they can be combined directly. Derived
// fixtures change the window size or the profile before the window opens. Without a display SetUp
// skips the case, and the last test runs them again under a virtual one.
struct Rgb {
    int r, g, b;
};

// Pixels lie row by row from the top, four bytes each. The size stays 0 when a capture fails, and
// each Share then comes out as 0.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Does no bounds check; Share clamps before it calls this. In a picture 405 wide, pixel (10,
    // 2) starts at byte (2 * 405 + 10) * 4 = 3280. The fourth byte is left out.
    Rgb at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // share of the pixels of a window rectangle (top row 0) that pass `pred`
    double Share(int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) const {
        long n = 0, hit = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++n) hit += pred(at(x, y)) ? 1 : 0;
        // Only pixels inside the picture are counted in n. A rectangle that is empty or wholly
        // outside gives 0 instead of a division by zero, so a check for a minimum share fails as
        // it should.
        return n ? static_cast<double>(hit) / static_cast<double>(n) : 0;
    }
};

// These tests ask for differences between channels or broad limits, not exact colours, so shading
// and smoothed edges still pass. For example (60, 160, 80) is Green, and a grey of any brightness
// is not.
bool Green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool DarkBlue(Rgb c) { return c.b > c.r + 15 && c.r < 110 && c.g < 130; }
bool Cream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 160 && c.r >= c.b; }
// The spread between the strongest and weakest channel is 0 for black, white and grey, so a void
// behind the interface cannot pass as painted map.
bool Colourful(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 40; }
bool Dark(Rgb c) { return std::max({c.r, c.g, c.b}) < 90; }
bool Light(Rgb c) { return std::min({c.r, c.g, c.b}) > 200; }
// The limits fall from red to blue, which lets dark brown lettering through: (120, 90, 70) is Ink
// but too bright for Dark.
bool Ink(Rgb c) { return c.r < 140 && c.g < 120 && c.b < 100; }
bool Red(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }

fs::path ShotDir() {
    const char* d = std::getenv("TAVRIN_SHOT_DIR");
    // An empty variable counts as unset, so the pictures do not land in the working directory by
    // accident.
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "tavrin-town-screen-shots";
    fs::create_directories(p);
    return p;
}


class TownScreenTest : public TownTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    // The string gives one level for each of the twelve buildings: the first is finished at 4, the
    // next three stand at 3, 2 and 1, and the rest are empty lots.
    void PrepareProfile(NewPlayerData& p) override {
        p.SetBuildLevelStr("4;3;2;1;0;0;0;0;0;0;0;0");
        p.SetCoinNum(1000);
    }
    // These are members and not constants, so that a derived fixture can set them before this
    // SetUp opens the window.
    int width = 405, height = 720;
    void SetUp() override {
        TownTest::SetUp();
        std::string why;
        host_ = OpenShotWindow(why, width, height);
        // The skip leaves SetUp and the case body does not run, but TearDown still does, with
        // host_ null.
        if (!host_) GTEST_SKIP() << "no display: " << why;
        app().SetPaused(false);
    }
    // The app is shut down while the window still exists, and the window goes before the base
    // fixture cleans up. Uninstall is called whether or not the case installed the overlay, and
    // also after a case that has already removed it.
    void TearDown() override {
        DevTools::Uninstall();
        app().Shutdown();
        host_.reset();
        TownTest::TearDown();
    }
    // Each frame takes the window's events, advances the game and then presents the picture. The
    // step is fixed at 1/60 s, so 30 frames are half a second of game time however fast the
    // machine draws.
    void WindowFrames(int n) {
        app().headless = false;
        for (int i = 0; i < n; ++i) {
            host_->PumpEvents();
            app().Frame(1.f / 60.f);
            host_->Present();
        }
    }
    Picture Shot(const std::string& name) {
        // Two more frames bring the latest change onto the screen before it is read.
        WindowFrames(2);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        EXPECT_TRUE(engine::Screenshot::Save((ShotDir() / name).string()));
        return p;
    }
    // the window rectangle (top row 0) of an interface object
    static void RectOf(engine::GameObject& go, int& x0, int& y0, int& x1, int& y1) {
        engine::Vec2 c[4];
        go.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        // Taking the smallest and largest of all four corners makes the result independent of the
        // order in which they are delivered.
        x0 = static_cast<int>(std::min({c[0].x, c[1].x, c[2].x, c[3].x}));
        x1 = static_cast<int>(std::max({c[0].x, c[1].x, c[2].x, c[3].x}));
        y0 = static_cast<int>(std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
        y1 = static_cast<int>(std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
    }
};

TEST_F(TownScreenTest, TheTownShowsItsMapBarsAndStartButton) {
    LoadTown();
    WindowFrames(40);
    Picture p = Shot("town.png");
    ASSERT_EQ(p.w, engine::Screen::width);
    int x0, y0, x1, y1;
    RectOf(TownButton("Button_Go").gameObject(), x0, y0, x1, y1);
    // The inset keeps the button's rounded corners and border out of the count, and asking for
    // only 0.4 leaves room for its label.
    EXPECT_GT(p.Share(x0 + 10, y0 + 10, x1 - 10, y1 - 10, Green), 0.4) << "the green start button";
    auto* pill = town().GemUp->transform().Find("Coin");
    ASSERT_NE(pill, nullptr);
    RectOf(pill->gameObject(), x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 4, y0 + 4, x1 - 4, y1 - 4, DarkBlue), 0.3) << "the coin pill of the top bar";
    // the map fills the middle of the screen: colourful, no void
    EXPECT_GT(p.Share(0, p.h / 4, p.w, p.h / 2, Colourful), 0.5) << "the painted map behind the interface";
}

TEST_F(TownScreenTest, TheTaskWindowSitsBelowTheBuildingItCentres) {
    LoadTown();
    town().Button_OpenTaskWindow();
    WindowFrames(30);
    Picture p = Shot("town-tasks.png");
    int x0, y0, x1, y1;
    auto* sheet = tasks().showObj->transform().Find("Sheet");
    ASSERT_NE(sheet, nullptr);
    RectOf(sheet->gameObject(), x0, y0, x1, y1);
    // Looks only at a strip 30 rows high just above the sheet's lower edge, so the task slots
    // further up have no part in the result.
    EXPECT_GT(p.Share(x0 + 20, y1 - 40, x1 - 20, y1 - 10, Cream), 0.5) << "the window's cream card at the bottom";
    auto slots = Slots();
    // Must hold before slots[1] is used below.
    ASSERT_EQ(slots.size(), 3u);
    RectOf(slots[1]->buildButton->gameObject(), x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 8, y0 + 8, x1 - 8, y1 - 8, Green), 0.4) << "the fish market's green build button";
    // above the window the map shows the building of the next step
    EXPECT_GT(p.Share(0, p.h / 8, p.w, p.h * 4 / 10, Colourful), 0.3) << "the map, not a void";
}

class TownWideScreenTest : public TownScreenTest {
protected:
    // The size has to be set before the base SetUp runs, because the window is opened there.
    void SetUp() override {
        width = 1100;
        height = 620;
        TownScreenTest::SetUp();
    }
};

TEST_F(TownWideScreenTest, AWideWindowShowsTheMapToItsEdges) {
    LoadTown();
    WindowFrames(40);
    Picture p = Shot("town-wide.png");
    ASSERT_EQ(p.w, 1100);
    // the interface keeps its portrait column in the middle, the map fills both sides
    EXPECT_GT(p.Share(0, 0, p.w / 8, p.h, Colourful), 0.4) << "the left edge";
    // At 1100 pixels the right strip starts at column 962 and the left one ends before column 137,
    // so each side is judged by itself and a void on one cannot be made up for by the other.
    EXPECT_GT(p.Share(p.w * 7 / 8, 0, p.w, p.h, Colourful), 0.4) << "the right edge";
    int x0, y0, x1, y1;
    RectOf(TownButton("Button_Go").gameObject(), x0, y0, x1, y1);
    EXPECT_GT(x0, 0);
    EXPECT_LT(y1, p.h);
    EXPECT_GT(p.Share(x0 + 6, y0 + 6, x1 - 6, y1 - 6, Green), 0.4) << "the start button fits";
}

// The settings window in Chinese: its captions in the player's language, over the town.
class TownSettingScreenTest : public TownScreenTest {
protected:
    // The base call keeps the levels and coins, and only the language is changed on top of them.
    void PrepareProfile(NewPlayerData& p) override {
        TownScreenTest::PrepareProfile(p);
        p.SetLanguage(2);
    }
};

TEST_F(TownSettingScreenTest, TheSettingsWindowSpeaksChinese) {
    LoadTown();
    WindowFrames(20);
    TownButton("Button_OpenSettingWindow").Press();
    WindowFrames(10);
    auto* w = SettingWindow::Instance;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->shown());
    EXPECT_EQ(w->MusicT->text, "音乐");
    EXPECT_EQ(w->QuotesT->text, "喵语录");
    Picture p = Shot("town-settings-zh.png");
    int x0, y0, x1, y1;
    RectOf(TownButton("Button_CloseSettingWindow").gameObject(), x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 10, y0 + 10, x1 - 10, y1 - 10, Green), 0.3) << "the green back button";
    RectOf(w->MusicT->gameObject(), x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0, y0, x1, y1, Cream), 0.3) << "the caption sits on the cream panel";
}

TEST_F(TownSettingScreenTest, TheCatQuotePopsUpOverTheTown) {
    LoadTown();
    ASSERT_TRUE(profile().GetYuLu());
    // two minutes of the town in quarter-second steps
    Frames(static_cast<int>((SettingWindow::kQuoteSeconds + 1) * 4), 0.25f);
    auto* w = SettingWindow::Instance;
    ASSERT_TRUE(w->quoteShown());
    // The waiting was done in coarse steps: (kQuoteSeconds + 1) * 4 steps of 0.25 s make one
    // second more than the quote's wait. Only these last frames go through the window, to have a
    // picture to capture.
    WindowFrames(30);
    Picture p = Shot("town-quote-zh.png");
    int x0, y0, x1, y1;
    RectOf(*w->YuLuPanel, x0, y0, x1, y1);
    EXPECT_GT(x0, 0);
    EXPECT_LT(x1, p.w);
    EXPECT_GT(p.Share(x0 + 8, y0 + 8, x1 - 8, y1 - 8, Cream), 0.4) << "the quote's cream card";
    RectOf(w->Yu->gameObject(), x0, y0, x1, y1);
    // Thin strokes cover little of their box, so 2 percent of dark pixels is enough to prove that
    // words are there.
    EXPECT_GT(p.Share(x0, y0, x1, y1, Ink), 0.02) << "the quote's words";
    RectOf(TownButton("Button_YuLu").gameObject(), x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 6, y0 + 6, x1 - 6, y1 - 6, Red), 0.3) << "its red close button";
}

// The developer overlay over the town: dark panels with light words, the action buttons.
TEST_F(TownScreenTest, TheDeveloperOverlayShowsItsFiguresAndActions) {
    LoadTown();
    WindowFrames(20);
    int x0, y0, x1, y1;
    // This picture is the control: the same rectangle is measured in it later, to show that the
    // dark panel came from the overlay and not from the town.
    Picture before = Shot("town-before-dev.png");
    // The size callback captures this fixture, so the overlay must be removed before the fixture
    // goes; TearDown sees to that if the case stops early.
    DevTools::Install(true, {"Screen test GL", [this](int& w, int& h) { w = width, h = height; }});
    WindowFrames(40);
    Picture p = Shot("town-dev.png");
    auto* figures = engine::Scene::Active()->Find("DevTools/Figures");
    ASSERT_NE(figures, nullptr);
    RectOf(*figures, x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 4, y0 + 4, x1 - 4, y1 - 4, Dark), 0.5) << "the figures' dark panel";
    EXPECT_GT(p.Share(x0 + 4, y0 + 4, x1 - 4, y1 - 4, Light), 0.015) << "its words";
    EXPECT_LT(before.Share(x0 + 4, y0 + 4, x1 - 4, y1 - 4, Dark), 0.5) << "the town there before";
    auto* addCoins = engine::Scene::Active()->Find("DevTools/Actions/AddCoins");
    ASSERT_NE(addCoins, nullptr);
    RectOf(*addCoins, x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 6, y0 + 6, x1 - 6, y1 - 6, DarkBlue), 0.3) << "a developer action button";
    const std::string text = DevTools::OverlayText();
    EXPECT_NE(text.find("GL Screen test GL"), std::string::npos) << text;
    EXPECT_GT(DevTools::LastSecond().fps, 0);
    // hidden again, the town is back where the panel was
    DevTools::Uninstall();
    WindowFrames(5);
    Picture after = Shot("town-after-dev.png");
    RectOf(TownButton("Button_Go").gameObject(), x0, y0, x1, y1);
    EXPECT_GT(after.Share(x0 + 10, y0 + 10, x1 - 10, y1 - 10, Green), 0.4);
    EXPECT_TRUE(engine::Scene::Active()->Find("DevTools") == nullptr);
}


// The town hero after a walk: a figure standing on the pavement, its line in a cloud above it.
using TownHeroScreenTest = TownScreenTest;

// Stricter than Cream, to tell the nearly white cloud from warmer surfaces: (230, 210, 170) is
// Cream but not Paper.
bool Paper(Rgb c) { return c.r > 238 && c.g > 236 && c.b > 222; }

TEST_F(TownHeroScreenTest, TheHeroStandsOnTheStreetWithItsLineAbove) {
    LoadTown();
    WindowFrames(20);
    auto* role = SLGRoleController::instance;
    ASSERT_NE(role, nullptr);
    role->MoveTo(town().shows[1]->parentPivot->GetComponent<BaseSLGBuilding>());
    ASSERT_TRUE(role->isMoving);
    // Stops as soon as the hero arrives and gives up after 600 frames, ten seconds of game time.
    // The assertion after it turns a hero that never arrives into a failure instead of an endless
    // loop.
    for (int i = 0; i < 600 && role->isMoving; ++i) WindowFrames(1);
    ASSERT_FALSE(role->isMoving);
    WindowFrames(10);
    ASSERT_TRUE(RoleCloudController::instance->shown());
    Picture p = Shot("town-hero.png");
    // the figure's picture on the screen, top row 0
    engine::Vec3 corner[4];
    role->figure->WorldCorners(corner);
    // The bounds start inside out, so the first corner replaces all four of them.
    float fx0 = 1e9f, fx1 = -1e9f, fy0 = 1e9f, fy1 = -1e9f;
    for (auto& c : corner) {
        engine::Vec3 s = town().MainCamere->WorldToScreenPoint(c);
        fx0 = std::min(fx0, s.x), fx1 = std::max(fx1, s.x);
        // Screen points count y from the bottom but picture rows from the top, so y is flipped:
        // with a height of 720, a point at y 200 lies on row 520.
        fy0 = std::min(fy0, p.h - s.y), fy1 = std::max(fy1, p.h - s.y);
    }
    ASSERT_GT(fx1 - fx0, 25) << "the hero is a figure of some size, not a dot";
    ASSERT_GT(fx0, 0);
    ASSERT_LT(fx1, p.w);
    EXPECT_GT(p.Share(static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fx1), static_cast<int>(fy1), Colourful),
              0.2) << "the figure is drawn, over the street";
    int x0, y0, x1, y1;
    RectOf(*RoleCloudController::instance->cloudParent, x0, y0, x1, y1);
    EXPECT_GT(p.Share(x0 + 20, y0 + 12, x1 - 20, y1 - 12, Paper), 0.5) << "the cloud's paper behind its text";
    // Rows grow downwards, so this asks that the cloud's lower edge is above the figure's top,
    // with an overlap of less than 12 pixels allowed. The next two checks together ask only that
    // cloud and figure overlap sideways, not that they are centred.
    EXPECT_LT(y1, fy0 + 12) << "the cloud sits above the figure's head";
    EXPECT_LT(x0, fx1);
    EXPECT_GT(x1, fx0);
}

TEST(TownScreenUnderXvfb, TakesThePictures) {
    // The filter goes by the fixture names written in TEST_F, so the alias TownHeroScreenTest
    // needs its own entry, and a new screen fixture must be added here to run without a display.
    // This test's own suite does not match the filter, so it does not start itself again.
    RunScreenCasesUnderXvfb("TownScreenTest.*:TownWideScreenTest.*:TownSettingScreenTest.*:TownHeroScreenTest.*");
}

} // namespace
} // namespace tavrin::testing
