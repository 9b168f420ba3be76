/*
 * Runs a program in a child process and returns its exit status with all that it wrote. Files
 * stand in for pipes, so neither side can block on the other, however much is written.
 */
#include "program.h"

#include "launcher.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::vector<std::string> launcher() {
    const char* chosen = std::getenv("TEST_LAUNCHER");
    // Unset takes the built-in launcher; set but empty gives no words, so the program is run
    // directly.
    if (chosen == nullptr) {
        return built_launcher();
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
    // Replaces the X's in place, so `pattern` holds the folder's real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, const std::filesystem::path& dir,
            const std::vector<std::string>& env) {
    // Standard input and output go through files outside `dir`, so that the
    // program sees nothing in its folder that it did not make.
    auto io = fresh_folder();
    // The unnamed stream closes at the end of the statement, so the input is on disk before the
    // fork.
    std::ofstream(io / "in", std::ios::binary) << input;

    std::vector<std::string> words = launcher();
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // The pointers lead into `words`, which must not change from here on.
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> vars = environment(env, environ);
    std::vector<char*> envp;
    envp.reserve(vars.size() + 1);
    for (auto& v : vars) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int in = open((io / "in").c_str(), O_RDONLY);
        int out = open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(dir.c_str()) != 0) {
            // `_exit` skips the exit handlers and stream buffers copied from the parent; the
            // caller sees a failed setup as status 127.
            _exit(127);
        }
        // Returns only on failure. A relative path is resolved in `dir`, since chdir came first.
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        throw std::runtime_error("cannot run " + program);
    }
    // A child ended by SIGTERM, 15, gives 143.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = read_file(io / "out");
    outcome.err = read_file(io / "err");
    std::filesystem::remove_all(io);
    return outcome;
}

} // namespace testing_support
