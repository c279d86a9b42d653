// Headless renderer: culling, sorting, the 2D list, particles, meshes and the world curve.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Builds small scenes and checks what the renderer and its helpers make of them without a GL
// context. Some cases call a piece directly, such as building a draw list or asking for a mesh,
// and inspect the result; others step whole frames and then read the renderer's counters for the
// last one. Shader globals, the time scale, the renderer switches and the counters are static, so
// they outlive a scene. The fixture therefore clears the globals on both sides of a test, and a
// test that changes one of the other settings puts it back itself.
class RenderSceneTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 405;
        Screen::height = 720;
        Shader::ClearGlobals();
    }
    void TearDown() override {
        Shader::ClearGlobals();
        EngineTest::TearDown();
    }
    Camera& MakeCamera() {
        auto& go = GameObject::Create("cam");
        // Ten units back on z and unrotated, so an object's view depth is its z plus 10: z of 0,
        // 10 and 30 lie at depths 10, 20 and 40.
        go.transform().set_position({0, 0, -10});
        return go.AddComponent<Camera>();
    }
};

TEST_F(RenderSceneTest, DrawListCullsAndSorts) {
    Camera& cam = MakeCamera();
    // An alpha of 0.5 is enough to put a primitive in the transparent list; nothing else is set on
    // this material.
    auto& near = CreatePrimitive(PrimitiveType::Cube, "near", nullptr, {1, 0, 0, 0.5f});
    near.transform().set_position({0, 0, 0});
    auto& far = CreatePrimitive(PrimitiveType::Sphere, "far", nullptr, {0, 1, 0, 0.5f});
    far.transform().set_position({0, 0, 30});
    // equal depths keep creation order
    CreatePrimitive(PrimitiveType::Cube, "mid-a", nullptr, {0, 0, 1, 0.5f}).transform().set_position({0, 0, 10});
    // Alpha is 1 here, so the flag set on the next line is what makes it transparent. It shares
    // its depth with mid-a to test the tie.
    auto& midB = CreatePrimitive(PrimitiveType::Cube, "mid-b", nullptr, {0, 0, 1, 1});
    midB.GetComponent<MeshRenderer>()->material->transparent = true;
    midB.transform().set_position({0, 0, 10});
    // The cylinder is created between the cubes on purpose: plain creation order would split the
    // cubes into two runs, which the batching check below would notice.
    CreatePrimitive(PrimitiveType::Cube, "solid1");
    CreatePrimitive(PrimitiveType::Cylinder, "solid2");
    CreatePrimitive(PrimitiveType::Cube, "solid3");
    // This and the next two objects each fail for a different reason: a disabled renderer, an
    // inactive object and a layer the camera leaves out.
    CreatePrimitive(PrimitiveType::Cube, "off").GetComponent<MeshRenderer>()->enabled = false;
    CreatePrimitive(PrimitiveType::Cube, "inactive").SetActive(false);
    auto& other = CreatePrimitive(PrimitiveType::Cube, "other layer");
    other.layer = 5;
    // Every bit is set except bit 5, so only objects on layer 5 are masked out.
    cam.cullingMask = ~(1u << 5);

    auto sprite = Sprite::FromTexture(std::make_shared<Texture>(4, 4));
    auto addSprite = [&](const char* name, int order, float z) -> SpriteRenderer& {
        auto& go = GameObject::Create(name);
        go.transform().set_position({0, 0, z});
        auto& r = go.AddComponent<SpriteRenderer>(sprite);
        r.sortingOrder = order;
        return r;
    };
    // Created out of order so the result must come from sorting: sortingOrder first (0, 0, 1, 3),
    // then the farther sprite first within an equal order, z 5 before z 1.
    addSprite("top", 3, 0);
    addSprite("back-far", 0, 5);
    addSprite("back-near", 0, 1);
    addSprite("mid", 1, 0);

    CameraDrawList list;
    Renderer::BuildDrawList(cam, list);
    std::vector<std::string> opaque;
    for (auto* r : list.opaque) opaque.push_back(r->name());
    // The order of opaque renderers depends on batching, so names are sorted before comparing and
    // only membership is tested here.
    std::sort(opaque.begin(), opaque.end());
    EXPECT_EQ(opaque, (std::vector<std::string>{"solid1", "solid2", "solid3"}));
    // batched: the three cubes' renderers sit next to each other
    int cubeRuns = 0;
    // A run starts at a box that is first or follows another mesh. Cube, cube, cylinder gives 1;
    // cube, cylinder, cube would give 2.
    for (size_t i = 0; i < list.opaque.size(); ++i)
        if (list.opaque[i]->mesh == Mesh::Box() && (i == 0 || list.opaque[i - 1]->mesh != Mesh::Box())) ++cubeRuns;
    EXPECT_EQ(cubeRuns, 1);
    std::vector<std::string> transparent;
    for (auto* r : list.transparent) transparent.push_back(r->name());
    EXPECT_EQ(transparent, (std::vector<std::string>{"far", "mid-a", "mid-b", "near"})) << "far to near";
    std::vector<std::string> sprites;
    for (auto* s : list.sprites) sprites.push_back(s->name());
    EXPECT_EQ(sprites, (std::vector<std::string>{"back-far", "back-near", "mid", "top"}));

    // The same list object is filled again with the layer mask opened. Four means the three solids
    // plus the layer 5 cube; if the old entries were kept, it would be seven.
    cam.cullingMask = ~0u;
    Renderer::BuildDrawList(cam, list);
    EXPECT_EQ(list.opaque.size(), 4u);
}

