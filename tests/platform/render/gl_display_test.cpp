// Window and GL backend tests. They need a display: with one (DISPLAY set)
// the GlDisplayTest cases run directly; without one, GlUnderXvfb re-runs this
// program's GlDisplayTest cases under xvfb-run when it is installed. Either way
// plain `ctest` passes with and without a display.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/heap_count_hook.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_effect.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult ColorNear(Rgb got, Rgb want, int tol = 12) {
    // The limit is inclusive and applies to each channel on its own: with the default of 12, a
    // wanted 255 accepts 243, while one channel 13 away fails the whole colour.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
                                         << want.g << "," << want.b << ")";
}

// A picture, rows top to bottom.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Rgb at(int x, int y) const {
        // Pixels are four bytes each, row after row without padding, so (10, 2) in a picture 405
        // wide starts at byte (2 * 405 + 10) * 4 = 3280. The fourth byte is dropped, and x and y
        // must lie inside the picture because nothing checks them here.
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // a screen point of a camera (origin bottom-left, y up)
    Rgb atScreen(Vec3 s) const { return at(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y)); }
};

// Gives each case a window and GL context of its own, plus helpers that build a small scene and
// read its pixels back. The expected colours rely on the 405 x 720 window checked in SetUp.
class GlDisplayTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Shader::ClearGlobals();
        try {
            SdlHostOptions o;
            // Without waiting for the screen's refresh, frames run as fast as they can be drawn.
            o.vsync = false;
            host_ = std::make_unique<SdlHost>(o);
        } catch (const DisplayUnavailable& e) {
            // A skip in SetUp keeps the case's body from running, but gtest still calls TearDown,
            // which therefore has to cope with an empty host_.
            GTEST_SKIP() << "no display: " << e.what();
        }
        // GlUnderXvfb sets this variable for its child run and later looks for the file: its
        // existence shows that a window did open, which an exit code alone would not, since
        // skipped cases also end with 0.
        if (const char* marker = std::getenv("TAVRIN_GL_MARKER")) std::ofstream(marker) << "window opened\n";
        ASSERT_EQ(Screen::width, 405);
        ASSERT_EQ(Screen::height, 720);
        host_->PumpEvents();  // drain the window's own start-up events
        InputEvents::Clear();
        // Focus events drive the pause, so a focus loss among the start-up events just pumped
        // could have left the application paused.
        app().SetPaused(false);
    }
    // The order matters: scene objects go first because they may hold GL resources, then the
    // window with its context, then the base fixture.
    void TearDown() override {
        Shader::ClearGlobals();
        app().Shutdown();  // free the scene while the context lives
        host_.reset();
        EngineTest::TearDown();
    }
    // one frame, read back before it is presented
    Image Frame() {
        // Events are pumped first so that a resize or focus change is in effect for the frame
        // about to be drawn.
        host_->PumpEvents();
        app().Frame(1.f / 60.f);
        Image img;
        // The read comes before Present because the back buffer's content is not guaranteed after
        // a swap.
        EXPECT_TRUE(Screenshot::Capture(img.w, img.h, img.px));
        host_->Present();
        return img;
    }
    // The camera sits at z = -10 and looks along +z. With a 60 degree field of view, the plane z =
    // 0 shows 10 * tan(30) = 5.77 units above and below the centre and 5.77 * 405 / 720 = 3.25 to
    // each side.
    Camera& MakeCamera(Color bg) {
        auto& go = GameObject::Create("cam");
        go.transform().set_position({0, 0, -10});
        auto& cam = go.AddComponent<Camera>();
        cam.backgroundColor = bg;
        return cam;
    }
    // Cubes are unlit unless asked otherwise, so the colour passed in is the colour expected on
    // screen, whatever lights and ambient are set.
    GameObject& Cube(const char* name, Vec3 pos, float scale, Color c, bool lit = false) {
        auto& go = CreatePrimitive(PrimitiveType::Cube, name, nullptr, c);
        go.transform().set_position(pos);
        go.transform().set_localScale(Vec3(scale));
        go.GetComponent<MeshRenderer>()->material->lit = lit;
        return go;
    }
    // Takes pixels with the origin at the top left and y growing downwards, unlike the cameras'
    // screen points. Corners run top-left, top-right, bottom-right, bottom-left, and the uv
    // corners must keep the same order.
    static Quad2D Rect(float x, float y, float w, float h, Color c) {
        Quad2D q;
        q.pos[0] = {x, y};
        q.pos[1] = {x + w, y};
        q.pos[2] = {x + w, y + h};
        q.pos[3] = {x, y + h};
        q.uv[0] = {0, 0};
        q.uv[1] = {1, 0};
        q.uv[2] = {1, 1};
        q.uv[3] = {0, 1};
        q.color = c;
        return q;
    }
    std::unique_ptr<SdlHost> host_;
};

