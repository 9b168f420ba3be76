/*
 * Runs one program with its standard streams redirected to files in a fresh folder, then gathers
 * its status, input offset and both outputs into an Outcome. With files instead of pipes, a
 * program that writes a lot does not block waiting for this process to read.
 */
#include "child.h"
#include "program.h"

#include <fstream>
#include <tuple>

namespace testing_support {

Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, const std::filesystem::path& dir,
            const std::vector<std::string>& env, long long from) {
    // Standard input and output go through files outside `dir`, so that the
    // program sees nothing in its folder that it did not make.
    auto io = fresh_folder();
    // The temporary stream is closed at the end of this statement, so the whole input is on disk
    // before the file is reopened for the child.
    std::ofstream(io / "in", std::ios::binary) << input;
    std::vector<Stream> opened;
    Child child{.program = program, .args = args, .dir = dir, .env = env};
    Process process{};
    try {
        for (auto [stream, name, writing] :
             {std::tuple{&child.in, "in", false}, std::tuple{&child.out, "out", true},
              std::tuple{&child.err, "err", true}}) {
            *stream = open_stream(io / name, writing);
            opened.push_back(*stream);
        }
        seek_to(child.in, from);
        process = start(child);
    } catch (...) {
        for (Stream s : opened) {
            close_stream(s);
        }
        throw;
    }
    Outcome outcome;
    outcome.status = status_of(process);
    // This needs child.in still open, so it has to come before the closing loop.
    outcome.input_read = offset_of(child.in);
    for (Stream s : opened) {
        close_stream(s);
    }
    outcome.out = read_file(io / "out");
    outcome.err = read_file(io / "err");
    std::filesystem::remove_all(io);
    return outcome;
}

} // namespace testing_support
