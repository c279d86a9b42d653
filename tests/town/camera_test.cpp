// The town camera: drags and zooms stay inside the map, the wheel zooms at the
// pointer, and the construction takes the camera over and gives it back.
#include <gtest/gtest.h>

#include "platform/app/screen.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "tests/town/town_fixture.h"
#include "town/slg_camera.h"
#include "town/slg_camera_move.h"
#include "town/slg_camera_zoom.h"
#include "town/slg_scene_camera_controller.h"
#include "town/town_map_layout.h"

namespace tavrin::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// Reaches the camera scripts through the loaded town, so the accessors need LoadTown first. They
// dereference without a check.
class TownCameraTest : public TownTest {
protected:
    engine::Camera& cam() { return *town().MainCamere; }
    SLGCameraMove& move() { return *cam().gameObject().GetComponent<SLGCameraMove>(); }
    SLGCamera& pinch() { return *cam().gameObject().GetComponent<SLGCamera>(); }
    // Checks the whole visible rectangle, not just the camera's centre. The orthographic size is
    // half the view's height, and the aspect ratio gives half its width. The small margins allow
    // for float rounding.
    void ExpectInside(const char* when) {
        auto& l = TownMapLayout::Get();
        float s = cam().orthographicSize;
        float halfW = s * static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
        Vec3 p = cam().transform().position();
        EXPECT_GE(s, l.minOrthoSize - 1e-4f) << when;
        EXPECT_LE(s, l.maxOrthoSize + 1e-4f) << when;
        EXPECT_GE(p.x - halfW, l.min.x - 1e-3f) << when;
        EXPECT_LE(p.x + halfW, l.max.x + 1e-3f) << when;
        EXPECT_GE(p.y - s, l.min.y - 1e-3f) << when;
        EXPECT_LE(p.y + s, l.max.y + 1e-3f) << when;
    }
    // Plays script lines and runs enough frames to reach them. The lines carry absolute frame
    // numbers, so they must be built with F just before the call; frames has to cover the last of
    // them.
    void Script(const std::string& lines, int frames) {
        engine::ScriptedInput::Play(engine::ScriptedInput::Parse(lines));
        Frames(frames);
    }
    std::string F(int fromNow) const { return std::to_string(engine::Time::frameCount + fromNow); }
};

TEST_F(TownCameraTest, ZoomStepsStopAtTheirLimits) {
    LoadTown();
    // A script outside the scene with limits of its own, so the steps are tested apart from the
    // map's limits.
    SLGCamera c;
    c.scrolMaxView = 8;
    c.scrolMinView = 2;
    EXPECT_FLOAT_EQ(c.Enlarged(8), 8) << "at 8 the view cannot grow";
    EXPECT_FLOAT_EQ(c.Shrunk(2.02f), 2) << "one step from 2.02 lands on 2";
    EXPECT_FLOAT_EQ(c.Enlarged(5), 5.05f);
    EXPECT_FLOAT_EQ(c.Shrunk(5), 4.95f);
}

TEST_F(TownCameraTest, DragsAndZoomsNeverLeaveTheMap) {
    LoadTown();
    ExpectInside("at start");
    // a long drag each way, then wheel notches both ways, each followed by drags
    const char* drags[] = {"0 0 400 700", "400 700 0 0", "0 700 400 0", "400 0 0 700"};
    for (const char* d : drags) {
        float x0, y0, x1, y1;
        std::sscanf(d, "%f %f %f %f", &x0, &y0, &x1, &y1);
        // One press, ten moves in equal parts on frames +2 to +11, then a release on +12, which
        // the 14 frames played cover. For "0 0 400 700" the fifth move is at 200, 350.
        std::string s = F(1) + " press " + std::to_string(x0) + " " + std::to_string(y0) + "\n";
        for (int i = 1; i <= 10; ++i)
            s += F(1 + i) + " move " + std::to_string(x0 + (x1 - x0) * i / 10) + " " +
                 std::to_string(y0 + (y1 - y0) * i / 10) + "\n";
        s += F(12) + " release " + std::to_string(x1) + " " + std::to_string(y1) + "\n";
        Script(s, 14);
        ExpectInside(d);
        // The large notches push the zoom hard towards each limit while the view is still at the
        // edge the drag reached. That is where a growing view would pass the map's border unless
        // the camera is moved back.
        for (float notches : {-40.f, 40.f, -3.f}) {
            Script(F(1) + " move 380 60\n" + F(2) + " wheel " + std::to_string(notches) + "\n", 4);
            ExpectInside("after the wheel");
        }
    }
}

