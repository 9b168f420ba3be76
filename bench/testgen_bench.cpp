// What a testgen run costs besides its pauses, and how close the pauses come
// to 10 ms: the pool with the real pause, set against the pauses alone; the
// whole run against its attempts times 10 ms; the writing of the files.
#include "generator_varniv.h"
#include "platform.h"
#include "random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void no_pause() {}

// The pauses of the current pool, timed one by one.
double paused = 0;
void timed_pause() {
    auto start = Clock::now();
    testgen::platform::pause();
    paused += std::chrono::duration<double>(Clock::now() - start).count();
}

// A whole run's budget is what its pauses allow: 1 % over attempts times
// 10 ms, plus 10 ms for everything else. That is the goal, and each run is
// reported against it; a machine busy with other work can slow any one
// run, so the program fails only when even the best run is more than 10 %
// over it.
constexpr double margin = 1.10;
bool over_budget = false;

void PoolWithPauses(benchmark::State& state) {
    std::uint32_t second = 1766304000;
    double attempts = 0;
    double seconds = 0;
    paused = 0;
    for (auto _ : state) {
        testgen::seed(second++);
        testgen::platform::Pacing pacing;
        auto start = Clock::now();
        attempts += static_cast<double>(testgen::build_pool(timed_pause));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
    state.counters["mean_pause_ms"] = paused / attempts * 1000;
    // Wall time over 10 ms per attempt: 1.00 would be the pauses and nothing else.
    state.counters["vs_pauses"] = seconds / (attempts * 0.010);
}
BENCHMARK(PoolWithPauses)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Runs as a user does, each in an empty folder. (Rewriting the files of an
// earlier suite costs more on some file systems, which make sure that a
// truncated file's new data reaches the disk; WriteSuite shows that.)
void WholeRun(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "testgen-bench-run";
    std::filesystem::create_directories(dir);
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::uint32_t second = 1766304000;
    double worst = 0;
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::filesystem::remove(entry.path());
        }
        state.ResumeTiming();
        testgen::seed(second);
        double attempts = static_cast<double>(testgen::build_pool(no_pause));
        setenv("SOURCE_DATE_EPOCH", std::to_string(second++).c_str(), 1);
        auto start = Clock::now();
        benchmark::DoNotOptimize(testgen::run());
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double budget = attempts * 0.010 * 1.01 + 0.010;
        worst = std::max(worst, seconds / budget);
        best = std::min(best, seconds / budget);
        if (seconds > budget) {
            (void)std::fprintf(stderr, "second %u: %.1f ms for %.0f attempts, over %.1f ms\n",
                               second - 1, seconds * 1000, attempts, budget * 1000);
        }
    }
    over_budget = best > margin;
    unsetenv("SOURCE_DATE_EPOCH");
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    // The runs against their budget: at most 1.00 meets the goal.
    state.counters["vs_budget_best"] = best;
    state.counters["vs_budget_worst"] = worst;
}
BENCHMARK(WholeRun)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (over_budget) {
        (void)std::fprintf(stderr, "even the best whole run is over %.0f %% of its budget\n",
                           margin * 100);
    }
    return over_budget ? 1 : 0;
}
