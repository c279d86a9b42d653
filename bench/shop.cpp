// The shop and the gift panel inside the whole main scene, headless: their steady frames
// with heap allocations per frame (the discount's last day, whose countdown counts
// minutes, with the clock still and running) and the time to open each.
//
//   cmake --build build --target bench_shop && build/bench_shop
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/town_fixture.h"
#include "characters/shop_controller.h"
#include "foundation/date_time.h"
#include "platform/app/application.h"
#include "platform/content/paths.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "presentation/game_scenes.h"
#include "profile/new_player_data.h"
#include "rewards/box_script.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/game_gift_ui.h"
#include "town/slg_controller.h"

using bench::g_allocs;
using bench::g_counting;

namespace {

constexpr float kDt = 1.f / 60.f;
const tavrin::DateTime kNoon = tavrin::DateTime::FromCivil(2024, 3, 5, 12);


// The town of a player past the tutorial in the last day of the first week's discount.
engine::Application& LoadTown() {
    return bench::LoadTown(
        "shop",
        [] {
            engine::Prefs::Reload();
            tavrin::DailyMissionManager::Destroy();
            tavrin::BoxScript::ResetStatic();
            tavrin::DateTime::SetNowOverride(kNoon);
        },
        [](tavrin::NewPlayerData& p) {
            p.SetGuideState(6);
            p.SetFirstDay(kNoon.DayOfYear() - 6);
        });
}

void Finish(engine::Application& app) {
    app.Shutdown();
    tavrin::DateTime::SetNowOverride(std::nullopt);
    tavrin::NewPlayerData::ResetInstance();
}

// Frames of what is shown; `tick` moves the clock by each frame.
void Frames(benchmark::State& state, engine::Application& app, bool tick) {
    for (int i = 0; i < 30; ++i) app.Frame(kDt);  // warm
    tavrin::DateTime now = kNoon;
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        if (tick) {
            now = now + std::chrono::microseconds(16667);
            tavrin::DateTime::SetNowOverride(now);
        }
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
}

tavrin::ShopController* OpenShop(benchmark::State& state, engine::Application& app) {
    auto* shop = tavrin::ShopController::Instance;
    if (!shop || !tavrin::SLGController::Instance) {
        state.SkipWithError("no shop in the town");
        return nullptr;
    }
    tavrin::SLGController::Instance->Button_Shop();
    app.Frame(kDt);
    if (!shop->shown() || shop->holidayLeftDay != 0) {
        state.SkipWithError("the shop does not show its discount's last day");
        return nullptr;
    }
    return shop;
}

void BM_ShopFrame(benchmark::State& state) {
    auto& app = LoadTown();
    if (OpenShop(state, app)) Frames(state, app, state.range(0) != 0);
    Finish(app);
}
BENCHMARK(BM_ShopFrame)->Arg(0)->Arg(1)->ArgName("clockRuns")->Unit(benchmark::kMicrosecond);

void BM_GiftPanelFrame(benchmark::State& state) {
    auto& app = LoadTown();
    auto* shop = OpenShop(state, app);
    auto* gift = tavrin::GameGiftUI::Instance;
    if (shop && gift) {
        shop->ClickGiftButton(tavrin::GiftType_Mofashi);
        app.Frame(kDt);
        if (!gift->shown()) state.SkipWithError("the gift panel does not show");
        else Frames(state, app, state.range(0) != 0);
    } else if (shop) {
        state.SkipWithError("no gift panel in the town");
    }
    Finish(app);
}
BENCHMARK(BM_GiftPanelFrame)->Arg(0)->Arg(1)->ArgName("clockRuns")->Unit(benchmark::kMicrosecond);

// From the town's shop button to the end of the frame that shows the shop.
void BM_OpenShop(benchmark::State& state) {
    auto& app = LoadTown();
    auto* shop = tavrin::ShopController::Instance;
    auto* town = tavrin::SLGController::Instance;
    if (!shop || !town) {
        state.SkipWithError("no shop in the town");
        Finish(app);
        return;
    }
    for (auto _ : state) {
        town->Button_Shop();
        app.Frame(kDt);
        state.PauseTiming();
        shop->CloseShopWindow();
        for (int i = 0; i < 3; ++i) app.Frame(kDt);
        state.ResumeTiming();
    }
    Finish(app);
}
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMicrosecond);

// From a tap on a pack's picture in the shop to the end of the frame that shows its panel.
void BM_OpenGiftPanel(benchmark::State& state) {
    auto& app = LoadTown();
    auto* shop = OpenShop(state, app);
    auto* gift = tavrin::GameGiftUI::Instance;
    if (!shop || !gift) {
        if (shop) state.SkipWithError("no gift panel in the town");
        Finish(app);
        return;
    }
    int type = tavrin::GiftType_Coin;
    for (auto _ : state) {
        shop->ClickGiftButton(type);
        app.Frame(kDt);
        state.PauseTiming();
        gift->ClickCloseBtn();
        app.Frame(kDt);
        type = type % 5 + 1;  // every pack in turn
        state.ResumeTiming();
    }
    Finish(app);
}
BENCHMARK(BM_OpenGiftPanel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
