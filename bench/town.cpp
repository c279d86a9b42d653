// The whole town screen of "UIScene": its steady frame headless (camera idle, twelve
// buildings at mixed levels, the best-score panel evaluating the build hint every
// frame) with heap allocations per frame, entering the town from a run (BackToUIScene
// up to the first frame that answers the player), and the windowed frame at 405 x 720.
// The town hero: building its navigation mesh, a path query across the whole map, and
// the steady town frame while the hero walks the streets.
//
//   cmake --build build --target bench_town && build/bench_town
//   xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_town     (adds the windowed frame)
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/town_fixture.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/render/sdl_host.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "presentation/game_scenes.h"
#include "presentation/ui_scene.h"
#include "profile/new_player_data.h"
#include "runflow/tavrin_scene_manager.h"
#include "town/anim_object_show.h"
#include "town/base_slg_building.h"
#include "town/road_manager.h"
#include "town/slg_controller.h"
#include "town/slg_role_controller.h"
#include "town/town_map_layout.h"
#include "town/town_nav_mesh.h"
#include "town/town_role_prefab.h"
#include "platform/render/camera.h"

using bench::g_allocs;
using bench::g_counting;

namespace {

constexpr float kDt = 1.f / 60.f;

std::filesystem::path DataDir() { return bench::TownDataDir("town"); }

// A town in progress, shown and settled.
engine::Application& LoadTown() {
    return bench::LoadTown("town", nullptr, [](tavrin::NewPlayerData& p) {
        p.SetGuideState(5);  // past the town guide
        p.SetBuildLevelStr("4;4;4;3;2;1;0;0;0;0;0;0");
        p.SetCoinNum(900);
        p.SetJewelNum(4);
    });
}

void Finish(engine::Application& app) {
    app.Shutdown();
    tavrin::NewPlayerData::ResetInstance();
}

void BM_TownFrame(benchmark::State& state) {
    auto& app = LoadTown();
    if (!tavrin::SLGController::Instance) {
        state.SkipWithError("the town did not show");
        return;
    }
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
    Finish(app);
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

// The same frame with 20 cars driving: turns, queues and cars leaving at the map's
// edge and entering again all happen inside the measured frames.
void BM_TownFrame20Cars(benchmark::State& state) {
    auto& app = LoadTown();
    auto* road = tavrin::RoadManager::instance;
    if (!tavrin::SLGController::Instance || !road) {
        state.SkipWithError("the town or its streets did not show");
        return;
    }
    while (road->drivingCount() < 20) road->GenerateNewCar();
    app.RunFrames(60, kDt);
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
    state.counters["cars"] = road->drivingCount();
    Finish(app);
}
BENCHMARK(BM_TownFrame20Cars)->Unit(benchmark::kMicrosecond);

void BM_EnterTownFromRun(benchmark::State& state) {
    auto& app = LoadTown();
    auto* sm = tavrin::TavrinSceneManager::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        sm->GotoRunScene();
        app.RunFrames(30, kDt);
        state.ResumeTiming();
        // leaving the run: the clean-up, the town shown, its first frame
        sm->BackToUIScene();
        app.Frame(kDt);
    }
    Finish(app);
}
BENCHMARK(BM_EnterTownFromRun)->Unit(benchmark::kMillisecond);

void BM_TownFrameWindowed(benchmark::State& state) {
    std::unique_ptr<engine::SdlHost> host;
    try {
        engine::SdlHostOptions o;
        o.vsync = false;
        o.width = 405;
        o.height = 720;
        host = std::make_unique<engine::SdlHost>(o);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("no display: ") + e.what()).c_str());
        return;
    }
    auto& app = LoadTown();
    app.headless = false;
    for (int i = 0; i < 30; ++i) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
    }
    long long frames = 0;
    for (auto _ : state) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
        ++frames;
    }
    (void)frames;
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["width"] = engine::Screen::width;
    state.counters["height"] = engine::Screen::height;
    Finish(app);
    host.reset();
}
BENCHMARK(BM_TownFrameWindowed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TownNavMeshBuild(benchmark::State& state) {
    const auto& walkable = tavrin::TownMapLayout::Get().walkable;
    engine::NavMesh2D mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(walkable));
    state.counters["polygons"] = mesh.stats().polygons;
    state.counters["cells"] = mesh.stats().gridWidth * mesh.stats().gridHeight;
}
BENCHMARK(BM_TownNavMeshBuild)->Unit(benchmark::kMillisecond);

