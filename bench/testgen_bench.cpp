// What a testgen run costs besides its pauses: the pool with the real
// 10 ms pause, set against the pauses alone, and the writing of the files.
#include "generator_varniv.h"
#include "platform.h"
#include "random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

void no_pause() {}

void PoolWithPauses(benchmark::State& state) {
    std::uint32_t second = 1766304000;
    double attempts = 0;
    double seconds = 0;
    for (auto _ : state) {
        testgen::seed(second++);
        auto start = std::chrono::steady_clock::now();
        attempts += static_cast<double>(testgen::build_pool(testgen::platform::pause));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
    // Wall time over 10 ms per attempt: 1.00 would be the pauses and nothing else.
    state.counters["vs_pauses"] = seconds / (attempts * 0.010);
}
BENCHMARK(PoolWithPauses)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void PoolWithoutPauses(benchmark::State& state) {
    std::uint32_t second = 1766304000;
    for (auto _ : state) {
        testgen::seed(second++);
        benchmark::DoNotOptimize(testgen::build_pool(no_pause));
    }
}
BENCHMARK(PoolWithoutPauses)->Unit(benchmark::kMicrosecond);

void WriteSuite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "testgen-bench";
    std::filesystem::create_directories(dir);
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    testgen::seed(1766304000);
    testgen::build_pool(no_pause);
    for (auto _ : state) {
        benchmark::DoNotOptimize(testgen::write_suite());
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(WriteSuite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
