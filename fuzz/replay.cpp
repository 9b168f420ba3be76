// Runs the fuzz target over a corpus where libFuzzer is not at hand: each
// argument is a file, or a folder whose files are all run, or --cases and a
// case table, whose inputs are all run.
#include "cases.h"
#include "program.h"

#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

void replay(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--cases" && i + 1 < argc) {
            for (const auto& c : cases::load(argv[++i])) {
                replay(c.input);
                ++count;
            }
        } else if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i])) {
                replay(testing_support::read_file(entry.path()));
                ++count;
            }
        } else {
            replay(testing_support::read_file(argv[i]));
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
