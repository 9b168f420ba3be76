// The wall time of whole grpdist processes on nine inputs, made at start:
// the four small ones of bench/grpdist-instructions (empty, a chain of 100
// groups, every 7th group full, every group full), the sample instance of
// solver/sample.txt, two of 100 groups as
// setters write them (a typical one of 23 KB, and a judge's largest, 590
// KB) and two large ones of one group (11.7 MB and 101 MB). Standard input
// is redirected from the file, and also fed through a pipe by cat. Each is
// measured against the floor process (reads the input in 128-byte reads,
// writes a line), a plain peer (the tests' reference solver, reading 64 KB
// blocks with fread) and cat in grpdist's place, which only copies its
// input to /dev/null. Each process is started directly, with no shell in between,
// 100 times on a small input and 30 on a large one, the runs of all
// programs interleaved at random. After Google Benchmark's own table it
// prints, for each input and way in, the medians and grpdist's time as a
// share of each other's.
// Usage: grpdist_wall_bench [benchmark flags] GRPDIST FLOOR PEER [NAME=COMMAND ...]
// Each NAME=COMMAND (a program and its arguments, split at spaces), say
// grpdist_plain, which never reads ahead, or an earlier grpdist, is timed
// and compared too. With --benchmark_filter, only the rows it names are
// timed and shown: the start-up rows of a statically linked grpdist
// against the floor linked so too, say.
#include "inputs.h"
#include "processes.h"
#include "reference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Program {
    std::string name;
    bench::Command words; // the program's path, then its arguments
};

struct Input {
    std::string name;
    std::filesystem::path file;
    bool large; // run fewer times
    std::string answer;
};

std::map<std::string, std::vector<double>> times;
int null_output = -1;

std::string key(const Input& input, bool piped, const Program& program) {
    return input.name + (piped ? " through a pipe" : " from a file") + "|" + program.name;
}

// Each program must answer each input as grpdist does, else its time
// means nothing.
void check_answers(const std::vector<Program>& programs, const std::vector<Input>& inputs,
                   const std::filesystem::path& work) {
    for (const auto& input : inputs) {
        for (const auto& program : programs) {
            const auto answer = work / "answer";
            const int out = open(answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            bench::run_once(program.words, input.file, false, out);
            close(out);
            std::ifstream text(answer, std::ios::binary);
            const std::string got((std::istreambuf_iterator<char>(text)), {});
            if (program.name != "floor" && program.name != "cat" && got != input.answer) {
                throw std::runtime_error(program.name + " answers " + input.name + " wrongly");
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The runs of all programs on an input are interleaved at random, so
    // that a drift in the machine's speed falls on each alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_display_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave.data(), aggregates.data()});
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (argc < 4) {
        (void)std::fputs("usage: grpdist_wall_bench [benchmark flags] GRPDIST FLOOR PEER "
                         "[NAME=PROGRAM ...]\n",
                         stderr);
        return 2;
    }
    std::vector<Program> programs = {
        {"grpdist", {argv[1]}}, {"floor", {argv[2]}}, {"peer", {argv[3]}}, {"cat", {"/bin/cat"}}};
    for (int i = 4; i < argc; ++i) {
        const std::string named = argv[i];
        const auto equals = named.find('=');
        if (equals == std::string::npos) {
            (void)std::fprintf(stderr, "grpdist_wall_bench: not NAME=COMMAND: %s\n", argv[i]);
            return 2;
        }
        programs.push_back({named.substr(0, equals), bench::split(named.substr(equals + 1))});
    }
    char pattern[] = "/tmp/grpdist-wall-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path work = pattern;
    std::vector<Input> inputs = {
        {"empty", work / "empty", false, ""},     {"sample", work / "sample", false, ""},
        {"chain", work / "chain", false, ""},     {"sevenths", work / "sevenths", false, ""},
        {"full", work / "full", false, ""},       {"typical", work / "typical", false, ""},
        {"largest", work / "largest", false, ""}, {"11.7 MB", work / "large", true, ""},
        {"101 MB", work / "huge", true, ""}};
    for (auto& input : inputs) {
        const std::string text = bench::input(input.file.filename().string());
        std::size_t at = 0;
        const auto answer = reference::answer(
            [&] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; });
        input.answer = std::to_string(answer.value()) + "\r\n";
        std::ofstream(input.file, std::ios::binary) << text;
    }
    null_output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    check_answers(programs, inputs, work);

    for (const auto& input : inputs) {
        for (bool piped : {false, true}) {
            for (const auto& program : programs) {
                const std::string name = key(input, piped, program);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [name, words = program.words, file = input.file,
                                              piped](benchmark::State& state) {
                                                 for (auto _ : state) {
                                                     const double took = bench::run_once(
                                                         words, file, piped, null_output);
                                                     state.SetIterationTime(took);
                                                     times[name].push_back(took);
                                                 }
                                             })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(input.large ? 30 : 100);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nmedians, and grpdist's time as a share of each other's\n");
    for (const auto& input : inputs) {
        for (bool piped : {false, true}) {
            // A row that --benchmark_filter left out has nothing to show.
            if (times[key(input, piped, programs[0])].empty()) {
                continue;
            }
            const double ours = bench::median(times[key(input, piped, programs[0])]);
            std::printf("%-24s grpdist %8.2f ms",
                        (input.name + (piped ? " through a pipe" : " from a file")).c_str(),
                        ours * 1000);
            for (std::size_t i = 1; i < programs.size(); ++i) {
                const double theirs = bench::median(times[key(input, piped, programs[i])]);
                std::printf("  %s %8.2f ms (%.2f)", programs[i].name.c_str(), theirs * 1000,
                            theirs > 0 ? ours / theirs : 0);
            }
            std::printf("\n");
        }
    }
    std::filesystem::remove_all(work);
    return 0;
}
