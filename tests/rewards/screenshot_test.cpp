// Pictures of the box window with a box waiting and of the daily-mission window in a
// real window. With a display the RewardsScreenTest cases run directly; without one,
// RewardsUnderXvfb re-runs them under xvfb-run when it is installed (and skips
// otherwise). The PNGs are kept in $TAVRIN_SHOT_DIR (default: the temp folder's
// tavrin-rewards-shots).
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
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// pixels of a window rectangle whose colour is near (r, g, b)
int Near(const Picture& p, int x0, int y0, int x1, int y1, int r, int g, int b, int tol = 30) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = p.at(x, y);
            if (std::abs(c.r - r) < tol && std::abs(c.g - g) < tol && std::abs(c.b - b) < tol) ++n;
        }
    return n;
}

class RewardsScreenTest : public RewardsTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    RewardsScene r;
    void SetUp() override {
        RewardsTest::SetUp();
        std::string why;
        host_ = OpenShotWindow(why);
        if (!host_) GTEST_SKIP() << "no display: " << why;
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
        fs::path file = ShotDir("tavrin-rewards-shots") / name;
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
    EXPECT_GT(Near(p, w / 10, h / 5, w * 9 / 10, h * 4 / 5, 255, 233, 190, 20), w * h / 10) << "cream panel";
    EXPECT_GT(Near(p, w / 10, h * 2 / 5, w * 9 / 10, h * 3 / 4, 0x3a, 0x4a, 0x6b, 25), w * h / 60) << "slot area";
    EXPECT_GT(Near(p, w / 8, h / 2, w / 2, h * 3 / 4, 156, 90, 206, 30), 1500) << "the waiting big box";
}

TEST_F(RewardsScreenTest, DailyMissionWindow) {
    r.dailyUI->Show();
    Picture p = Shot("daily_missions.png");
    ASSERT_GT(p.w, 0);
    EXPECT_TRUE(r.dailyUI->hasMisson->activeInHierarchy());
    EXPECT_FALSE(r.dailyUI->missionName->text.empty());
    EXPECT_EQ(r.dailyUI->rewardCoinNum->text, "X1000");
    const int w = p.w, h = p.h;
    EXPECT_GT(Near(p, w / 10, h / 5, w * 9 / 10, h * 4 / 5, 255, 233, 190, 20), w * h / 10) << "cream panel";
    EXPECT_GT(Near(p, w / 10, h / 2, w * 9 / 10, h * 9 / 10, 0x8e, 0xe0, 0x4e, 40), 100) << "green claim button";
}

TEST(RewardsUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("RewardsScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
