// The wall time of whole grpdist processes on two large inputs (11.7 MB
// and about 100 MB, made at start), with standard input redirected from the
// file and fed through a pipe by cat, against the floor process (reads the
// input in 128-byte reads, writes a line) and a plain peer (reads 64 KB
// blocks with fread, parses by hand, answers by breadth-first search). Each
// process is started directly, with no shell in between. After Google
// Benchmark's own table it prints, for each input and way in, the medians
// and grpdist's ratios to the others.
// Usage: grpdist_wall_bench [benchmark flags] GRPDIST FLOOR PEER [NAME=PROGRAM ...]
// Each NAME=PROGRAM, say an earlier grpdist, is timed and compared too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

namespace {

struct Program {
    std::string name;
    std::string path;
};

struct Input {
    std::string name;
    std::filesystem::path file;
};

// One group of `values` values from a fixed sequence, 0 to 999, 20 a line;
// the start and end values 1 and 2 both lie in it, so the answer is 0.
void make_input(const std::filesystem::path& file, long values) {
    std::string text = "5 1 " + std::to_string(values) + "\n";
    text.reserve(static_cast<std::size_t>(values) * 4 + 16);
    long x = 1;
    for (long i = 0; i < values; ++i) {
        x = (x * 75 + 74) % 65537;
        text += std::to_string(x % 1000);
        text += i % 20 == 19 ? '\n' : ' ';
    }
    text += "1 2\n";
    std::ofstream(file, std::ios::binary) << text;
}

pid_t spawn(const std::string& path, int in, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + path);
    }
    return pid;
}

bool ended_well(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `program` once on `input`, its output to `out`; returns the wall
// time in seconds, from the start of the first process to the end of the
// last.
double run_once(const std::string& program, const std::filesystem::path& input, bool piped,
                int out) {
    const auto began = std::chrono::steady_clock::now();
    const int file = open(input.c_str(), O_RDONLY | O_CLOEXEC);
    bool good = file >= 0;
    if (piped) {
        int ends[2];
        good = good && pipe(ends) == 0 && fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 &&
               fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
        const pid_t feeder = spawn("/bin/cat", file, ends[1]);
        close(ends[1]);
        const pid_t reader = spawn(program, ends[0], out);
        close(ends[0]);
        good = ended_well(reader) && good;
        good = ended_well(feeder) && good;
    } else {
        good = good && ended_well(spawn(program, file, out));
    }
    close(file);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    if (!good) {
        throw std::runtime_error(program + " failed on " + input.string());
    }
    return took.count();
}

std::map<std::string, std::vector<double>> times;
int null_output = -1;

std::string key(const Input& input, bool piped, const Program& program) {
    return input.name + (piped ? " through a pipe" : " from a file") + "|" + program.name;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each program must answer each input as grpdist does, else its time
// means nothing.
void check_answers(const std::vector<Program>& programs, const std::vector<Input>& inputs,
                   const std::filesystem::path& work) {
    for (const auto& input : inputs) {
        for (const auto& program : programs) {
            const auto answer = work / "answer";
            const int out = open(answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            run_once(program.path, input.file, false, out);
            close(out);
            std::ifstream text(answer, std::ios::binary);
            const std::string got((std::istreambuf_iterator<char>(text)), {});
            if (program.name != "floor" && got != "0\r\n") {
                throw std::runtime_error(program.name + " answers " + input.name + " wrongly");
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 4) {
        (void)std::fputs("usage: grpdist_wall_bench [benchmark flags] GRPDIST FLOOR PEER "
                         "[NAME=PROGRAM ...]\n",
                         stderr);
        return 2;
    }
    std::vector<Program> programs = {{"grpdist", argv[1]}, {"floor", argv[2]}, {"peer", argv[3]}};
    for (int i = 4; i < argc; ++i) {
        const std::string named = argv[i];
        const auto equals = named.find('=');
        if (equals == std::string::npos) {
            (void)std::fprintf(stderr, "grpdist_wall_bench: not NAME=PROGRAM: %s\n", argv[i]);
            return 2;
        }
        programs.push_back({named.substr(0, equals), named.substr(equals + 1)});
    }
    char pattern[] = "/tmp/grpdist-wall-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path work = pattern;
    const std::vector<Input> inputs = {{"11.7 MB", work / "large"}, {"101 MB", work / "huge"}};
    make_input(inputs[0].file, 3000000);
    make_input(inputs[1].file, 26000000);
    null_output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    check_answers(programs, inputs, work);

    for (const auto& input : inputs) {
        for (bool piped : {false, true}) {
            for (const auto& program : programs) {
                const std::string name = key(input, piped, program);
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [name, path = program.path, file = input.file, piped](benchmark::State& state) {
                        for (auto _ : state) {
                            const double took = run_once(path, file, piped, null_output);
                            state.SetIterationTime(took);
                            times[name].push_back(took);
                        }
                    })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(15);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nmedians of 15 runs, and grpdist's time as a share of each other's\n");
    for (const auto& input : inputs) {
        for (bool piped : {false, true}) {
            const double ours = median(times[key(input, piped, programs[0])]);
            std::printf("%-24s grpdist %8.1f ms",
                        (input.name + (piped ? " through a pipe" : " from a file")).c_str(),
                        ours * 1000);
            for (std::size_t i = 1; i < programs.size(); ++i) {
                const double theirs = median(times[key(input, piped, programs[i])]);
                std::printf("  %s %8.1f ms (%.2f)", programs[i].name.c_str(), theirs * 1000,
                            theirs > 0 ? ours / theirs : 0);
            }
            std::printf("\n");
        }
    }
    std::filesystem::remove_all(work);
    return 0;
}
