// Pictures of the box window with a box waiting and of the daily-mission window in a
// real window. With a display the RewardsScreenTest cases run directly; without one,
// RewardsUnderXvfb re-runs them under xvfb-run when it is installed (and skips
// otherwise). The PNGs are kept in $TAVRIN_SHOT_DIR (default: the temp folder's
// tavrin-rewards-shots).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/input_events.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "presentation/game_pictures.h"
#include "profile/new_player_data.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/rewards_scene.h"
#include "rewards/tb_window_controller.h"
#include "tests/rewards/rewards_fixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // pixels of a window rectangle whose colour is near (r, g, b)
    int Near(int x0, int y0, int x1, int y1, int r, int g, int b, int tol = 30) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                if (std::abs(p[0] - r) < tol && std::abs(p[1] - g) < tol && std::abs(p[2] - b) < tol) ++n;
            }
        return n;
    }
};

fs::path ShotDir() {
    const char* d = std::getenv("TAVRIN_SHOT_DIR");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "tavrin-rewards-shots";
    fs::create_directories(p);
    return p;
}

class RewardsScreenTest : public RewardsTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    RewardsScene r;
    void SetUp() override {
        RewardsTest::SetUp();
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
        profile().SetGuideState(6);
        GamePictures::Install();
        auto& cam = engine::GameObject::Create("Camera");
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex(0x7ec850);
        auto& canvas = engine::ui::CreateCanvas("Town");
        r = RewardsScene::Build(canvas.transform());
        DailyMissionManager::Instance->AutoReflushMission1();
    }
    void TearDown() override {
        app().Shutdown();
        host_.reset();
        RewardsTest::TearDown();
    }
    Picture Shot(const std::string& name) {
        Frames(2);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        fs::path file = ShotDir() / name;
        EXPECT_TRUE(engine::Screenshot::Save(file.string())) << file;
        return p;
    }
};

TEST_F(RewardsScreenTest, BoxWindowWithABoxWaiting) {
    profile().GetTB(TBType::BigTB);
    profile().GetTB(TBType::BigTB);
    r.tbWindow->Show();
    Frames(1);
    r.tbWindow->Button_BeginHangon();
    SetNow(Now() + std::chrono::seconds(125));
    Picture p = Shot("box_window.png");
    ASSERT_GT(p.w, 0);
    EXPECT_EQ(r.tbWindow->hangonHangonClockText->text, "00:57:55");
    EXPECT_EQ(r.tbWindow->atOnceNeedNum->text, "9");
    const int w = p.w, h = p.h;
    // the cream window fills the middle, the dark slot area holds the waiting box, and
    // the big box's purple shows in it
    EXPECT_GT(p.Near(w / 10, h / 5, w * 9 / 10, h * 4 / 5, 255, 233, 190, 20), w * h / 10) << "cream panel";
    EXPECT_GT(p.Near(w / 10, h * 2 / 5, w * 9 / 10, h * 3 / 4, 0x3a, 0x4a, 0x6b, 25), w * h / 60) << "slot area";
    EXPECT_GT(p.Near(w / 8, h / 2, w / 2, h * 3 / 4, 156, 90, 206, 30), 1500) << "the waiting big box";
}

TEST_F(RewardsScreenTest, DailyMissionWindow) {
    r.dailyUI->Show();
    Picture p = Shot("daily_missions.png");
    ASSERT_GT(p.w, 0);
    EXPECT_TRUE(r.dailyUI->hasMisson->activeInHierarchy());
    EXPECT_FALSE(r.dailyUI->missionName->text.empty());
    EXPECT_EQ(r.dailyUI->rewardCoinNum->text, "X1000");
    const int w = p.w, h = p.h;
    EXPECT_GT(p.Near(w / 10, h / 5, w * 9 / 10, h * 4 / 5, 255, 233, 190, 20), w * h / 10) << "cream panel";
    EXPECT_GT(p.Near(w / 10, h / 2, w * 9 / 10, h * 9 / 10, 0x8e, 0xe0, 0x4e, 40), 100) << "green claim button";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(RewardsUnderXvfb, TakesThePictures) {
    if (std::getenv("TAVRIN_SHOT_MARKER")) GTEST_SKIP() << "already the child run";
    const char* display = std::getenv("DISPLAY");
    if (display && *display) GTEST_SKIP() << "a display is present: the RewardsScreenTest cases run directly";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path marker = dir.path() / "opened", log = dir.path() / "log";
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string cmd = "TAVRIN_SHOT_MARKER='" + marker.string() + "' xvfb-run -a -s '-screen 0 1200x1600x24' '" + exe +
                      "' --gtest_filter='RewardsScreenTest.*' > '" + log.string() + "' 2>&1";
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