TEST_F(RenderSceneTest, InterfaceListIsClearedEveryFrameAcrossShutdowns) {
    // The second round runs after a shutdown and a scene reset, so it passes only if the per-frame
    // draw and clear are still hooked up.
    for (int round = 0; round < 2; ++round) {
        Quad2D q;
        Draw2D::Push(q);
        Draw2D::Push(q);
        Frames(1);
        EXPECT_TRUE(Draw2D::list().empty()) << round;
        // The counter keeps the number drawn although the list is already empty. A list left
        // uncleared would give 4 in the second round.
        EXPECT_EQ(Renderer::stats().quads2D, 2) << round;
        app().Shutdown();  // hooks must survive this
        app().ResetScene();
    }
    // registering again does not draw twice
    Renderer::EnsureInstalled();
    // A difference is compared because the counter already includes earlier frames. A second
    // registration would make it grow by 2.
    int before = Renderer::stats().frames;
    Frames(1);
    EXPECT_EQ(Renderer::stats().frames, before + 1);
}

TEST_F(RenderSceneTest, ParticlesEmitAgeStopAndFreeze) {
    MakeCamera();
    auto& go = GameObject::Create("rain");
    go.transform().set_position({0, 10, 0});
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.emissionRate = 8;
    ps.startLifetime = 0.5f;
    ps.startSpeed = 4;
    ps.direction = {0, -1, 0};
    ps.startColor = {1, 1, 1, 1};
    ps.endColor = {1, 1, 1, 0};
    // 8 per second over 0.25 s is 2 per frame, so 8 are emitted in all. A lifetime of 0.5 s leaves
    // those of the last two frames, hence 4.
    Frames(4, 0.25f);  // 2 per frame; each lives two frames
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 4);
    for (auto& p : ps.particles()) {
        EXPECT_LE(p.position.y, 10.f);  // falling (the newest were born this frame)
        EXPECT_NEAR(p.position.x, 0.f, 1e-5f);
    }
    // The front particle is the oldest and has moved for one step only: 4 units per second for
    // 0.25 s takes it from 10 to 9. Particles do not move in the frame they are born.
    EXPECT_NEAR(ps.particles().front().position.y, 10.f - 4 * 0.25f, 1e-4f);
    EXPECT_EQ(Renderer::stats().particles, 4);
    const Particle& oldest = ps.particles().front();
    // Alpha runs linearly from the start colour's 1 to the end colour's 0 over the lifetime, so at
    // age 0.25 it is 0.5.
    EXPECT_NEAR(ps.ColorAt(oldest).a, 1.f - oldest.age / 0.5f, 1e-5f);

    Time::timeScale = 0;  // paused game: nothing moves or ages
    // A copy, not a reference, so the comparison after the paused frames is with the old value.
    Vec3 at = ps.particles().front().position;
    Frames(3, 0.25f);
    EXPECT_EQ(ps.particleCount(), 4);
    EXPECT_EQ(ps.particles().front().position, at);
    // Must be back at 1 before the next part, where the remaining particles have to age out.
    Time::timeScale = 1;

    // A plain stop ends emission but leaves living particles to finish, so the system is no longer
    // playing yet still alive.
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    Frames(2, 0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());
    ps.maxParticles = 3;
    ps.Emit(5);  // bursts work while stopped, capped
    EXPECT_EQ(ps.particleCount(), 3);
    // Passing true also removes the living particles at once, with no frame in between.
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);

    // an inactive system does not advance
    ps.Play();
    // Play was called first, so only the inactive object holds it back; an active one would have
    // emitted 2 in each of these frames.
    go.SetActive(false);
    Frames(2, 0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderSceneTest, ParticlesDoNotConsumeTheGameRandomSequence) {
    auto& go = GameObject::Create("fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.shapeBox = {4, 4, 4};
    ps.spreadAngle = 30;
    ps.Emit(20);
    auto& go2 = GameObject::Create("fx2");
    auto& ps2 = go2.AddComponent<ParticleSystem>();
    ps2.shapeBox = {4, 4, 4};
    ps2.spreadAngle = 30;
    // With one shared generator the second burst would continue the first one's sequence and its
    // positions would differ.
    ps2.Emit(20);
    // same seed, same burst: the systems draw from their own generators
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ps.particles()[i].position, ps2.particles()[i].position);
    for (auto& p : ps.particles()) {
        // The box is 4 wide and centred on the object, so a particle starts at most 2 from it.
        EXPECT_LE(std::abs(p.position.x), 2.f);
        // spread stays inside the cone around +y
        Vec3 d = glm::normalize(p.velocity);
        // For a unit vector, y is the cosine of its angle to +y, so 30 degrees of spread means y
        // of at least about 0.866.
        EXPECT_GE(d.y, std::cos(30.f * mathf::Deg2Rad) - 1e-4f);
    }
}

