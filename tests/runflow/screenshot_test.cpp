// Pictures of the HUD and of the results panel in a real window. With a display
// the RunFlowScreenTest cases run directly; without one, RunFlowUnderXvfb re-runs
// them under xvfb-run when it is installed (and skips otherwise). The PNGs are
// kept in $TAVRIN_SHOT_DIR (default: the temp folder's tavrin-runflow-shots).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_success_ui.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Rgb at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // pixels of a window rectangle brighter than `level` in every channel
    int Bright(int x0, int y0, int x1, int y1, int level) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        return n;
    }
};

fs::path ShotDir() {
    const char* d = std::getenv("TAVRIN_SHOT_DIR");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "tavrin-runflow-shots";
    fs::create_directories(p);
    return p;
}

class RunFlowScreenTest : public RunFlowTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetDaiBiNum(20);
    }
    void SetUp() override {
        RunFlowTest::SetUp();
        try {
            engine::SdlHostOptions o;
            o.vsync = false;
            host_ = std::make_unique<engine::SdlHost>(o);
        } catch (const engine::DisplayUnavailable& e) {
            GTEST_SKIP() << "no display: " << e.what();
        }
        if (const char* marker = std::getenv("TAVRIN_SHOT_MARKER")) std::ofstream(marker) << "window opened\n";
        host_->PumpEvents();
        engine::InputEvents::Clear();
        app().SetPaused(false);
    }
    void TearDown() override {
        app().Shutdown();
        host_.reset();
        RunFlowTest::TearDown();
    }
    Picture Shot(const std::string& name) {
        Frames(1);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        fs::path file = ShotDir() / name;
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

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(RunFlowUnderXvfb, TakesThePictures) {
    if (std::getenv("TAVRIN_SHOT_MARKER")) GTEST_SKIP() << "already the child run";
    const char* display = std::getenv("DISPLAY");
    if (display && *display) GTEST_SKIP() << "a display is present: the RunFlowScreenTest cases run directly";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path marker = dir.path() / "opened", log = dir.path() / "log";
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string cmd = GlChildEnvironment() + "TAVRIN_SHOT_MARKER='" + marker.string() + "' xvfb-run -a -s '-screen 0 1200x1600x24' '" + exe +
                      "' --gtest_filter='RunFlowScreenTest.*' > '" + log.string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string out = ReadAll(log);
    if (!fs::exists(marker)) GTEST_SKIP() << "xvfb-run gave no usable display:\n" << out;
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << out;
}

} // namespace
} // namespace tavrin::testing