TEST_F(TownCameraTest, TheWheelZoomsAtThePointer) {
    LoadTown();
    cam().orthographicSize = 4;
    Frames(2);
    Vec2 at{150, 300};  // window pixels, y down
    // Window y runs down and screen y runs up, so y is flipped: in a window 720 high, 300 becomes
    // 420. ZoomAt gets the same flipped point.
    Vec3 before = cam().ScreenToWorldPoint(Vec3{at.x, engine::Screen::height - at.y, 0});
    float size = cam().orthographicSize;
    SLGCamera::ZoomAt(cam(), size * 0.9f, Vec2{at.x, engine::Screen::height - at.y});
    Vec3 after = cam().ScreenToWorldPoint(Vec3{at.x, engine::Screen::height - at.y, 0});
    // The world point under the pointer must stay put while the size shrinks by a tenth.
    EXPECT_NEAR(before.x, after.x, 1e-4f);
    EXPECT_NEAR(before.y, after.y, 1e-4f);
    EXPECT_FLOAT_EQ(cam().orthographicSize, size * 0.9f);
}

TEST_F(TownCameraTest, AConstructionZoomsInTakesControlAndGrowsBackAfter) {
    // Set before the town loads, so that the town is built from these levels.
    NewPlayerData::Instance().SetBuildLevelStr("1;0;0;0;0;0;0;0;0;0;0;0");
    LoadTown();
    profile().SetCoinNum(5000);
    town().Button_OpenTaskWindow();
    Frames(2);
    // sizes of the reference screen (1334 pixels high), scaled to this one
    const float k = SLGCameraZoom::ReferenceScale();
    EXPECT_NEAR(cam().orthographicSize, 6 * k, 1e-4f) << "the task window's size";
    // The press starts the presentation at once: the scripted flag and both disabled controls are
    // checked before another frame runs.
    Slots().at(0)->buildButton->Press();
    auto* sc = SLGSceneCameraController::instance;
    EXPECT_TRUE(sc->scripted());
    EXPECT_FALSE(move().enabled()) << "no drag during the presentation";
    EXPECT_FALSE(SLGCameraZoom::intance->enabled());
    Seconds(0.6f);
    // The window's size is 6, so 6 - 3 = 3 loses to 5, and the result is scaled by k.
    EXPECT_NEAR(cam().orthographicSize, 5 * k, 1e-3f) << "zoomed in to the larger of size - 3 and 5";
    Seconds(5.5f);  // 6.1 s: control is back, the slow zoom-out grows the view
    EXPECT_FALSE(sc->scripted());
    EXPECT_TRUE(move().enabled());
    Seconds(1.f);
    // 6 + 0.5 = 6.5, scaled by k, unless the map's limit is smaller.
    EXPECT_NEAR(cam().orthographicSize, std::min(6.5f * k, pinch().scrolMaxView), 1e-3f)
        << "grown to the smaller of size + 0.5 and the map's limit";
    ExpectInside("after the construction");
}

TEST_F(TownCameraTest, ALongPressMovesToTheBuildingAndHandsControlBack) {
    LoadTown();
    auto targets = engine::ScriptedInput::FindTapTargets("Building1");
    // The test needs a visible point of the building to press, so without one it is skipped, not
    // failed.
    if (targets.empty()) GTEST_SKIP() << "building 1 is off the start view";
    Vec2 p = targets[0];
    // The release is due on frame +80 but only 70 frames are played, so the pointer is still down
    // at the next check. The 40 frames after that pass the release and let the move finish.
    Script(F(1) + " press " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" + F(80) + " release " +
               std::to_string(p.x) + " " + std::to_string(p.y) + "\n",
           70);
    auto* sc = SLGSceneCameraController::instance;
    EXPECT_TRUE(sc->scripted()) << "moving to the building";
    Frames(40);
    EXPECT_FALSE(sc->scripted()) << "the move carries no step: drag and zoom come back at its end";
    EXPECT_TRUE(move().enabled());
}

} // namespace
} // namespace tavrin::testing