TEST_F(RenderSceneTest, PrimitiveMeshesAreClosedShapesFlatOrSmooth) {
    struct Case {
        PrimitiveType type;
        Vec3 min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveType::RoundedBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto mesh = PrimitiveMesh(c.type);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh, PrimitiveMesh(c.type)) << "shared so renderers batch";
        ASSERT_GT(mesh->vertices.size(), 0u);
        // Vertices are not indexed: each three in a row form a triangle, which the loop below
        // relies on.
        EXPECT_EQ(mesh->vertices.size() % 3, 0u);
        Vec3 mn, mx;
        mesh->Bounds(mn, mx);
        // The tolerance leaves room for round shapes built from flat facets, which need not touch
        // their exact extent.
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(mn[a], c.min[a], 0.02f) << mesh->name << " axis " << a;
            EXPECT_NEAR(mx[a], c.max[a], 0.02f) << mesh->name << " axis " << a;
        }
        double area = 0;
        for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
            const Vertex* v = &mesh->vertices[i];
            // boxes and planes: one normal per face; round shapes: smooth corners;
            // always unit length and pointing outwards
            const bool flat = c.type == PrimitiveType::Cube || c.type == PrimitiveType::Plane;
            if (flat) {
                EXPECT_EQ(v[0].normal, v[1].normal);
                EXPECT_EQ(v[0].normal, v[2].normal);
            }
            // The solid shapes are convex and centred on the origin, so a normal points outwards
            // when its dot product with the centroid is positive. The plane lies in y = 0, where
            // that product would be zero, so it is checked against +y instead.
            Vec3 centroid = (v[0].position + v[1].position + v[2].position) / 3.f;
            // wound outwards: opaque meshes are drawn one-sided by their winding
            Vec3 wound = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            // The three corner normals are summed because on a smooth shape no single one need
            // match the face.
            EXPECT_GT(glm::dot(wound, v[0].normal + v[1].normal + v[2].normal), 0.f) << mesh->name << " triangle " << i / 3;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(glm::length(v[k].normal), 1.f, 1e-4f) << mesh->name;
                if (c.type == PrimitiveType::Plane) {
                    EXPECT_EQ(v[k].normal, Vec3(0, 1, 0));
                } else {
                    EXPECT_GT(glm::dot(v[k].normal, centroid), 0.f) << mesh->name;
                }
                if (c.type == PrimitiveType::Sphere) {
                    // 0.995 is the cosine of about 5.7 degrees, the most a normal may lean away
                    // from the radius.
                    EXPECT_GT(glm::dot(v[k].normal, glm::normalize(v[k].position)), 0.995f) << "sphere normals are radial";
                }
                // A cap triangle has all three corners at one height, while a side triangle spans
                // two.
                if (c.type == PrimitiveType::Cylinder) {
                    // the side is round, the caps keep their edge
                    bool cap = std::abs(v[0].position.y - v[1].position.y) < 1e-5f && std::abs(v[1].position.y - v[2].position.y) < 1e-5f;
                    if (cap) EXPECT_NEAR(std::abs(v[k].normal.y), 1.f, 1e-4f);
                    else EXPECT_NEAR(v[k].normal.y, 0.f, 1e-4f);
                }
            }
            area += 0.5 * glm::length(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
        }
        // Six unit faces make 6 and a 10 by 10 plane makes 100; -1 skips the check for the other
        // shapes.
        double expected = c.type == PrimitiveType::Cube ? 6.0 : c.type == PrimitiveType::Plane ? 100.0 : -1;
        if (expected > 0) {
            EXPECT_NEAR(area, expected, 1e-3) << mesh->name;
        }
    }
    // long boxes are sliced along z so they bend with the road
    EXPECT_EQ(Mesh::Box(8)->triangleCount(), 8 * 8 + 4);
    auto& go = CreatePrimitive(PrimitiveType::Capsule, "hero", nullptr, Color(1, 0.5f, 0));
    auto* r = go.GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material->color, Color(1, 0.5f, 0));
    EXPECT_TRUE(r->material->lit);
    EXPECT_TRUE(r->material->curved);
}

