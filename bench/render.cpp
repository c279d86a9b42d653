// Frames per second of a run-shaped scene (road, 300 objects, 30 HUD quads with
// changing numbers) at 405 x 720 against a frame that only clears. Needs a
// display: xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_render
// TAVRIN_BENCH_SHOT=FILE also writes a picture of the run scene;
// TAVRIN_BENCH_CURVE="nearX nearY farX farY dist" tries another bend.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/render/shader.h"
#include "platform/time/time.h"

#include "bench/alloc_counter.h"

using namespace engine;

namespace {

// Measures how fast the engine draws: one benchmark only clears, one draws a road scene under a
// HUD, and one runs the 3D pass alone with GL detached. main creates the window host first,
// because both full-frame benchmarks pump and present through g_host, then runs them in one
// process. Each benchmark starts with a scene reset. Application and Renderer are shared between
// them, so a benchmark that adds a hook or detaches GL has to undo it before it returns.
std::unique_ptr<SdlHost> g_host;

// The step is a fixed 1/60 s whatever the real speed, so a slow machine advances the scene by the
// same amount per frame. Present is inside, so its cost counts towards the frame.
void Frame() {
    g_host->PumpEvents();
    Application::Get().Frame(1.f / 60.f);
    g_host->Present();
}

Camera& RunCamera() {
    auto& go = GameObject::Create("Main Camera");
    go.set_tag("MainCamera");
    go.transform().set_position({0, 6, -8});
    go.transform().set_eulerAngles({18, 0, 0});
    auto& cam = go.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::Skybox;
    cam.backgroundColor = {0.95f, 0.85f, 0.7f, 1};
    cam.skyColor = {0.45f, 0.7f, 0.95f, 1};
    cam.farClipPlane = 400;
    return cam;
}

// A number picture redrawn every frame, like the HUD's score and coin texts.
struct Digits {
    std::shared_ptr<Texture> tex = std::make_shared<Texture>(64, 16);
    void Draw(int value) {
        // Each 8-pixel column shows one bit of value, lowest bit on the left: 5 (binary 101)
        // lights columns 0-7 and 16-23. With a width of 64 only the low 8 bits show, so 256 looks
        // like 0.
        for (int x = 0; x < tex->width; ++x)
            for (int y = 0; y < tex->height; ++y) {
                int digit = (value >> (x / 8)) & 1;
                tex->SetPixel(x, y, digit ? Color::White() : Color(0, 0, 0, 0.3f));
            }
        tex->Touch();
    }
};

void BuildRunScene() {
    auto& app = Application::Get();
    app.ResetScene("bench");
    RunCamera();
    auto& sun = GameObject::Create("sun");
    sun.transform().set_eulerAngles({50, -30, 0});
    sun.AddComponent<Light>().intensity = 0.8f;
    Shader::SetGlobalFloat("_Dist", 100);
    Shader::SetGlobalVector("_NearCurve", {-6, -8, 0, 0});
    Shader::SetGlobalVector("_FarCurve", {3000, 2000, 0, 0});
    if (const char* c = std::getenv("TAVRIN_BENCH_CURVE")) {
        float nx = 0, ny = 0, fx = 0, fy = 0, d = 100;
        // The distance may be left out, as four numbers are enough and d stays 100. With fewer
        // than four the curve set above stands.
        if (std::sscanf(c, "%f %f %f %f %f", &nx, &ny, &fx, &fy, &d) >= 4) {
            Shader::SetGlobalVector("_NearCurve", {nx, ny, 0, 0});
            Shader::SetGlobalVector("_FarCurve", {fx, fy, 0, 0});
            Shader::SetGlobalFloat("_Dist", d);
        }
    }

    // road: four 64 m pieces, sliced along z so they bend
    for (int i = 0; i < 4; ++i) {
        auto& road = GameObject::Create("road");
        road.AddComponent<MeshRenderer>(Mesh::Box(16), Material::Create({0.55f, 0.5f, 0.45f}));
        // Centres fall at z = 32, 96, 160 and 224, so the pieces meet end to end from 0 to 256.
        // The last item, at 4 + 299 * 0.8 = 243.2, still stands over the road.
        road.transform().set_position({0, -0.1f, 32.f + 64.f * i});
        road.transform().set_localScale({9, 0.2f, 64});
    }
    const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule, PrimitiveType::Cone, PrimitiveType::RoundedBox};
    const Color colors[] = {{0.9f, 0.2f, 0.2f}, {1, 0.8f, 0.1f}, {0.2f, 0.6f, 0.9f}, {0.3f, 0.8f, 0.3f}, {0.6f, 0.4f, 0.2f}};
    // The benchmark library may call a benchmark function several times; the fixed seed gives
    // every rebuild the same scenery offsets.
    Random::Seed(7);
    for (int i = 0; i < 300; ++i) {
        bool scenery = i % 3 == 0;
        // Every third item is scenery beside the road: i = 3 lands near x = -7, i = 6 near 7, each
        // shifted by up to 2. The others stand on the road, i = 1 at x = 0 and i = 2 at x = 2.5.
        float x = scenery ? (i % 2 ? -7.f : 7.f) + Random::Range(-2.f, 2.f) : (i % 3 - 1) * 2.5f;
        float z = 4.f + static_cast<float>(i) * 0.8f;
        auto& go = CreatePrimitive(kinds[i % 6], "item", nullptr, colors[i % 5]);
        go.transform().set_position({x, scenery ? 1.5f : 0.5f, z});
        go.transform().set_localScale(scenery ? Vec3(1.5f, 3, 1.5f) : Vec3(0.6f));
    }
}