TEST_F(GlDisplayTest, ScreenshotOfAKnownScene) {
    EXPECT_TRUE(Renderer::hasGL());
    Camera& cam = MakeCamera({0, 0, 1, 1});
    Cube("red", {0, 0, 0}, 2, {1, 0, 0});
    // Projects to about (358, 609) with y up: 202.5 + 2.5 / 5.77 * 360 across and 360 + 4 / 5.77 *
    // 360 up. In the picture that is row 719 - 609 = 110.
    Vec3 marker{2.5f, 4.f, 0.f};  // up and to the right
    Cube("yellow", marker, 0.6f, {1, 1, 0});
    // the interface fills its quads in the Render phase before the 2D layer draws
    int ui = app().AddHook(FramePhase::Render, [] { Draw2D::Push(Rect(0, 0, 40, 40, {0, 1, 0})); }, 100);

    tavrin::testing::TempDir dir;
    std::string path = (dir.path() / "shot.png").string();
    bool written = false;
    // The callback writes to a local of this case, so the capture must finish within the three
    // frames below; the assertion on written confirms that it did.
    Screenshot::Schedule(path, 3, [&](bool ok) { written = ok; });
    for (int i = 0; i < 3; ++i) Frame();
    // The hook goes before the first ASSERT, which would leave the function early and keep it
    // registered.
    app().RemoveHook(ui);
    ASSERT_TRUE(written);

    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, which is the layout
    // Image::at expects; n only reports the file's own count.
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "PNG unreadable";
    // The pixels are copied into the vector because stb's buffer is freed on the next line.
    Image img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    ASSERT_EQ(w, 405);
    ASSERT_EQ(h, 720);
    // The cube's front face is 9 away, where 1 unit is 360 / (9 * tan(30)) = 69 pixels, so it
    // covers about x 133 to 272 and y 291 to 429. The points checked for the clear colour lie well
    // outside that.
    EXPECT_TRUE(ColorNear(img.at(202, 360), {255, 0, 0})) << "cube in the middle";
    EXPECT_TRUE(ColorNear(img.at(202, 690), {0, 0, 255})) << "clear colour below it";
    EXPECT_TRUE(ColorNear(img.at(390, 30), {0, 0, 255})) << "clear colour top right";
    EXPECT_TRUE(ColorNear(img.at(10, 10), {0, 255, 0})) << "2D quad at the top-left corner";
    EXPECT_TRUE(ColorNear(img.at(60, 10), {0, 0, 255})) << "the quad ends at 40 px";
    // +x right and +y up land on the right and upper part of the picture
    Vec3 s = cam.WorldToScreenPoint(marker);
    EXPECT_GT(s.x, 202.5f);
    EXPECT_GT(s.y, 360.f);
    EXPECT_TRUE(ColorNear(img.atScreen(s), {255, 255, 0})) << "marker where WorldToScreenPoint puts it";
    EXPECT_GT(Renderer::stats().drawCalls, 0);
}

// What a frame sends and copies to GL: a picture or a mesh is copied when new or
// changed, never again for a frame that only draws it.
TEST_F(GlDisplayTest, StatsCountTrianglesAndCopyPicturesAndMeshesOnlyWhenChanged) {
    MakeCamera({0, 0, 1, 1});
    auto& a = Cube("a", {-2, 0, 0}, 1, {1, 0, 0});
    auto pic = std::make_shared<Texture>(4, 4);
    a.GetComponent<MeshRenderer>()->material->texture = pic;
    Frame();
    const RenderStats first = Renderer::stats();
    EXPECT_EQ(first.textureUploads, 1) << "the cube's picture";
    EXPECT_EQ(first.meshUploads, 1) << "the cube mesh";
    EXPECT_GE(first.uploadBytes, 4 * 4 * 4);
    EXPECT_EQ(first.vertices, first.triangles * 3);

    Frame();
    const RenderStats steady = Renderer::stats();
    EXPECT_EQ(steady.textureUploads, 0);
    EXPECT_EQ(steady.meshUploads, 0);
    EXPECT_EQ(steady.triangles, first.triangles);

    Cube("b", {2, 0, 0}, 1, {0, 1, 0});  // the same mesh: one more instance, nothing copied
    pic->Touch();
    const RenderStats before = Renderer::totals();
    Frame();
    EXPECT_EQ(Renderer::stats().triangles, first.triangles + 12) << "a cube is twelve triangles";
    EXPECT_EQ(Renderer::stats().textureUploads, 1) << "the changed picture";
    EXPECT_EQ(Renderer::stats().meshUploads, 0);
    EXPECT_EQ(Renderer::totals().triangles - before.triangles, Renderer::stats().triangles) << "the totals add each frame";
    EXPECT_EQ(Renderer::totals().frames, before.frames + 1);

    // interface quads go as four corners and two triangles each, in runs by picture; each
    // run draws its own quads, wherever it starts
    const RenderStats without = Renderer::stats();
    auto white = std::make_shared<Texture>(2, 2);
    std::fill(white->pixels.begin(), white->pixels.end(), uint8_t{255});
    int ui = app().AddHook(FramePhase::Render, [&white] {
        Draw2D::Push(Rect(0, 0, 30, 30, {0, 1, 0}));
        Quad2D q = Rect(50, 0, 30, 30, {1, 1, 0});
        q.texture = white.get();
        Draw2D::Push(q);
        Draw2D::Push(Rect(100, 0, 30, 30, {1, 0, 1}));
        Draw2D::Push(Rect(150, 0, 30, 30, {0, 1, 1}));
    }, 100);
    Image img = Frame();
    app().RemoveHook(ui);
    const RenderStats with = Renderer::stats();
    EXPECT_EQ(with.triangles - without.triangles, 4 * 2);
    EXPECT_EQ(with.vertices - without.vertices, 4 * 4);
    EXPECT_EQ(with.drawCalls - without.drawCalls, 3) << "null, the picture, null again";
    const struct {
        int x;
        Rgb want;
    } rects[] = {{15, {0, 255, 0}}, {65, {255, 255, 0}}, {115, {255, 0, 255}}, {165, {0, 255, 255}}, {215, {0, 0, 255}}};
    for (const auto& r : rects) EXPECT_TRUE(ColorNear(img.at(r.x, 15), r.want)) << "at x " << r.x;
}