// From one building's navigation point to another's: arg 0 the longest way on the map
// (building 3 to building 10, corner to corner), arg 1 every pair in turn.
void BM_TownHeroPath(benchmark::State& state) {
    const auto& plots = tavrin::TownMapLayout::Get().plots;
    auto& nav = tavrin::TownNavMesh::Town();
    nav.mesh();
    std::vector<engine::Vec2> path;
    path.reserve(64);
    size_t pair = 0, waypoints = 0, queries = 0;
    for (auto _ : state) {
        size_t a = 2, b = 9;
        if (state.range(0) == 1) {
            a = pair % 12, b = (pair / 12) % 12;
            pair = (pair + 1) % 144;
            if (a == b) b = (b + 1) % 12;
        }
        bool found = nav.FindPath(plots[a].navPoint, plots[b].navPoint, path);
        benchmark::DoNotOptimize(found);
        waypoints += path.size();
        ++queries;
    }
    state.counters["waypoints"] = static_cast<double>(waypoints) / static_cast<double>(std::max<size_t>(queries, 1));
}
BENCHMARK(BM_TownHeroPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The town frame while the hero walks between two far buildings, sent again on arrival.
// Frames that end a walk say a line (a new text for the cloud) and are counted apart.
void BM_TownFrameHeroWalking(benchmark::State& state) {
    auto& app = LoadTown();
    auto* ctl = tavrin::SLGController::Instance;
    auto* role = tavrin::SLGRoleController::instance;
    if (!ctl || !role || ctl->shows.size() < 12) {
        state.SkipWithError("the town or its hero did not show");
        return;
    }
    tavrin::BaseSLGBuilding* ends[2] = {ctl->shows[2]->parentPivot->GetComponent<tavrin::BaseSLGBuilding>(),
                                        ctl->shows[9]->parentPivot->GetComponent<tavrin::BaseSLGBuilding>()};
    int next = 0;
    auto send = [&] {
        while (!role->isMoving) role->MoveTo(ends[next]);  // a send to where it stands only talks
        next ^= 1;
    };
    send();
    app.RunFrames(60, kDt);
    long long frames = 0, walkFrames = 0, walkAllocs = 0, arrivals = 0, arrivalAllocs = 0;
    g_counting = true;
    for (auto _ : state) {
        long before = g_allocs;
        app.Frame(kDt);
        long made = g_allocs - before;
        ++frames;
        if (role->isMoving) {
            ++walkFrames;
            walkAllocs += made;
        } else {
            ++arrivals;
            arrivalAllocs += made;
            state.PauseTiming();
            g_counting = false;
            send();
            g_counting = true;
            state.ResumeTiming();
        }
    }
    g_counting = false;
    state.counters["allocs/walkFrame"] = static_cast<double>(walkAllocs) / static_cast<double>(std::max(1LL, walkFrames));
    state.counters["allocs/arrival"] = static_cast<double>(arrivalAllocs) / static_cast<double>(std::max(1LL, arrivals));
    state.counters["arrivals"] = static_cast<double>(arrivals);
    Finish(app);
}
BENCHMARK(BM_TownFrameHeroWalking)->Unit(benchmark::kMicrosecond);

// The hero alone on an empty scene, walking between the navigation points of buildings 3
// and 10 on the town's mesh: the heap allocations of its own frame (walk, turn, bob,
// drawing order, the cloud kept over it), apart from the rest of the town's.
void BM_TownHeroWalkAlone(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    auto& app = engine::Application::Get();
    app.Shutdown();
    engine::Paths::SetPersistentDataOverride(DataDir().string() + "/");
    tavrin::NewPlayerData::ResetInstance();
    app.headless = true;
    app.ResetScene("Hero");
    auto& scene = *app.activeScene();
    auto& camGo = scene.CreateObject("Camera");
    camGo.transform().set_position(engine::Vec3{0, 0, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    auto& map = scene.CreateObject("Map");
    auto& canvas = scene.CreateObject("Canvas");
    auto objects = tavrin::BuildTownRole(scene, map.transform(), canvas.transform(), cam);
    const auto& plots = tavrin::TownMapLayout::Get().plots;
    tavrin::BaseSLGBuilding* ends[2];
    for (int k = 0; k < 2; ++k) {
        const auto& plot = plots[k == 0 ? 2 : 9];
        auto& go = scene.CreateObject("Building");
        go.transform().set_position(engine::Vec3{plot.center, 0});
        ends[k] = &go.AddComponent<tavrin::BaseSLGBuilding>();
        ends[k]->words = {"a line"};
        ends[k]->SetPointOffsets({plot.navPoint - plot.center});
    }
    auto* role = objects.role;
    role->SetTo(engine::Vec3{plots[2].navPoint, 0});
    app.RunFrames(2, kDt);
    // the map's pictures finish painting on threads of their own: not this frame's work
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int next = 1;
    long long walkFrames = 0, walkAllocs = 0;
    role->MoveTo(ends[next]);
    g_counting = true;
    for (auto _ : state) {
        long before = g_allocs;
        app.Frame(kDt);
        if (role->isMoving) {
            ++walkFrames;
            walkAllocs += g_allocs - before;
        } else {
            next ^= 1;
            role->MoveTo(ends[next]);
        }
    }
    g_counting = false;
    state.counters["allocs/walkFrame"] = static_cast<double>(walkAllocs) / static_cast<double>(std::max(1LL, walkFrames));
    state.counters["walkFrames"] = static_cast<double>(walkFrames);
    app.Shutdown();
}
BENCHMARK(BM_TownHeroWalkAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
