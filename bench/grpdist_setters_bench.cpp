// The wall time of the setters' modes as whole processes, each paired with
// what it is held against in one run: --overview of 1,000 typical files
// against 1,000 plain runs on them, --make-suite of a whole suite, and
// --check of a judge's largest instance (590 KB, its values past 255
// accepted) against a plain run on it. The
// rounds are run in a fresh random order each time, so that a drift in the
// machine's speed falls on every row alike. With BEFORE, an earlier
// grpdist is timed beside this one, row by row.
// Usage: grpdist_setters_bench GRPDIST [BEFORE]
// It ends with status 1 where grpdist misses a goal by its margin:
// --overview above 0.3x the plain runs, or --make-suite above 40 ms (twice
// its goal of 20 ms, as a busy machine may slow one process but not a
// ratio).
#include "inputs.h"
#include "processes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int files = 1000;
constexpr int rounds = 15;

struct Row {
    std::string name;
    std::function<double(const std::string& grpdist)> time;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        (void)std::fputs("usage: grpdist_setters_bench GRPDIST [BEFORE]\n", stderr);
        return 2;
    }
    std::vector<std::string> programs = {argv[1]};
    if (argc == 3) {
        programs.emplace_back(argv[2]);
    }
    char pattern[] = "/tmp/grpdist-setters-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path work = pattern;
    const std::filesystem::path empty = "/dev/null";
    const int null_output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<std::string> inputs;
    const std::string typical = bench::input("typical");
    for (int i = 1; i <= files; ++i) {
        inputs.push_back((work / ("t" + std::to_string(i) + ".in")).string());
        std::ofstream(inputs.back(), std::ios::binary) << typical;
    }
    const std::filesystem::path largest = work / "clean.in";
    std::ofstream(largest, std::ios::binary) << bench::input("clean");

    const std::vector<Row> rows = {
        {"--overview of 1000 files",
         [&](const std::string& grpdist) {
             bench::Command command = {grpdist, "--overview"};
             command.insert(command.end(), inputs.begin(), inputs.end());
             return bench::run_once(command, empty, false, null_output);
         }},
        {"1000 plain runs",
         [&](const std::string& grpdist) {
             double took = 0;
             for (const std::string& input : inputs) {
                 took += bench::run_once({grpdist}, input, false, null_output);
             }
             return took;
         }},
        {"--make-suite",
         [&](const std::string& grpdist) {
             return bench::run_once({grpdist, "--make-suite", (work / "suite").string()}, empty,
                                    false, null_output);
         }},
        {"--check of 590 KB",
         [&](const std::string& grpdist) {
             return bench::run_once({grpdist, "--check"}, largest, false, null_output);
         }},
        {"a run on 590 KB",
         [&](const std::string& grpdist) {
             return bench::run_once({grpdist}, largest, false, null_output);
         }},
    };

    // Every row of every program once a round, in an order of its own.
    std::map<std::pair<std::size_t, std::size_t>, std::vector<double>> times;
    std::vector<std::pair<std::size_t, std::size_t>> order;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            order.emplace_back(r, p);
        }
    }
    std::mt19937 shuffle(20270103);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const auto& [r, p] : order) {
            times[{r, p}].push_back(rows[r].time(programs[p]));
        }
    }
    std::filesystem::remove_all(work);

    const auto ms = [&](std::size_t r, std::size_t p) {
        return bench::median(times[{r, p}]) * 1000;
    };
    std::printf("medians of %d rounds%s\n", rounds,
                programs.size() > 1 ? ", and this grpdist's time as a share of the one before"
                                    : "");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::printf("%-26s %10.2f ms", rows[r].name.c_str(), ms(r, 0));
        if (programs.size() > 1) {
            std::printf("  before %10.2f ms (%.3f)", ms(r, 1), ms(r, 0) / ms(r, 1));
        }
        std::printf("\n");
    }
    bool missed = false;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const double overview = ms(0, p) / ms(1, p);
        const double check = ms(3, p) / ms(4, p);
        std::printf("%s: --overview %.3fx the plain runs (goal below 0.3), --check %.2fx a run, "
                    "--make-suite %.2f ms (goal 20)\n",
                    p == 0 ? "grpdist" : "before", overview, check, ms(2, p));
        if (p == 0) {
            missed = overview >= 0.3 || ms(2, p) > 40;
        }
    }
    return missed ? 1 : 0;
}
