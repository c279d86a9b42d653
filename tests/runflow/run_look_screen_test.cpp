// Pictures of the run in a real window: the start, a lane change, the top of a
// jump, a roll, a flight, in both road themes. In every one the cat stands upright
// (head above its paws on screen), its blob shadow is drawn, and nothing of the
// sky shows in the lower half of the picture. Without a display RunLookUnderXvfb
// re-runs these cases under xvfb-run; the PNGs are kept in $TAVRIN_SHOT_DIR
// (default: a folder of this process below the temp folder).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/input_events.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "runner/camera_follower.h"
#include "runner/player_controller.h"
#include "tests/runflow/run_flow_fixture.h"
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() {
    const char* d = std::getenv("TAVRIN_SHOT_DIR");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / ("tavrin-runlook-shots-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    engine::Vec3 at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * 4];
        return {p[0], p[1], p[2]};
    }
    float Luma(int cx, int cy, int r) const {
        float sum = 0;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                engine::Vec3 c = at(x, y);
                sum += 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
                ++n;
            }
        return sum / static_cast<float>(n);
    }
};

class RunLookScreenTest : public RunFlowWindowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(4); }
    void StartRun(int theme) {
        LoadUIScene();
        run().roadSubject = theme;  // the theme survives resets, so the run is laid in it
        StartRunFromTown();
    }
    engine::Transform& Part(const char* path) {
        auto* t = hero().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }

    // Takes the picture and checks what every picture must show.
    Picture Check(const std::string& name, bool shadowVisible = false, bool heroInView = true) {
        Frames(1);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        EXPECT_TRUE(engine::Screenshot::Save((ShotDir() / name).string()));
        const auto& cams = engine::Renderer::lastCameras();
        EXPECT_FALSE(cams.empty());
        if (cams.empty()) return p;
        engine::Camera& cam = *cams.back();  // the one on top
        // no sky in the lower half: nothing there has the colour overhead
        const engine::Vec3 sky(cam.skyColor.r * 255, cam.skyColor.g * 255, cam.skyColor.b * 255);
        int skyLike = 0;
        for (int y = p.h / 2; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (glm::length(p.at(x, y) - sky) < 28.f) ++skyLike;
        EXPECT_LT(skyLike, p.w * p.h / 500) << name << ": sky-coloured pixels in the lower half";
        if (!heroInView) return p;
        // upright: the head is above the paws on screen
        engine::Vec3 head = cam.WorldToScreenPoint(Part("Model/J_Head/Body/Head").position());
        engine::Vec3 paw = cam.WorldToScreenPoint(Part("Model/J_Body/Body/LegFL/Paw").position());
        EXPECT_GT(head.z, 0.f) << name << ": the cat is in front of the camera";
        EXPECT_GT(head.y, paw.y + 5.f) << name << ": head above the paws";
        EXPECT_GT(head.x, 0.f);
        EXPECT_LT(head.x, static_cast<float>(p.w)) << name << ": the cat is on screen";
        // the blob shadow is drawn by this camera, on screen
        auto& shadow = Part("Shadow");
        engine::CameraDrawList list;
        engine::Renderer::BuildDrawList(cam, list);
        auto* r = shadow.gameObject().GetComponent<engine::MeshRenderer>();
        EXPECT_NE(std::find(list.transparent.begin(), list.transparent.end(), r), list.transparent.end()) << name << ": shadow drawn";
        engine::Vec3 s = cam.WorldToScreenPoint(shadow.position());
        EXPECT_GT(s.z, 0.f);
        EXPECT_LT(s.y, head.y) << name << ": the shadow lies below the cat";
        if (shadowVisible) {
            // clear of the cat: darker than the road beside it
            int sx = static_cast<int>(s.x), sy = p.h - 1 - static_cast<int>(s.y);
            float under = p.Luma(sx, sy, 3), beside = 0.5f * (p.Luma(sx - 45, sy, 3) + p.Luma(sx + 45, sy, 3));
            EXPECT_LT(under, beside - 8.f) << name << ": the shadow darkens the road";
        }
        return p;
    }
};

TEST_F(RunLookScreenTest, DesertPoses) {
    StartRun(1);
    Seconds(0.5f);
    Check("start_gate.png", false, false);  // the opening camera looks at the start line; the cat runs in below it
    ASSERT_TRUE(UntilRunning());
    hero().m_Invincible = true;  // the poses below, not a crash
    Check("start.png");
    Seconds(1.f);
    hero().ChangeLane(1);
    Frames(6);
    Check("lane_change.png");
    Seconds(1.f);
    hero().PlayerJump();
    int top = 0;
    float best = -1;
    for (int i = 0; i < 40; ++i) {  // up to the top of the jump
        Frames(1);
        float y = hero().transform().localPosition().y;
        if (y <= best) break;
        best = y;
        ++top;
    }
    EXPECT_GT(best, 1.f) << "off the ground";
    run().pauseRun = true;  // hold the picture still at the top
    Check("jump_top.png", true);
    run().pauseRun = false;
    Seconds(1.f);
    hero().PlayerRoll();
    Frames(14);
    Check("roll.png");
    Seconds(1.2f);
    hero().PlayStartFly();
    Seconds(3.f);
    ASSERT_EQ(hero().playerState, PlayerState_Fly);
    Check("flight.png");
}

TEST_F(RunLookScreenTest, RainforestPoses) {
    StartRun(2);
    ASSERT_TRUE(UntilRunning());
    hero().m_Invincible = true;
    Seconds(1.5f);
    EXPECT_EQ(run().roadSubject, 2);
    auto& look = CameraFollower::Instance->yulinLook;
    EXPECT_EQ(CameraFollower::Instance->mainCamera->groundColor, look.ground) << "the rainforest's sky and ground";
    Check("rainforest.png");
    hero().ChangeLane(2);
    Frames(6);
    Check("rainforest_lane_change.png");
    Seconds(1.f);
    hero().PlayStartFly();
    Seconds(3.f);
    Check("rainforest_flight.png");
}


TEST(RunLookUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("RunLookScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