// A round mesh a few pixels across is sent as the lightest twin whose outline stays within a pixel of
// its circle: whole up close, lighter as it shrinks on the screen; a mesh wholly past
// the fog's end and below the horizon (the fog's colour over fogged ground) is not sent at all.
// The most particles a scene can show are drawn from room made when the scene is prepared:
// a burst bigger than any frame before it needs no new room in its frame.
TEST_F(GlDisplayTest, AFullParticleSystemFirstDrawnAllocatesNothing) {
    MakeCamera({0, 0, 0, 1});
    auto& go = GameObject::Create("burst");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.Stop();
    ps.maxParticles = 3000;
    ps.startSpeed = 0;
    ps.startLifetime = 10;
    ps.startSize = 0.05f;
    ps.shapeBox = {4, 4, 0};
    ps.Reserve();
    Renderer::Prepare();
    ps.Emit(1);
    Frame();
    ps.Emit(2999);
    host_->PumpEvents();
    const long before = HeapCount::ThisThread();
    app().Frame(1.f / 60.f);
    const long made = HeapCount::ThisThread() - before;
    host_->Present();
    EXPECT_EQ(Renderer::stats().particles, 3000);
    EXPECT_EQ(made, 0) << "heap allocations in the frame that first draws the full system";
}

TEST_F(GlDisplayTest, FarRoundMeshesUseLighterTwinsAndFullyFoggedOnesAreNotSent) {
    Camera& cam = MakeCamera({0, 0, 1, 1});
    auto& ball = CreatePrimitive(PrimitiveType::Sphere, "ball", nullptr, {1, 1, 0});
    const Mesh& full = *ball.GetComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(full.coarse && full.coarse->coarse) << "a sphere has lighter twins";
    int prev = full.triangleCount() + 1;
    struct Case {
        float distance;
        int triangles;  // sent for the ball
    } cases[] = {{3, full.triangleCount()}, {60, full.coarse->triangleCount()}, {400, full.coarse->coarse->triangleCount()}};
    for (const Case& c : cases) {
        ball.transform().set_position({0, 0, c.distance - 10.f});  // the camera stands at z -10
        Frame();
        const int sent = static_cast<int>(Renderer::stats().triangles) - 2;  // less the sky's or smoothing's quad, if any
        EXPECT_NEAR(sent, c.triangles, 2) << "at " << c.distance;
        EXPECT_LT(c.triangles, prev);
        prev = c.triangles;
    }
    // whole again up close: no twin sticks
    ball.transform().set_position({0, 0, -7});
    Frame();
    EXPECT_NEAR(static_cast<int>(Renderer::stats().triangles) - 2, full.triangleCount(), 2);

    cam.farClipPlane = 1000;
    cam.fogStart = 10;
    cam.fogEnd = 100;
    struct FogCase {
        Vec3 at;  // the camera stands at z -10, its eye at height 0
        int culled;
        const char* why;
    } fogCases[] = {
        {{0, -2, 95}, 1, "wholly in the fog, below the horizon: fog over fogged ground"},
        {{0, 0, 95}, 0, "in the fog but across the horizon: the hills and sky show behind it"},
        {{0, 1, 95}, 0, "in the fog above the horizon"},
        {{0, -2, 80}, 0, "its near side still shows through the fog"},
    };
    for (const FogCase& c : fogCases) {
        ball.transform().set_position(c.at);
        Frame();
        EXPECT_EQ(Renderer::stats().culled, c.culled) << c.why;
    }
}

TEST_F(GlDisplayTest, LightsShadeLitMaterials) {
    MakeCamera({0, 0, 0, 1});
    Cube("lit", {0, 0, 0}, 2, {1, 0, 0}, true);
    auto& sun = GameObject::Create("sun");  // shines along +z onto the face the camera sees
    auto& light = sun.AddComponent<Light>();
    light.intensity = 0.5f;
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    // The face points straight at the light, so the full intensity counts: (0.2 + 0.5) * 255 =
    // 178.5. The narrower tolerance of 6 separates this clearly from the ambient-only 0.2 * 255 =
    // 51.
    EXPECT_TRUE(ColorNear(Frame().at(202, 360), {179, 0, 0}, 6)) << "ambient 0.2 + light 0.5";
    light.color = {0, 1, 0};
    light.intensity = 1;
    EXPECT_TRUE(ColorNear(Frame().at(202, 360), {51, 0, 0}, 6)) << "a green light adds nothing to red";
    light.color = Color::White();
    light.enabled = false;
    EXPECT_TRUE(ColorNear(Frame().at(202, 360), {51, 0, 0}, 6)) << "switched off: ambient only";
    // The light now runs at a right angle to the front face's normal, so its share is zero and the
    // ambient 51 has to remain alone.
    sun.transform().set_eulerAngles({0, 90, 0});  // now along +x: grazes the front face
    light.enabled = true;
    EXPECT_TRUE(ColorNear(Frame().at(202, 360), {51, 0, 0}, 6));
    // Ambient light is a static setting and not part of the scene, so it is set again rather than
    // left at this case's value.
    RenderSettings::ambientLight = {0.4f, 0.4f, 0.42f, 1};
}

TEST_F(GlDisplayTest, CurvedMaterialsBendWithTheGlobals) {
    Camera& cam = MakeCamera({0, 0, 0, 1});
    auto& bent = Cube("bent", {0, 0, 40}, 3, {0, 1, 0});
    Shader::SetGlobalFloat("_Dist", 50);
    Shader::SetGlobalVector("_NearCurve", {8, -12, 0, 0});
    Image img = Frame();
    // The expected shift comes from the same globals through CurveOffset, so this checks that the
    // drawn picture and the offset computed in C++ agree. The camera is not turned, so the offset
    // can be added directly to world x and y.
    Vec2 off = Shader::CurveOffset(50);  // the cube's centre is 50 in front of the camera
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({0, 0, 40})), {0, 0, 0})) << "moved away from its straight place";
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({off.x, off.y, 40})), {0, 255, 0})) << "drawn where the bend puts it";
    bent.GetComponent<MeshRenderer>()->material->curved = false;
    img = Frame();
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({0, 0, 40})), {0, 255, 0})) << "straight material ignores the bend";
}

