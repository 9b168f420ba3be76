// Running a built program the way a user does, for the end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Whether the programs under test are Windows programs, which end lines of
// text with CR LF.
#ifdef _WIN32
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif
constexpr const char* line_end = windows ? "\r\n" : "\n";

struct Outcome {
    int status = -1;           // the exit status
    std::string out;           // what reached standard output
    std::string err;           // what reached standard error
    long long input_read = -1; // how far standard input was read
};

// Runs `program` with `args` in `dir`, with `input` as its standard input,
// a file that stands at `from` when the program starts, and the
// environment changed by `env`: a NAME=value entry sets NAME, a bare NAME
// removes it.
Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, const std::filesystem::path& dir,
            const std::vector<std::string>& env = {}, long long from = 0);

// The words that start a program of this build before its path: those in
// TEST_LAUNCHER, split at spaces (the emulator of a cross build, which CTest
// sets, or an emulated CPU), or none.
std::vector<std::string> launcher();

// A new, empty folder of its own under the system's temporary folder.
std::filesystem::path fresh_folder();

// A fresh folder that is removed, with all that it holds, when the
// scratch goes.
class Scratch {
  public:
    Scratch() : path_(fresh_folder()) {}
    Scratch(const Scratch&) = delete;
    Scratch(Scratch&&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Scratch& operator=(Scratch&&) = delete;
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // NOLINTNEXTLINE(google-explicit-constructor): a scratch is used as its folder
    operator const std::filesystem::path&() const { return path_; }
    template <typename Name> std::filesystem::path operator/(const Name& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);

// The entries of `inherited` (ended by a null pointer) changed by `changes`
// as run() describes.
std::vector<std::string> environment(const std::vector<std::string>& changes,
                                     const char* const* inherited);

} // namespace testing_support