TEST_F(RenderSceneTest, GroundBoxesLoseOnlyTheirBottomAndGridsCoverWhatTheirLinesSpan) {
    // a box lying on the ground: every face but those looking down, sliced as before
    for (int seg : {1, 8}) {
        auto open = Mesh::Box(seg, false), closed = Mesh::Box(seg);
        EXPECT_NE(open, closed);
        EXPECT_EQ(open, Mesh::Box(seg, false)) << "shared so renderers batch";
        // The bottom has two triangles per slice. With 8 slices the closed box has 4 sides x 8 x 2
        // + 4 for the ends = 68, and the open one 52.
        EXPECT_EQ(open->triangleCount(), closed->triangleCount() - 2 * seg);
        int down = 0;
        for (const Vertex& v : open->vertices) down += v.normal.y < -0.5f;
        EXPECT_EQ(down, 0) << seg;
        Vec3 mn, mx;
        // The side walls still reach down to -0.5, so dropping the bottom must not shrink the
        // bounds.
        open->Bounds(mn, mx);
        EXPECT_EQ(mn, Vec3(-0.5f));
        EXPECT_EQ(mx, Vec3(0.5f));
    }
    struct Case {
        std::vector<float> xs, zs;
        int triangles;
        float area;
    };
    const Case cases[] = {
        {{-1, 1}, {0, 3}, 2, 6.f},
        {{-100, -1, 0, 1, 100}, {-5, 0, 5}, 16, 2000.f},  // fine in the middle, wide at the sides
        {{0}, {0, 1}, 0, 0.f},                             // one line spans nothing
    };
    for (const Case& c : cases) {
        auto g = Mesh::Grid(c.xs, c.zs);
        // Two triangles per cell: 5 x lines and 3 z lines give 4 x 2 cells, so 16 triangles over
        // 200 x 10 = 2000.
        EXPECT_EQ(g->triangleCount(), c.triangles);
        double area = 0;
        for (size_t i = 0; i + 2 < g->vertices.size(); i += 3) {
            const Vertex* v = &g->vertices[i];
            Vec3 wound = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            EXPECT_GT(wound.y, 0.f) << "faces up";
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(v[k].normal, Vec3(0, 1, 0));
                EXPECT_EQ(v[k].position.y, 0.f);
                EXPECT_GE(v[k].uv.x, 0.f);
                EXPECT_LE(v[k].uv.x, 1.f);
            }
            area += 0.5 * glm::length(wound);
        }
        EXPECT_NEAR(area, c.area, 1e-3);
        // A grid without triangles has no extent to compare. For the others the lines are given in
        // ascending order, so front and back are the smallest and largest.
        if (c.triangles == 0) continue;
        Vec3 mn, mx;
        g->Bounds(mn, mx);
        EXPECT_EQ(Vec2(mn.x, mn.z), Vec2(c.xs.front(), c.zs.front()));
        EXPECT_EQ(Vec2(mx.x, mx.z), Vec2(c.xs.back(), c.zs.back()));
    }
}