void BM_ClearOnly(benchmark::State& state) {
    Application::Get().ResetScene("clear");
    auto& cam = RunCamera();
    cam.clearFlags = CameraClearFlags::SolidColor;
    for (auto _ : state) Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time also drives the fps counter; CPU time would leave out any waiting in Present.
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunScene(benchmark::State& state) {
    BuildRunScene();
    Digits score, coins;
    int frame = 0;
    int hud = Application::Get().AddHook(FramePhase::Render, [&] {
        score.Draw(frame * 7);
        coins.Draw(frame);
        for (int i = 0; i < 30; ++i) {
            Quad2D q;
            // Five columns by six rows, with i / 5 as whole-number division; the last three rows
            // move down 480. Quad 7 starts at (166, 40), quad 15 at (10, 580), and quad 29 ends at
            // (392, 664), inside 405 x 720.
            float x = 10.f + (i % 5) * 78.f, y = 10.f + (i / 5) * 30.f + (i >= 15 ? 480.f : 0.f);
            q.pos[0] = {x, y};
            q.pos[1] = {x + 70, y};
            q.pos[2] = {x + 70, y + 24};
            q.pos[3] = {x, y + 24};
            q.uv[0] = {0, 0};
            q.uv[1] = {1, 0};
            q.uv[2] = {1, 1};
            q.uv[3] = {0, 1};
            q.color = {1, 1, 1, 0.85f};
            q.texture = i == 0 ? score.tex.get() : i == 1 ? coins.tex.get() : nullptr;
            Draw2D::Push(q);
        }
    }, 100);
    for (int i = 0; i < 10; ++i, ++frame) Frame();  // warm: lists and GL buffers at their working size
    long before = bench::g_allocs.load();
    for (auto _ : state) {
        ++frame;
        Frame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::g_allocs.load() - before) / state.iterations();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = Renderer::stats().meshes;
    state.counters["drawCalls"] = Renderer::stats().drawCalls;
    if (const char* shot = std::getenv("TAVRIN_BENCH_SHOT")) {
        // Scheduled before the extra frame that it names. That frame runs after the timed loop and
        // after the counters are read, so the picture affects neither.
        Screenshot::Schedule(shot, Time::frameCount + 1);
        Application::Get().Frame(1.f / 60.f);
        g_host->Present();
    }
    // The hook holds references to score, coins and frame, which end with this function; left in
    // place, a later frame would call it with dangling references.
    Application::Get().RemoveHook(hud);
}
BENCHMARK(BM_RunScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer's own CPU share of the run frame: culling, sorting and batching
// on the null backend (what a headless run pays).
void BM_RunSceneNullBackend(benchmark::State& state) {
    BuildRunScene();
    Renderer::DetachGL();
    // One untimed pass, so first-time allocations on this backend stay out of the count that
    // starts below.
    Renderer::Render3D();
    long before = bench::g_allocs.load();
    for (auto _ : state) Renderer::Render3D();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::g_allocs.load() - before) / state.iterations();
    state.counters["meshes"] = Renderer::stats().meshes;
    Renderer::AttachGL();
}
BENCHMARK(BM_RunSceneNullBackend)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    Log::SetLevel(LogLevel::Warning);
    try {
        SdlHostOptions o;
        // With vsync on, the fps would be held to the display's refresh rate.
        o.vsync = false;
        g_host = std::make_unique<SdlHost>(o);
    } catch (const DisplayUnavailable& e) {
        std::fprintf(stderr, "bench_render needs a display (run it under xvfb-run): %s\n", e.what());
        // A missing display ends with exit code 0, so a calling script sees success although
        // nothing was measured.
        return 0;
    }
    std::fprintf(stderr, "GL: %s, %dx%d\n", g_host->glDescription().c_str(), Screen::width, Screen::height);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scene is shut down while the window's GL context still exists; the host goes last.
    Application::Get().Shutdown();
    g_host.reset();
    return 0;
}
