// The intraday store: a stored day of 3,000 shares loaded with every summary, 20,000 ticks expanded,
// and the key search over 10,000 keys.
#include "devtools/lib/IntradayDayGenerator.h"
#include "devtools/lib/RtStoreWriter.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTStoreFiles.h"
#include "realtime/store/RTTickCoding.h"
#include "realtime/store/RTTickExpansion.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Both the written day file and every load below use this one date.
constexpr qv::PackedDate kDay = qv::PackDate(7, 12, 2026);

// A program folder whose one stored day holds 3,000 shares.
const std::filesystem::path& ThreeThousandShareDay()
{
    static const qv::dev::TempFolder folder("qvbench");
    // The day file is written once, on the first call; later calls return the same folder.
    static const std::filesystem::path path = [] {
        const std::filesystem::path& f = folder.path();
        qv::RTShareTable table = qv::DefaultRTShareTable();
        std::vector<qv::dev::IntradayShareSpec> specs;
        for (uint16_t i = 0; i < 3000; ++i) {
            // Closes cycle through 50 to 449 as the share number rises, so share 450 again closes
            // at 100; keys run from 0x4000 upward, all in market 0.
            float close = 50.0f + float(i % 400);
            specs.push_back({qv::MakeRTKey(0, uint16_t(0x4000 + i)), {close, close, close * 1.02f, close * 0.98f, close}, {}, {}});
        }
        qv::RTDayRecord day = qv::dev::MakeIntradayDay(kDay, table, specs);
        std::filesystem::create_directories(f / "data" / "RT");
        // Any failed write aborts the program, so no benchmark times a missing day.
        if (!qv::WriteFileBytes(f / "data" / "RT" / qv::RTHistoryFileName(kDay), qv::dev::RtDayFileImage(day)))
            std::abort();
        return f;
    }();
    return path;
}

void BM_LoadDayWithEverySummary(benchmark::State& state)
{
    // Set on each run so that LoadRTDayFile finds the day under this folder's data/RT.
    qv::SetProgramFolder(ThreeThousandShareDay());
    for (auto _ : state) {
        auto day = qv::LoadRTDayFile(kDay);
        qv::LoadRTDaySummaries(*day);
        // One zeroed buffer serves every entry's summary within an iteration.
        std::array<uint32_t, qv::kRTSummaryWords> words{};
        for (qv::RTDayShareEntry& e : day->entries)
            benchmark::DoNotOptimize(qv::GetRTSummaryBlock(&e, words, *day));
    }
}
BENCHMARK(BM_LoadDayWithEverySummary)->Unit(benchmark::kMillisecond);

void BM_Expand20000Ticks(benchmark::State& state)
{
    // The store is reset and its work area marked ready by hand before the day and its one share
    // are created in it with the create flags set.
    qv::ResetRTStore();
    qv::TheRTStore().workAreaReady = true;
    qv::RTDayRecord* day = qv::GetRTDay(kDay, true);
    int32_t slot = -1;
    qv::RTDayShareEntry* e = qv::GetRTDayShare(qv::MakeRTKey(0, 0x4001), *day, slot, true);
    {
        // The writer lives in its own block, so it is gone before any expansion reads the share's
        // ticks.
        qv::RTTickWriter w(*e);
        // 20,000 records: a time, a quote (and its price pair) and a trade every 4 s.
        for (uint32_t i = 0; i < 5000; ++i) {
            // Times step 4 s from 28800, so the 5,000th time is 28800 + 4 × 4999 = 48796.
            w.Time(28800 + i * 4);
            // Mid prices climb 250, 250.25 and on to 259.75, then repeat every 40 records; the
            // quote pair sits 0.5 either side and trade sizes run 100 to 999.
            float mid = 250.0f + float(i % 40) * 0.25f;
            w.PriceItem(0, mid + 0.5f, 0, mid - 0.5f, qv::RTStoredTrade{mid, 100 + i % 900, 0});
        }
    }
    qv::RTActiveShare* a = qv::CreateRTActiveShare(qv::ShareRef{nullptr, 0, 0x4001});
    // Each iteration expands the same stored day into the same active share with every tick kept.
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::LoadRTActiveShareDay(day, a, qv::kRTExpandKeepAll));
    // The counter reads the count the last expansion left, then the store is reset so that later
    // benchmarks find it empty.
    state.counters["ticks"] = double(qv::FindRTShareDay(*a, kDay)->count);
    qv::ResetRTStore();
}
BENCHMARK(BM_Expand20000Ticks)->Unit(benchmark::kMillisecond);

void BM_FindKeySlot(benchmark::State& state)
{
    qv::RTShareTable table = qv::DefaultRTShareTable();
    for (uint32_t i = 0; i < 10000; ++i) {
        // Each code is added once, under market code % 3, at the slot a search for it returns.
        uint32_t key = qv::MakeRTKey(uint8_t(i % 3), uint16_t(0x4000 + i));
        qv::AddRTKey(table, key, qv::FindRTKeySlot(table, key).slot, qv::ShareRef{nullptr, 0, 1}, false);
    }
    uint32_t i = 0;
    for (auto _ : state) {
        // Since 7919 and 10000 share no factor, 10,000 lookups visit every code once. The market
        // is i % 3, so a lookup hits only when that matches code % 3: i = 0 finds code 0 in market
        // 0, while i = 1 asks for code 7919 in market 1 and misses, as it was added in market 2.
        uint32_t key = qv::MakeRTKey(uint8_t(i % 3), uint16_t(0x4000 + (i * 7919) % 10000));
        benchmark::DoNotOptimize(qv::FindRTKeySlot(table, key));
        ++i;
    }
}
BENCHMARK(BM_FindKeySlot);

} // namespace
