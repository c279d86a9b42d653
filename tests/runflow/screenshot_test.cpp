// Pictures of the HUD and of the results panel in a real window. With a display
// the RunFlowScreenTest cases run directly; without one, RunFlowUnderXvfb re-runs
// them under xvfb-run when it is installed (and skips otherwise). The PNGs are
// kept in $TAVRIN_SHOT_DIR (default: the temp folder's tavrin-runflow-shots).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_success_ui.h"
#include "tests/runflow/run_flow_fixture.h"
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

class RunFlowScreenTest : public RunFlowWindowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetDaiBiNum(20);
    }
    Picture Shot(const std::string& name) {
        Frames(1);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        fs::path file = ShotDir("tavrin-runflow-shots") / name;
        EXPECT_TRUE(engine::Screenshot::Save(file.string())) << file;
        return p;
    }
    // window pixels per reference unit (the layout is 750 x 1334)
    float Scale() const { return static_cast<float>(engine::Screen::height) / 1334.f; }
};

TEST_F(RunFlowScreenTest, Hud) {
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    auto& hud = *GameMainUI::Instance;
    run().AddCoin(128);
    hud.StartUsePropTime(2);
    hud.StartUsePropTime(4);
    profile().GetTB(TBType::BigTB);
    hud.UpdateBoxShow();
    Seconds(1.f);
    run().pauseRun = true;  // hold the picture still
    Picture p = Shot("hud.png");
    ASSERT_EQ(p.w, 405);
    ASSERT_EQ(p.h, 720);
    float s = Scale();
    // the pause button: blue, at the top right
    Rgb pause = p.at(static_cast<int>(405 - (24 + 50 + 38) * s), static_cast<int>((24 + 50) * s));
    EXPECT_GT(pause.b, pause.r + 60) << pause.r << "," << pause.g << "," << pause.b;
    // white outlined digits of the score and the coins
    EXPECT_GT(p.Bright(150, 8, 255, 60, 220), 30) << "score digits";
    EXPECT_GT(p.Bright(60, 14, 160, 60, 220), 20) << "coin digits";
    // two power-up icons at the bottom left, 170 units apart; a third slot stays empty
    int y = static_cast<int>(720 - (190 + 80) * s);
    auto iconDark = [&](float xUnits) {
        Rgb c = p.at(static_cast<int>((30 + 65 + xUnits) * s), y);
        return c;
    };
    Rgb first = iconDark(0), second = iconDark(170);
    EXPECT_GT(p.Bright(static_cast<int>((30 + 20) * s), y - 30, static_cast<int>((30 + 110) * s), y + 30, 200), 40)
        << "magnet picture " << first.r;
    EXPECT_GT(p.Bright(static_cast<int>((200 + 20) * s), y - 30, static_cast<int>((200 + 110) * s), y + 30, 120), 40)
        << "double-coin picture " << second.r;
}

TEST_F(RunFlowScreenTest, Results) {
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    Seconds(1.f);
    Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
    run().m_GetCoin = 149;
    Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/QuitBtnClicked"));
    Seconds(0.7f);
    ASSERT_TRUE(GameSuccessUI::Instance->isShowing());
    Picture p = Shot("results.png");
    float s = Scale();
    // the card's cream face between the score line and the coins
    Rgb face = p.at(202, static_cast<int>(360 - 255 * s));
    EXPECT_GT(face.r, 220);
    EXPECT_GT(face.g, 210);
    // the yellow double-coin button in the middle of the card
    Rgb dbl = p.at(static_cast<int>(202 - 190 * s), static_cast<int>(360 - 100 * s));
    EXPECT_GT(dbl.r, 200);
    EXPECT_LT(dbl.b, 150) << dbl.r << "," << dbl.g << "," << dbl.b;
    // the backdrop outside the card is dimmed
    Rgb corner = p.at(3, 3);
    EXPECT_LT(corner.r + corner.g + corner.b, face.r + face.g + face.b - 200);
    // the score line has dark text on the card
    int dark = 0;
    for (int x = 60; x < 345; ++x) {
        Rgb c = p.at(x, static_cast<int>(360 - 300 * s));
        if (c.r < 120 && c.g < 100) ++dark;
    }
    EXPECT_GT(dark, 10) << "score text";
}

TEST(RunFlowUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("RunFlowScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