// Opaque meshes are drawn one-sided and only when in view: a mirrored part must
// keep its faces, a part that only the bend brings into view must still be drawn.
TEST_F(GlDisplayTest, OneSidedMeshesKeepMirroredPartsAndCullOnlyWhatIsOutOfView) {
    Camera& cam = MakeCamera({0, 0, 0, 1});
    // A skybox blends from the horizon colour to the sky colour. Both are the same blue here,
    // which leaves a flat background that can be compared at any height.
    cam.clearFlags = CameraClearFlags::Skybox;
    cam.backgroundColor = {0, 0, 1, 1};
    cam.skyColor = {0, 0, 1, 1};
    auto& plain = Cube("plain", {-1.5f, 0, 0}, 1.5f, {1, 0, 0});
    auto& mirrored = Cube("mirrored", {1.5f, 0, 0}, 1.5f, {0, 1, 0});
    // One negative scale axis reverses the winding of the triangles. If one-sided drawing did not
    // allow for that, the near faces would be dropped and the white core inside would show instead
    // of green.
    mirrored.transform().set_localScale({-1.5f, 1.5f, 1.5f});
    auto& ball = CreatePrimitive(PrimitiveType::Sphere, "ball", nullptr, {1, 1, 0});
    ball.transform().set_position({0, 3, 0});
    ball.transform().set_localScale({1.5f, -1.5f, 1.5f});
    ball.GetComponent<MeshRenderer>()->material->lit = false;
    // inside each: seen only if its outer shape were drawn inside out
    auto& core1 = Cube("core1", {1.5f, 0, 0}, 0.5f, {1, 1, 1});
    auto& core2 = Cube("core2", {0, 3, 0}, 0.5f, {1, 1, 1});
    Cube("behind", {0, 0, -30}, 1, {1, 1, 1});
    // At depth 20 the view reaches only 20 * tan(30) * 405 / 720 = 6.5 units to each side, so x =
    // -60 is far outside.
    Cube("far left", {-60, 0, 10}, 1, {1, 1, 1});
    Image img = Frame();
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({-1.5f, 0, 0})), {255, 0, 0})) << "front faces drawn";
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({1.5f, 0, 0})), {0, 255, 0})) << "a mirrored cube is not inside out";
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({0, 3, 0})), {255, 255, 0})) << "nor a sphere flipped upside down";
    EXPECT_TRUE(ColorNear(img.at(202, 700), {0, 0, 255})) << "the sky fills what no mesh covers";
    // The white cores are hidden inside other meshes, yet do not count: the number covers what
    // lies out of view, not what is covered by something nearer.
    EXPECT_EQ(Renderer::stats().culled, 2) << "the cube behind the camera and the one far to the side";

    // straight, this cube stands left of the view; the bend brings it to the middle
    plain.SetActive(false);
    core1.SetActive(false);
    core2.SetActive(false);
    mirrored.SetActive(false);
    ball.SetActive(false);
    auto& bent = Cube("bent", {-20, 0, 40}, 3, {0, 1, 1});
    Shader::SetGlobalFloat("_Dist", 50);
    Shader::SetGlobalVector("_NearCurve", {20, 0, 0, 0});
    Vec3 straight = cam.WorldToViewportPoint({-20, 0, 40});
    // At depth 50 the view is 16.2 units wide on each side, so x = -20 gives 0.5 - 20 / 32.5 =
    // -0.12. Were the cube already in view, the checks below would prove nothing about culling.
    ASSERT_LT(straight.x, 0.f) << "out of view without the bend";
    Vec2 off = Shader::CurveOffset(50);
    img = Frame();
    EXPECT_TRUE(ColorNear(img.atScreen(cam.WorldToScreenPoint({-20 + off.x, off.y, 40})), {0, 255, 255})) << "drawn where the bend puts it";
    bent.GetComponent<MeshRenderer>()->material->curved = false;
    Frame();
    // Three are the cube behind the camera, the one far to the left and this one. The deactivated
    // objects are not counted.
    EXPECT_EQ(Renderer::stats().culled, 3) << "straight, it is out of view";
}

