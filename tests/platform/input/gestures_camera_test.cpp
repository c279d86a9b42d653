// The town drags its map by the fingers' world delta through its orthographic camera.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tests/platform/input/input_fixture.h"

using namespace engine;

namespace {

class GesturesCameraTest : public tavrin::testing::InputTest {};

TEST_F(GesturesCameraTest, WorldDeltaThroughAnOrthographicCamera) {
    auto& go = GameObject::Create("MainCamera");
    go.set_tag("MainCamera");
    go.transform().set_position(Vec3{3, 4, -10});
    auto& cam = go.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 3.6f;  // 7.2 world units over 720 pixels: 0.01 per pixel
    ASSERT_EQ(Camera::main(), &cam);

    Down(200, 400, 1);
    Frames(1);
    Move(150, 300, 1);  // 50 px left, 100 px up
    Frames(1);
    const auto& fingers = Gestures::GetFingers();
    ASSERT_EQ(fingers.size(), 1u);
    Vec3 d = Gestures::GetWorldDelta(fingers, 1.f, *Camera::main());
    EXPECT_NEAR(d.x, -0.5f, 1e-4f);
    EXPECT_NEAR(d.y, 1.0f, 1e-4f);
    ScreenToWorld through = [&cam](const Vec3& p) { return cam.ScreenToWorldPoint(p); };
    Vec3 same = fingers[0]->GetWorldDelta(1.f, through);
    EXPECT_NEAR(same.x, d.x, 1e-5f);
    EXPECT_NEAR(same.y, d.y, 1e-5f);
}

} // namespace