TEST_F(RenderSceneTest, WorldCurveBendsWithDepth) {
    // no bend until a distance is set
    Shader::SetGlobalVector("_NearCurve", {0, -50, 0, 0});
    // The curve vector is set but the distance still reads as zero, as the fixture cleared the
    // globals; that must give no offset.
    EXPECT_EQ(Shader::CurveOffset(100), Vec2(0, 0));
    Shader::SetGlobalFloat("_Dist", 100);
    Shader::SetGlobalVector("_FarCurve", {20, 15000, 0, 0});
    EXPECT_EQ(Shader::CurveOffset(0), Vec2(0, 0));
    EXPECT_EQ(Shader::CurveOffset(-30), Vec2(0, 0));  // behind the camera stays straight
    // With t as depth over _Dist, the offset is the near curve times t squared plus a thousandth
    // of the far curve times t cubed. At t = 1, x is 20 / 1000 and y is -50 + 15 = -35.
    Vec2 at100 = Shader::CurveOffset(100);
    EXPECT_NEAR(at100.x, 0.02f, 1e-5f);
    EXPECT_NEAR(at100.y, -50 + 15, 1e-3f);
    // At t = 0.5 the factors are 0.25 and 0.125, so y is -12.5 + 1.875 = -10.625.
    Vec2 at50 = Shader::CurveOffset(50);
    EXPECT_NEAR(at50.y, -50 * 0.25f + 15 * 0.125f, 1e-3f);
    // the road falls away: deeper points drop further over the visible stretch
    EXPECT_LT(at100.y, at50.y);
    EXPECT_LT(at50.y, 0.f);
    // The offset is taken at the point's own z and added to its position, so y becomes 2 - 35 =
    // -33 while the depth is unchanged.
    Vec3 bent = Shader::CurveViewPoint({1, 2, 100});
    EXPECT_EQ(bent.z, 100.f);
    EXPECT_NEAR(bent.y, 2 + at100.y, 1e-4f);
    // unknown globals read as zero
    EXPECT_EQ(Shader::GetGlobalVector("_Nope"), Vec4(0));
    EXPECT_EQ(Shader::GetGlobalFloat("_Nope"), 0.f);
}