// Hard two-colour steps along a slanted rail: without smoothing nearly every
// pixel is rail or ground; with it the steps become blends, while the rail's
// middle, the flat ground and the interface on top keep their exact colours.
TEST_F(GlDisplayTest, EdgeSmoothingBlendsHardStepsAndKeepsFlatAreasAndTheInterface) {
    Camera& cam = MakeCamera({0, 0, 0, 1});
    auto& rail = Cube("rail", {0, 0, 0}, 1, {1, 1, 1});
    rail.transform().set_localScale({0.6f, 12.f, 0.6f});
    // A tilt of 14 degrees moves the edge sideways by tan(14) = 0.25 pixel per row, so an
    // unsmoothed edge jumps one column about every four rows.
    rail.transform().set_eulerAngles({0, 0, 14});
    int ui = app().AddHook(FramePhase::Render, [] { Draw2D::Push(Rect(300, 0, 105, 40, {1, 0, 0})); }, 100);
    struct Count {
        int between = 0, rail = 0;
    };
    // Rail and ground are white and black, so the red channel is enough: above 235 is rail, 21 to
    // 235 is a blend, and the rest is ground and stays uncounted. The red interface quad lies
    // outside the counted rows and columns.
    auto count = [&](const Image& img) {
        Count c;
        for (int y = 200; y < 520; ++y)
            for (int x = 120; x < 290; ++x) {
                Rgb p = img.at(x, y);
                if (p.r > 235) ++c.rail;
                else if (p.r > 20) ++c.between;
            }
        return c;
    };
    // Both pictures show the same unmoving scene, so any difference in the counts comes from the
    // smoothing.
    RenderSettings::edgeSmoothing = false;
    Image hard = Frame();
    EXPECT_FALSE(Renderer::stats().edgesSmoothed);
    RenderSettings::edgeSmoothing = true;
    Image soft = Frame();
    EXPECT_TRUE(Renderer::stats().edgesSmoothed);
    // The setting is static and would outlast the case's scene, so it is switched off again before
    // any ASSERT can return.
    RenderSettings::edgeSmoothing = false;
    app().RemoveHook(ui);
    Count h = count(hard), s = count(soft);

    ASSERT_GT(h.rail, 1000) << "the rail is in the counted area";
    EXPECT_LT(h.between, h.rail / 20) << "unsmoothed: hard steps";
    // The added 100 keeps the check meaningful when the hard picture has no blended pixels at all,
    // where three times zero would ask for almost nothing.
    EXPECT_GT(s.between, 3 * h.between + 100) << "smoothed: the steps become blends";
    EXPECT_GT(s.rail, h.rail / 2) << "the rail itself stays";
    Vec3 mid = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(ColorNear(soft.atScreen(mid), {255, 255, 255}, 2)) << "the rail's middle";
    EXPECT_TRUE(ColorNear(soft.at(30, 360), {0, 0, 0}, 0)) << "flat ground untouched";
    EXPECT_TRUE(ColorNear(soft.at(300, 20), {255, 0, 0}, 0)) << "the interface is drawn after the pass";
    // Columns 299 and 300 are the last outside and the first inside the quad. With a tolerance of
    // 0, smoothing applied after the interface would show up in one of them.
    EXPECT_TRUE(ColorNear(soft.at(299, 20), {0, 0, 0}, 0)) << "its edge stays hard";
}

