#include "program.h"

#include "child.h"
#include "pipes.h"
#include "telling.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves its declaration to the program; some C libraries make one.
extern "C" char** environ; // NOLINT(readability-redundant-declaration)

namespace testing_support {

std::vector<std::string> launcher() {
    const char* chosen = std::getenv("TEST_LAUNCHER");
    if (chosen == nullptr) {
        return {};
    }
    std::vector<std::string> words;
    std::istringstream text(chosen);
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    return words;
}

std::filesystem::path fresh_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grpdist-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

pid_t start(const Child& child) {
    // Everything the child needs is made here: between fork and exec only
    // system calls are safe.
    std::vector<std::string> words = launcher();
    words.push_back(child.program);
    words.insert(words.end(), child.args.begin(), child.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> vars = environment(child.env, environ);
    std::vector<char*> envp;
    envp.reserve(vars.size() + 1);
    for (auto& v : vars) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int from[3] = {child.in, child.out, child.err};
        for (int fd = 0; fd < 3; ++fd) {
            if (from[fd] < 0) {
                close(fd);
            } else if (from[fd] != fd && dup2(from[fd], fd) < 0) {
                _exit(127);
            }
        }
        // What the test process ignores is not handed on: the program
        // starts as from a shell, unless the test asks otherwise.
        for (int sig : {SIGPIPE, SIGXFSZ, SIGINT}) {
            (void)signal(sig, SIG_DFL);
        }
        if (child.ignored != 0) {
            (void)signal(child.ignored, SIG_IGN);
        }
        // No core files from the signals that tests send.
        for (const auto& [resource, value] :
             {std::pair{RLIMIT_FSIZE, child.file_size_limit},
              std::pair{RLIMIT_DATA, child.data_limit}, std::pair{RLIMIT_CORE, 0L}}) {
            const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
            if (value >= 0 && setrlimit(resource, &limit) != 0) {
                _exit(127);
            }
        }
        if (!child.dir.empty() && chdir(child.dir.c_str()) != 0) {
            _exit(127);
        }
        environ = envp.data();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        throw std::runtime_error("cannot start " + child.program);
    }
    return pid;
}

namespace {

// Marks both ends close-on-exec, for a system without the calls that make
// them so.
[[maybe_unused]] bool close_on_exec(const int (&ends)[2]) {
    return std::ranges::all_of(ends, [](int fd) { return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0; });
}

} // namespace

bool make_pipe(int (&ends)[2]) {
#if HAVE_PIPE2
    return pipe2(ends, O_CLOEXEC) == 0;
#else
    // No child can be forked between the two calls: the tests start
    // programs from one thread (see the failing-allocation test).
    return pipe(ends) == 0 && close_on_exec(ends);
#endif
}

Pipe::Pipe() {
    int ends[2] = {-1, -1};
    if (!make_pipe(ends)) {
        throw std::runtime_error("cannot make a pipe");
    }
    read = ends[0];
    write = ends[1];
}

bool make_socket_pair(int (&ends)[2]) {
#ifdef SOCK_CLOEXEC
    return socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
#else
    // As for make_pipe.
    return socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0 && close_on_exec(ends);
#endif
}

std::string fill(int fd) {
    // In pages and then in bytes, so that not a byte of room is left.
    std::string filler;
    for (const std::size_t piece : {std::size_t{4096}, std::size_t{1}}) {
        const std::string bytes(piece, 'x');
        while (write(fd, bytes.data(), piece) == static_cast<ssize_t>(piece)) {
            filler += bytes;
        }
        if (errno != EAGAIN) {
            throw std::runtime_error("cannot fill a pipe");
        }
    }
    return filler;
}

bool write_all(int fd, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
        if (wrote <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string drain(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

Telling start_telling(Child child, const std::string& told) {
    int ends[2];
    if (!make_pipe(ends)) {
        throw std::runtime_error("cannot make a pipe for " + child.program);
    }
    // The write end is handed on as it is, under its own number.
    (void)fcntl(ends[1], F_SETFD, 0);
    child.env.push_back(told + "=" + std::to_string(ends[1]));
    const pid_t pid = start(child);
    close(ends[1]);
    return {pid, ends[0]};
}

bool moment_came(const Telling& telling) {
    char byte = 0;
    const bool came = read(telling.moment, &byte, 1) == 1;
    close(telling.moment);
    return came;
}

int status_of(Process process) {
    int status = 0;
    if (waitpid(process, &status, 0) != process) {
        throw std::runtime_error("cannot wait for a child");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Stream open_stream(const std::filesystem::path& path, bool writing) {
    const int fd = writing ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                           : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return fd;
}

void close_stream(Stream stream) {
    close(stream);
}

long long offset_of(Stream stream) {
    return lseek(stream, 0, SEEK_CUR);
}

void seek_to(Stream stream, long long offset) {
    if (lseek(stream, static_cast<off_t>(offset), SEEK_SET) != offset) {
        throw std::runtime_error("cannot seek");
    }
}

} // namespace testing_support
