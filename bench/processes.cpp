/*
 * Starts child processes with posix_spawn, waits for them and times the whole. run_once() opens
 * the input, has spawn() place descriptors on the child's standard input and output, and passes
 * each pid to ended_well(), which reaps it. The clock covers the opening, the starts and the
 * waits.
 */
#include "processes.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

namespace bench {

namespace {

// `words` is a copy, so argv can point into its strings until posix_spawn returns. The path is
// used as given, with no search of PATH.
pid_t spawn(Command words, int in, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + words[0]);
    }
    return pid;
}

bool ended_well(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

Command split(const std::string& text) {
    Command words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::size_t stop = space == std::string::npos ? text.size() : space;
        if (stop > at) {
            words.push_back(text.substr(at, stop - at));
        }
        at = stop + 1;
    }
    return words;
}

double run_once(const Command& command, const std::filesystem::path& input, bool piped, int out) {
    const auto began = std::chrono::steady_clock::now();
    const int file = open(input.c_str(), O_RDONLY | O_CLOEXEC);
    bool good = file >= 0;
    if (piped) {
        int ends[2] = {-1, -1};
        // Without close-on-exec the reader would inherit the pipe's write end and never see the
        // end of its input.
        good = good && pipe(ends) == 0 && fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 &&
               fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
        if (good) {
            const pid_t feeder = spawn({"/bin/cat"}, file, ends[1]);
            close(ends[1]);
            const pid_t reader = spawn(command, ends[0], out);
            // With this copy gone, a reader that quits early leaves cat with a broken pipe instead
            // of blocked on a full one.
            close(ends[0]);
            good = ended_well(reader);
            // The wait stands before `&& good` so that cat is reaped even where the reader failed.
            good = ended_well(feeder) && good;
        } else {
            for (const int end : ends) {
                if (end >= 0) {
                    close(end);
                }
            }
        }
    } else {
        // Nothing is started where the input could not be opened.
        good = good && ended_well(spawn(command, file, out));
    }
    close(file);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    if (!good) {
        throw std::runtime_error(command[0] + " failed on " + input.string());
    }
    return took.count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // An even count takes the upper of the middle two: 1, 2, 3, 4 gives 3.
    return times.empty() ? 0 : times[times.size() / 2];
}

} // namespace bench
