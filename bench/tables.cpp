// Table costs: loading every table of the catalogue, and one lookup.
//   build/bench_tables [--benchmark_filter=...]
// Uses the game's content folder (TAVRIN_CONTENT or the source tree).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "foundation/building_data.h"
#include "foundation/cat_story.h"
#include "foundation/character_data.h"
#include "foundation/character_material_data.h"
#include "foundation/daily_mission_data.h"
#include "foundation/holiday_data.h"
#include "foundation/language_data.h"
#include "foundation/material_data.h"
#include "foundation/pay_data.h"
#include "foundation/power_upgrade_data.h"
#include "foundation/reward_data.h"
#include "foundation/task_data.h"
#include "foundation/treasure_box_data.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;

namespace {
using namespace tavrin;

// Times the game's data tables: reloading them, together or one type at a time, and looking up
// single values by number, text id or record. The tables are singletons, so every benchmark works
// on the same instances and a reload refreshes them in place. LoadOne fits any type with Instance,
// dataTable, RefreshData and GetDataRow, and reports the table's size next to its time.
template <class T> void LoadOne(benchmark::State& state) {
    // Whatever the first Instance() call has to set up happens here, outside the timed loop.
    T::Instance();
    size_t cells = T::Instance().dataTable().size();
    for (auto _ : state) T::Instance().RefreshData();
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["rows"] = T::Instance().GetDataRow();
}

// One iteration reloads all the tables listed, so the time is for the whole set. The list is kept
// by hand: a new table counts only once it is added here.
void BM_LoadEveryTable(benchmark::State& state) {
    for (auto _ : state) {
        LanguageData::Instance().RefreshData();
        TaskData::Instance().RefreshData();
        BuildingData::Instance().RefreshData();
        CharacterData::Instance().RefreshData();
        CharacterMaterialData::Instance().RefreshData();
        PowerUpgradeData::Instance().RefreshData();
        TreasureBoxData::Instance().RefreshData();
        RewardData::Instance().RefreshData();
        DailyMissionData::Instance().RefreshData();
        HolidayData::Instance().RefreshData();
        PayData::Instance().RefreshData();
        CatStory::Instance().RefreshData();
        MaterialData::Instance().RefreshData();
    }
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadOne<LanguageData>)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadOne<TaskData>)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadOne<CharacterData>)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadOne<RewardData>)->Unit(benchmark::kMicrosecond);

void BM_GetPropertyIntId(benchmark::State& state) {
    auto& t = LanguageData::Instance();
    // An empty table counts as one row, since a remainder by zero is undefined; the loop then
    // keeps asking for id 1.
    const int rows = t.GetDataRow() > 0 ? t.GetDataRow() : 1;
    int id = 0;
    // The counter is shared and is not reset in this file, so only the difference across the loop
    // is meaningful.
    long before = g_allocs.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.GetProperty("L1", 1 + id));
        // Steps of 7 avoid asking for the same or the next row each time. With 10 rows the ids run
        // 1, 8, 5, 2, 9 and so on through all ten; if the row count is a multiple of 7, only every
        // seventh row is visited.
        id = (id + 7) % rows;
    }
    state.counters["allocs/lookup"] =
        benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GetPropertyIntId);

void BM_GetPropertyTextId(benchmark::State& state) {
    auto& t = CharacterData::Instance();
    long before = g_allocs.load();
    // The column name is a run-time key, so its spelling matters: changing it here asks for
    // another column.
    for (auto _ : state) benchmark::DoNotOptimize(t.GetProperty("MagnetOrigianl", "7"));
    state.counters["allocs/lookup"] =
        benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GetPropertyTextId);

void BM_GetLanguageById(benchmark::State& state) {
    auto& t = LanguageData::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(t.GetLanguageById(1));
}
BENCHMARK(BM_GetLanguageById);

void BM_GetCharacterRecord(benchmark::State& state) {
    auto& t = CharacterData::Instance();
    // The id is fixed, so this is the cost of repeating one lookup, not of moving through the
    // table.
    for (auto _ : state) benchmark::DoNotOptimize(t.GetCharacter(1004));
}
BENCHMARK(BM_GetCharacterRecord);

} // namespace

BENCHMARK_MAIN();