TEST_F(GlDisplayTest, PostEffectDrawsTheCameraImage) {
    Camera& cam = MakeCamera({0, 0, 1, 1});
    Cube("red", {0, 0, 0}, 2, {1, 0, 0});
    auto& fx = cam.gameObject().AddComponent<PostEffect>();
    int ui = app().AddHook(FramePhase::Render, [] { Draw2D::Push(Rect(0, 0, 40, 40, {0, 1, 0})); }, 100);

    // Inverting makes the effect easy to tell from the plain image: blue (0, 0, 255) turns into
    // yellow and red into cyan.
    fx.fragmentSource = "void main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(1.0 - c.rgb, 1.0); }";
    Image img = Frame();
    EXPECT_TRUE(ColorNear(img.at(202, 690), {255, 255, 0})) << "inverted background";
    EXPECT_TRUE(ColorNear(img.at(202, 360), {0, 255, 255})) << "inverted cube";
    EXPECT_TRUE(ColorNear(img.at(10, 10), {0, 255, 0})) << "the interface is drawn after the effect";

    // the depth texture: the cube's front face is 9 in front of the camera
    fx.fragmentSource =
        "void main() { float d = LinearEyeDepth(texture(_CameraDepthTexture, v_uv).r); fragColor = vec4(vec3(d / 20.0), 1.0); }";
    // The shader writes depth / 20, so 9 / 20 * 255 = 114.75 is expected in all three channels.
    EXPECT_TRUE(ColorNear(Frame().at(202, 360), {115, 115, 115}, 4));

    // the ready height fog, half way up its band at the camera's height
    fx.fragmentSource = PostEffect::HeightFogSource();
    fx.SetColor("_FogColor", Color::White());
    // The band runs from height -10 to 10 and the camera is at 0, so the fog is at half strength:
    // white mixed evenly into blue gives (127.5, 127.5, 255).
    fx.SetFloat("_FogStart", -10);
    fx.SetFloat("_FogEnd", 10);
    {
        LogCapture log;
        EXPECT_TRUE(ColorNear(Frame().at(202, 690), {128, 128, 255}, 8)) << "half fog over blue";
        EXPECT_FALSE(log.Contains("failed")) << "fog shader compiles";
    }

    // a broken shader draws the plain image and says so once
    {
        LogCapture log;
        fx.fragmentSource = "void main() { this is not glsl }";
        EXPECT_TRUE(ColorNear(Frame().at(202, 690), {0, 0, 255}));
        // A second frame with the same broken source shows that the failure is remembered:
        // compiling again each frame would log again and make the count below 2.
        Frame();
        int lines = 0;
        for (auto& l : log.lines()) lines += l.find("failed to compile") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    fx.set_enabled(false);
    EXPECT_TRUE(ColorNear(Frame().at(202, 360), {255, 0, 0})) << "disabled effect";
    app().RemoveHook(ui);
}

TEST_F(GlDisplayTest, SpritesSortFlipAndTint) {
    auto& camGo = GameObject::Create("cam2d");
    camGo.transform().set_position({0, 0, -10});
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    cam.backgroundColor = {0, 0, 0, 1};
    auto tex = std::make_shared<Texture>(2, 1);
    // Nearest filtering keeps the two texels as two flat halves; linear filtering would blend red
    // into green across the sprite.
    tex->linearFilter = false;
    tex->SetPixel(0, 0, {1, 0, 0});
    tex->SetPixel(1, 0, {0, 1, 0});
    auto sprite = Sprite::FromTexture(tex);
    sprite->pixelsPerUnit = 1;  // 2 x 1 world units
    auto& a = GameObject::Create("a");
    // Scaled up, the sprite spans x from -2 to 2, with red centred on -1 and green on 1, which are
    // the two points sampled below.
    a.transform().set_localScale({2, 2, 1});
    auto& ra = a.AddComponent<SpriteRenderer>(sprite);

    auto white = Sprite::FromTexture(std::make_shared<Texture>(1, 1));
    white->texture->SetPixel(0, 0, Color::White());
    white->pixelsPerUnit = 1;
    auto& b = GameObject::Create("b");
    // This one-unit sprite spans x from 1.5 to 2.5, so it overlaps the first one between 1.5 and
    // 2, and the sample at 1.8 shows which of the two was drawn on top.
    b.transform().set_position({2, 0, 0});
    auto& rb = b.AddComponent<SpriteRenderer>(white);
    rb.color = {0, 0, 1, 1};

    Vec3 left = cam.WorldToScreenPoint({-1, 0, 0}), right = cam.WorldToScreenPoint({1, 0, 0});
    Vec3 overlap = cam.WorldToScreenPoint({1.8f, 0, 0});
    rb.sortingOrder = 1;
    Image img = Frame();
    EXPECT_TRUE(ColorNear(img.atScreen(left), {255, 0, 0}));
    EXPECT_TRUE(ColorNear(img.atScreen(right), {0, 255, 0}));
    EXPECT_TRUE(ColorNear(img.atScreen(overlap), {0, 0, 255})) << "higher order on top";
    rb.sortingOrder = -1;
    ra.flipX = true;
    img = Frame();
    EXPECT_TRUE(ColorNear(img.atScreen(left), {0, 255, 0})) << "flipped";
    // Flipping has put red on the right half, so red here means both that the first sprite is
    // turned and that the blue one is now beneath it.
    EXPECT_TRUE(ColorNear(img.atScreen(overlap), {255, 0, 0})) << "lower order below";
    // The tint multiplies the texture and its alpha blends: green at 0.5 over black gives 127.5.
    ra.color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(ColorNear(Frame().atScreen(left), {0, 128, 0}, 6)) << "half transparent over black";
}

TEST_F(GlDisplayTest, CamerasStackByDepthWithTheirClearFlags) {
    // drawn second although created first: a right-half overlay that keeps the colour below
    auto& overlayGo = GameObject::Create("overlay");
    overlayGo.transform().set_position({0, 0, -10});
    auto& overlay = overlayGo.AddComponent<Camera>();
    overlay.depth = 1;
    overlay.clearFlags = CameraClearFlags::Depth;
    overlay.rect = {0.5f, 0, 0.5f, 1};
    // The two masks are complements, bit 3 here and all the other bits for the sky camera, so no
    // object is drawn by both.
    overlay.cullingMask = 1u << 3;
    auto& onlyOverlay = Cube("overlay cube", {0, 0, 0}, 2, {1, 0, 0});
    onlyOverlay.layer = 3;

    Camera& sky = MakeCamera({1, 1, 1, 1});
    sky.clearFlags = CameraClearFlags::Skybox;
    sky.skyColor = {0, 0, 1, 1};
    sky.cullingMask = ~(1u << 3);

    auto& rainGo = GameObject::Create("rain");
    rainGo.transform().set_position({-2, 0, 0});
    auto& rain = rainGo.AddComponent<ParticleSystem>();
    // Stopping the system leaves Emit(1) as the only source. With no speed, a lifetime of 10
    // seconds and equal start and end colours, that one particle stays in place unchanged in every
    // frame below.
    rain.Stop();
    rain.startSpeed = 0;
    rain.startSize = 1.5f;
    rain.startLifetime = 10;
    rain.startColor = rain.endColor = {0, 1, 0, 1};
    rain.Emit(1);

    Image img = Frame();
    EXPECT_TRUE(ColorNear(img.at(100, 1), {0, 0, 255}, 16)) << "sky colour at the top";
    EXPECT_TRUE(ColorNear(img.at(100, 718), {255, 255, 255}, 16)) << "horizon colour at the bottom";
    // the overlay's viewport centre is the right half's centre
    EXPECT_TRUE(ColorNear(img.at(303, 360), {255, 0, 0})) << "overlay camera draws its layer";
    // Half way down, white and blue mix to (128, 128, 255). Column 142 lies within the 133 to 272
    // that the red cube would cover in a full-window camera, so this also shows that the mask
    // hides it; the particle ends near column 125.
    EXPECT_TRUE(ColorNear(img.at(202 - 60, 360), {128, 128, 255}, 24)) << "left half: the sky camera only";
    // This point is in the overlay's half but off its cube, so a colour clear by the second camera
    // would have wiped out the blue.
    EXPECT_TRUE(ColorNear(img.at(395, 1), {0, 0, 255}, 16)) << "depth-only clear keeps the colour below";
    EXPECT_TRUE(ColorNear(img.atScreen(sky.WorldToScreenPoint({-2, 0, 0})), {0, 255, 0})) << "particle billboard";
    EXPECT_EQ(Renderer::stats().particles, 1);
    overlay.enabled = false;
    EXPECT_FALSE(ColorNear(Frame().at(303, 360), {255, 0, 0})) << "disabled camera draws nothing";
}

TEST_F(GlDisplayTest, WindowEventsBecomeInputEvents) {
    // SDL copies the event into its queue, so the same variable can be changed and pushed again.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window: 0.5 * 405 = 202.5 and 0.25 * 720 = 180
    // are the pixels expected below.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e.tfinger.fingerId = 91;
    push(e);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 77;
    push(e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    push(e);
    e.key.repeat = 1;  // held key: not a new press
    push(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    push(e);
    ASSERT_TRUE(host_->PumpEvents());

    std::vector<InputEvent> got;
    InputEvents::TakeInto(got);
    std::vector<InputEvent> mine;
    // The real window may add pointer moves and focus changes at any moment; leaving them out
    // makes the positions in the list predictable.
    for (auto& ev : got)
        if (ev.type != InputEvent::Type::PointerMove && ev.type != InputEvent::Type::FocusGained &&
            ev.type != InputEvent::Type::FocusLost)
            mine.push_back(ev);
    // Eight events were pushed and the repeated key press is dropped. This has to be an ASSERT
    // because the lines below index the list.
    ASSERT_EQ(mine.size(), 7u);
    EXPECT_EQ(mine[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(mine[0].pointerId, 0);
    EXPECT_FLOAT_EQ(mine[0].x, 100);
    EXPECT_FLOAT_EQ(mine[0].y, 200);
    EXPECT_EQ(mine[0].button, 1);
    // The mouse button is still held as pointer 0, so the first finger becomes 1 rather than the
    // primary pointer.
    EXPECT_EQ(mine[1].pointerId, 1);
    EXPECT_FLOAT_EQ(mine[1].x, 202.5f);
    EXPECT_FLOAT_EQ(mine[1].y, 180.f);
    EXPECT_EQ(mine[2].pointerId, 2);
    EXPECT_EQ(mine[3].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(mine[3].pointerId, 1);
    // Finger 77 held id 1 and was lifted while 91 kept 2, so the new finger gets the lowest free
    // id, 1.
    EXPECT_EQ(mine[4].pointerId, 1) << "a freed finger id is reused";
    EXPECT_EQ(mine[5].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(mine[5].key, SDLK_a);
    EXPECT_EQ(mine[6].type, InputEvent::Type::Wheel);
    EXPECT_FLOAT_EQ(mine[6].wheel, 2);

    // focus drives the application's pause
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    host_->PumpEvents();
    EXPECT_TRUE(app().paused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    host_->PumpEvents();
    EXPECT_FALSE(app().paused());

    e = {};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(host_->PumpEvents()) << "closing the window ends the loop";
}

TEST_F(GlDisplayTest, FirstFingerIsThePrimaryPointer) {
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    auto finger = [&](Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
        push(e);
    };
    // Pumps the queued events and empties the input list, so each call returns only the ids of
    // presses and releases since the previous one.
    auto ids = [&] {
        EXPECT_TRUE(host_->PumpEvents());
        std::vector<InputEvent> got;
        InputEvents::TakeInto(got);
        std::vector<int> out;
        for (auto& ev : got)
            if (ev.type == InputEvent::Type::PointerDown || ev.type == InputEvent::Type::PointerUp) out.push_back(ev.pointerId);
        return out;
    };
    // a touch screen with no mouse: the first finger plays the left button
    finger(SDL_FINGERDOWN, 40);
    finger(SDL_FINGERDOWN, 41);
    finger(SDL_FINGERUP, 40);
    finger(SDL_FINGERDOWN, 42);  // another finger still touches: not primary
    // 40 takes 0 and 41 takes 1; once 40 lifts, 0 is free, but 41 still touches, so 42 gets 2.
    // Handing out 0 again would make a second finger act as the left button in the middle of a
    // gesture.
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 0, 2}));
    finger(SDL_FINGERUP, 41);
    finger(SDL_FINGERUP, 42);
    finger(SDL_FINGERDOWN, 43);
    // After 41 and 42 lift, nothing touches the screen, so 43 is a first finger again and gets 0.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 0}));
    // losing focus lets go of fingers whose ups never come
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    finger(SDL_FINGERDOWN, 44);
    // 43 was still down when focus went. That 44 gets 0 shows 43 was forgotten, and the single
    // entry shows that no release was reported for it.
    EXPECT_EQ(ids(), (std::vector<int>{0}));
}

TEST_F(GlDisplayTest, ResizeUpdatesTheScreen) {
    host_->SetWindowSize(300, 500);
    // The window system may apply the new size later and report it by an event, so events are
    // pumped until the width arrives, at most 50 times.
    for (int i = 0; i < 50 && Screen::width != 300; ++i) host_->PumpEvents();
    EXPECT_EQ(Screen::width, 300);
    EXPECT_EQ(Screen::height, 500);
    MakeCamera({0, 0, 1, 1});
    Image img = Frame();
    EXPECT_EQ(img.w, 300);
    EXPECT_EQ(img.h, 500);
    EXPECT_TRUE(ColorNear(img.at(299, 499), {0, 0, 255})) << "the viewport follows the window";
}

TEST(SdlHostTest, FailsCleanlyWithoutADisplay) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // Values are copied into strings because pointers from getenv may not survive unsetenv.
    // Variables that were not set are not recorded, so restoring does not turn them into empty
    // ones.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const char* n : names) unsetenv(n);
    try {
        SdlHost host;
        ADD_FAILURE() << "a window opened without a display";
    } catch (const DisplayUnavailable& e) {
        EXPECT_NE(std::string(e.what()).find("display"), std::string::npos) << e.what();
    }
    for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
    // The failed constructor must leave no trace of a GL context, and saving a screenshot must
    // then report false.
    EXPECT_FALSE(Renderer::hasGL());
    EXPECT_FALSE(Screenshot::Save("/tmp/tavrin-never-written.png"));
}

std::string ReadAll(const fs::path& p) {
    // A file that cannot be opened gives an empty string, so a child run that left no log reads as
    // empty output.
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Threads of this process whose name ends in ":gl" and a number: Mesa's GL thread.
int MesaGlThreads() {
    int n = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name = ReadAll(task.path() / "comm");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        size_t at = name.rfind(":gl");
        if (at != std::string::npos && at + 3 < name.size() && name.find_first_not_of("0123456789", at + 3) == std::string::npos) ++n;
    }
    return n;
}

TEST_F(GlDisplayTest, MesaRunsTheGlOnItsOwnThreadUnlessTheEnvironmentSaysNo) {
    if (host_->glDescription().find("Mesa") == std::string::npos) GTEST_SKIP() << "not Mesa: " << host_->glDescription();
    const char* had = std::getenv("mesa_glthread");
    const std::string saved = had ? had : "";
    app().Shutdown();
    host_.reset();
    struct Case {
        const char* given;  // nullptr: not set
        const char* after;
        bool ownThread;
    };
    for (const Case& c : {Case{nullptr, "true", true}, Case{"false", "false", false}, Case{"true", "true", true}}) {
        SCOPED_TRACE(c.given ? c.given : "(not set)");
        if (c.given) setenv("mesa_glthread", c.given, 1);
        else unsetenv("mesa_glthread");
        SdlHostOptions o;
        o.vsync = false;
        host_ = std::make_unique<SdlHost>(o);
        app().ResetScene("Test");
        const char* now = std::getenv("mesa_glthread");
        EXPECT_STREQ(now ? now : "(not set)", c.after);
        EXPECT_EQ(MesaGlThreads(), c.ownThread ? 1 : 0);
        // the queued calls still draw, and a screenshot reads what they drew
        MakeCamera({0, 1, 0, 1});
        Image img = Frame();
        EXPECT_TRUE(ColorNear(img.at(200, 360), {0, 255, 0}));
        app().Shutdown();
        host_.reset();
    }
    if (had) setenv("mesa_glthread", saved.c_str(), 1);
    else unsetenv("mesa_glthread");
    SdlHostOptions o;
    o.vsync = false;
    host_ = std::make_unique<SdlHost>(o);
    app().ResetScene("Test");
}

// The child's gtest markers, defused: ctest reads "[  SKIPPED ]" anywhere in the output as
// a skip, which would turn a failure that quotes the child's log into a skip.
std::string Quoted(std::string out) {
    // The search resumes where the replacement was put; its lower-case text cannot match again, so
    // the loop moves on to the next marker and ends.
    for (size_t at = 0; (at = out.find("[  SKIPPED ]", at)) != std::string::npos;) out.replace(at, 12, "[ skipped ]");
    return out;
}

TEST(GlUnderXvfb, RunsTheWindowTests) {
    // The child's filter already leaves this test out; the variable is a second guard against the
    // program starting itself over and over.
    if (std::getenv("TAVRIN_GL_MARKER")) GTEST_SKIP() << "already the child run";
    const char* display = std::getenv("DISPLAY");
    if (display && *display) GTEST_SKIP() << "a display is present: the GlDisplayTest cases run directly";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    tavrin::testing::TempDir dir;
    fs::path marker = dir.path() / "opened", log = dir.path() / "log";
    // The link is resolved here because inside the shell command /proc/self would refer to another
    // process, not to this program.
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string env;
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's driver modules are unloaded before the leak check runs and libdbus keeps its
    // connection, so their blocks show up as leaks of unknown origin: the window run is
    // checked for memory errors, not leaks (the rest of this program still is).
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Existing options are kept and joined with a colon only when there are some: "verbosity=1"
    // becomes "verbosity=1:detect_leaks=0", and an empty value gives just "detect_leaks=0".
    env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0' ";
#endif
    // Each case opens and closes its own window: without -noreset the server resets when
    // its last client leaves and refuses the next case's connection for a moment. Servers
    // of other programs started at the same moment can take the display number xvfb-run
    // picked: search from a number of our own, and run once more if the display went away.
    std::string server = std::to_string(100 + getpid() % 800);
    // The variable assignments go in front so that the shell passes them to the child alone. Both
    // output streams go to the log, where the checks below look for gtest's markers.
    std::string cmd = env + "TAVRIN_GL_MARKER='" + marker.string() + "' xvfb-run -a -n " + server +
                      " -s '-screen 0 1200x1600x24 -noreset' '" + exe + "' --gtest_filter='GlDisplayTest.*' > '" + log.string() +
                      "' 2>&1";
    int rc = 0;
    std::string out;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A marker from the first attempt would make a second one look as if its window had
        // opened. The log needs no such step, since the redirection overwrites it.
        fs::remove(marker);
        rc = std::system(cmd.c_str());
        out = ReadAll(log);
        // This is the text of SetUp's skip message, so it also catches a run whose first windows
        // opened and whose later ones did not.
        bool lostDisplay = out.find("no display") != std::string::npos;
        if (fs::exists(marker) && !lostDisplay) break;
    }
    if (!fs::exists(marker)) GTEST_SKIP() << "xvfb-run gave no usable display:\n" << Quoted(out);
    // std::system returns a wait status rather than an exit code, so it must be checked for a
    // normal exit before WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << Quoted(out);
    EXPECT_NE(out.find("[  PASSED  ]"), std::string::npos) << Quoted(out);
    // gtest ends with 0 even when cases were skipped, so a display lost again in the second
    // attempt would otherwise pass unnoticed.
    EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << Quoted(out);
}

} // namespace
