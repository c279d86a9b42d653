#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class CameraTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 405;
        Screen::height = 720;
    }
    Camera& MakeCamera(const std::string& name, Vec3 pos = {0, 0, 0}, Vec3 euler = {0, 0, 0}) {
        auto& go = GameObject::Create(name);
        go.transform().set_position(pos);
        go.transform().set_eulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, AxesMatchTheGameConvention) {
    // looking along +z from the origin: +x is right on screen, +y is up (bottom-left origin)
    Camera& cam = MakeCamera("cam");
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {202.5f, 360.f, 10.f}, 1e-3f, "centre");
    Vec3 right = cam.WorldToScreenPoint({1, 0, 10});
    Vec3 up = cam.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 202.5f);
    EXPECT_NEAR(right.y, 360.f, 1e-3f);
    EXPECT_GT(up.y, 360.f);
    // at depth d the visible half height is d * tan(fov / 2)
    float half = 10.f * std::tan(30.f * mathf::Deg2Rad);
    ExpectNear(cam.WorldToScreenPoint({0, half, 10}), {202.5f, 720.f, 10.f}, 1e-2f, "top edge");
    // a point behind the camera has negative depth
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0.f);
    // GL clip space: near plane at -1, far plane at +1
    Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Vec4 n = vp * Vec4(0, 0, cam.nearClipPlane, 1), f = vp * Vec4(0, 0, cam.farClipPlane, 1);
    EXPECT_NEAR(n.z / n.w, -1.f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.f, 1e-4f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    struct Case {
        const char* name;
        Vec3 pos, euler;
        bool ortho;
        Vec4 rect;
    };
    const Case cases[] = {
        {"straight", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {"run camera", {0, 6, -8}, {20, 0, 0}, false, {0, 0, 1, 1}},
        {"turned", {3, 2, 1}, {10, 70, 5}, false, {0, 0, 1, 1}},
        {"orthographic", {1, 2, -10}, {0, 0, 0}, true, {0, 0, 1, 1}},
        {"orthographic turned", {0, 0, 0}, {30, 45, 0}, true, {0, 0, 1, 1}},
        {"viewport", {0, 1, -5}, {5, 0, 0}, false, {0.25f, 0.5f, 0.5f, 0.5f}},
    };
    const Vec3 screens[] = {{0, 0, 1}, {405, 720, 5}, {100, 600, 20}, {202.5f, 360, 0.5f}, {380, 15, 250}};
    for (const Case& c : cases) {
        Camera& cam = MakeCamera(c.name, c.pos, c.euler);
        cam.orthographic = c.ortho;
        cam.rect = c.rect;
        for (Vec3 s : screens) {
            Vec3 w = cam.ScreenToWorldPoint(s);
            Vec3 back = cam.WorldToScreenPoint(w);
            ExpectNear(back, s, 2e-2f * std::max(1.f, s.z / 20.f), std::string(c.name) + " screen->world->screen");
            // the depth of a screen point is its distance along the view axis
            EXPECT_NEAR(glm::dot(w - cam.transform().position(), cam.transform().forward()), s.z, 1e-3f * std::max(1.f, s.z))
                << c.name;
        }
        // rays start on the near plane and pass through the world point of the same pixel
        Ray r = cam.ScreenPointToRay({100, 600});
        Vec3 far = cam.ScreenToWorldPoint({100, 600, 40});
        Vec3 toFar = glm::normalize(far - r.origin);
        EXPECT_NEAR(glm::dot(toFar, r.direction), 1.f, 1e-4f) << c.name;
        cam.gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
    Camera& cam = MakeCamera("ortho", {0, 0, -10});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    ExpectNear(cam.ScreenToWorldPoint({202.5f, 720, 10}), {0, 5, 0}, 1e-4f, "top");
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {-5.f * 405 / 720, -5, 0}, 1e-4f, "bottom-left");
    // size does not depend on depth
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 100}).y, 720.f, 1e-3f);
    cam.orthographicSize = 10;
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 0}).y, 540.f, 1e-3f);
    // a resized window keeps the height and widens the view
    Screen::width = 720;
    EXPECT_NEAR(cam.ScreenToWorldPoint({720, 360, 10}).x, 10.f, 1e-4f);
}

TEST_F(CameraTest, DrawOrderFollowsDepthAndSkipsDisabledCameras) {
    Camera& ui = MakeCamera("ui");
    ui.depth = 5;
    Camera& world = MakeCamera("world");
    world.depth = -1;
    Camera& off = MakeCamera("off");
    off.depth = 0;
    off.enabled = false;
    Camera& hidden = MakeCamera("hidden");
    hidden.gameObject().SetActive(false);
    Camera& mid = MakeCamera("mid");
    mid.depth = 0;
    Frames(1);
    std::vector<std::string> order;
    for (Camera* c : Renderer::lastCameras()) order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"world", "mid", "ui"}));
    EXPECT_EQ(Renderer::stats().cameras, 3);

    // main: the tagged one when enabled, else the first enabled
    EXPECT_EQ(Camera::main(), &ui);
    mid.gameObject().set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), &mid);
    mid.enabled = false;
    EXPECT_EQ(Camera::main(), &ui);
    off.enabled = true;
    off.depth = 10;
    Frames(1);
    ASSERT_EQ(Renderer::lastCameras().size(), 3u);
    EXPECT_EQ(Renderer::lastCameras().back(), &off);
}

} // namespace
