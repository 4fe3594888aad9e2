// Load and save of a large progress record: 60 maps of 40 levels, 30 farmers (targets: each
// under 1 ms), and of ten times that record (load target: at least 500 MB/s, under 1.5 ms).

#include <cstdlib>
#include <span>

#include <fmt/format.h>

#include <benchmark/benchmark.h>

#include "state/canonical_reader.h"
#include "state/save_file.h"

namespace {

PlayerData LargeRecord(int scale = 1) {
    PlayerData data;
    data.playerCash = 123456.75f;
    data.currentPlayerLevel = 1;
    data.playerName = "Zo\xC3\xAB \xC3\x9Cnal";
    data.farmers.emplace();
    for (int i = 0; i < 30 * scale; ++i) {
        data.farmers->push_back(PlayerFarmer{.id = i,
                                             .unlockPrice = i * 1000,
                                             .isLocked = i > 3,
                                             .farmerName = fmt::format("Farmer number {}", i)});
    }
    data.maps.emplace();
    for (int m = 0; m < 60 * scale; ++m) {
        Map map{.id = m,
                .isLocked = m > 0,
                .mapName = fmt::format("Region {}", m),
                .unlockPrice = m * 5000,
                .levelCompleted = m % 40,
                .mapDescription = fmt::format("Fields and orchards of region {}", m),
                .routes = std::vector<Level>{}};
        for (int l = 0; l < 40; ++l) {
            map.routes->push_back(
                Level{.id = l, .isLocked = l > m % 40, .reward = 500 + 100 * l, .isPlayed = false});
        }
        data.maps->push_back(std::move(map));
    }
    return data;
}

void BM_SaveLargeRecord(benchmark::State& state) {
    const PlayerData data = LargeRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> file = save::SerializePlayerData(data);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveLargeRecord)->Unit(benchmark::kMicrosecond);

// Reads a record of state.range(0) times the large one's maps with `read`, again and again.
void LoadLargeRecordWith(benchmark::State& state,
                         save::PlayerDataReadResult (*read)(std::span<const std::uint8_t>)) {
    const std::vector<std::uint8_t> file =
        save::SerializePlayerData(LargeRecord(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        save::PlayerDataReadResult result = read(file);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.playerData->maps->data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_LoadLargeRecord(benchmark::State& state) {
    LoadLargeRecordWith(state, save::ReadPlayerData);
}
BENCHMARK(BM_LoadLargeRecord)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The general reader alone, as a file laid out by another writer takes it.
void BM_LoadLargeRecordAnyLayout(benchmark::State& state) {
    LoadLargeRecordWith(state, save::ReadPlayerDataAnyLayout);
}
BENCHMARK(BM_LoadLargeRecordAnyLayout)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