TEST_F(RenderSceneTest, ScreenshotWithoutRendererFailsWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(Screenshot::Save((std::filesystem::temp_directory_path() / "never.png").string()));
    EXPECT_TRUE(log.Contains("not written"));
    // The result starts as true, so a false at the end must have come from the callback.
    bool called = false, result = true;
    // The 2 is a delay in frames: nothing happens on the first, and the callback runs on the
    // second. It holds references to locals, so it has to run before the test returns.
    Screenshot::Schedule("/nonexistent-dir/x.png", 2, [&](bool ok) {
        called = true;
        result = ok;
    });
    Frames(1);
    EXPECT_FALSE(called);
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
    EXPECT_FALSE(Screenshot::pending());
}

} // namespace

namespace {

// Culling looks only at the renderers that are enabled on active objects; the list
// follows every way a renderer is switched, so nothing drawable is missed.
TEST_F(RenderSceneTest, EnabledRenderersAreKeptInTheirOwnList) {
    MakeCamera();
    auto& parent = GameObject::Create("parent");
    auto& a = CreatePrimitive(PrimitiveType::Cube, "a", &parent.transform());
    auto& b = CreatePrimitive(PrimitiveType::Cube, "b");
    auto& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    auto& c = CreatePrimitive(PrimitiveType::Cube, "c", &hidden.transform());
    MeshRenderer* ra = a.GetComponent<MeshRenderer>();
    MeshRenderer* rb = b.GetComponent<MeshRenderer>();
    MeshRenderer* rc = c.GetComponent<MeshRenderer>();
    // Searches by pointer, so it also works for a renderer that is not listed.
    auto listed = [](MeshRenderer* r) {
        auto& l = MeshRenderer::enabledList();
        return std::find(l.begin(), l.end(), r) != l.end();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool a, b, c;
        int drawn;
    };
    // The steps build on each other, so their order matters: each row gives the state after its
    // own change and all those before it.
    std::vector<Step> steps = {
        {"made: an inactive parent keeps c out", [] {}, true, true, false, 2},
        {"renderer switched off", [&] { rb->enabled = false; }, true, false, false, 1},
        {"and on again", [&] { rb->enabled = true; }, true, true, false, 2},
        {"its parent shown", [&] { hidden.SetActive(true); }, true, true, true, 3},
        {"a parent hidden", [&] { parent.SetActive(false); }, false, true, true, 2},
        {"switched off while hidden, then shown", [&] {
             // Showing the parent must not bring back a renderer that was switched off in the
             // meantime.
             ra->enabled = false;
             parent.SetActive(true);
         }, false, true, true, 2},
        {"on again", [&] { ra->enabled = true; }, true, true, true, 3},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Checked before any frame runs, so the list has to change at the switch itself and not at
        // the next draw.
        EXPECT_EQ(listed(ra), s.a);
        EXPECT_EQ(listed(rb), s.b);
        EXPECT_EQ(listed(rc), s.c);
        Frames(1);
        EXPECT_EQ(Renderer::stats().meshes, s.drawn);
    }
    EXPECT_EQ(MeshRenderer::enabledList().size(), 3u);
    Destroy(b);
    // The second frame is needed for the counter: the first may still draw the renderer, as its
    // object goes only at that frame's end.
    Frames(2);  // gone at the end of the first
    EXPECT_EQ(MeshRenderer::enabledList().size(), 2u) << "a destroyed renderer leaves the list";
    EXPECT_EQ(Renderer::stats().meshes, 2);

    // the headless game: cameras counted, nothing culled or sorted
    Renderer::drawListsWithoutGL = false;
    Frames(1);
    EXPECT_EQ(Renderer::stats().cameras, 1);
    // Two renderers are still enabled, so zero shows that the list building was skipped. The
    // switch is static and is turned on again for the tests that count meshes.
    EXPECT_EQ(Renderer::stats().meshes, 0);
    Renderer::drawListsWithoutGL = true;
}

} // namespace
