// Feeds grpdist any input, whole and one byte per read with the plain
// program, and whole with every kernel table that this CPU can run: all must
// agree, and the outcome must be an answer or one of the input's run-time
// errors. grpdist --check must read it as the run does: where it is silent,
// the run answers as the reference solver does; where it finds a malformed
// number or too many groups, the run ends with that error; and where it is
// silent once every kind of slip is accepted, the run answers the instance
// that the check read. grpdist --explain writes what the run writes, and
// ends as it does.
#include "memory_console.h"
#include "reference.h"
#include "setters.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// -1, or 0 to 99, in plain decimal and CR LF.
bool is_answer(const std::string& line) {
    long value = std::strtol(line.c_str(), nullptr, 10);
    return (value == -1 || (value >= 0 && value <= 99)) && line == std::to_string(value) + "\r\n";
}

// "Runtime error NNN at XXXX:XXXX." and CR LF, for an error of the input.
bool is_error(int status, const std::string& line) {
    if (status != 106 && status != 201) {
        return false;
    }
    const std::string form = "Runtime error " + std::to_string(status) + " at hhhh:hhhh.\r\n";
    if (line.size() != form.size()) {
        return false;
    }
    for (std::size_t i = 0; i < form.size(); ++i) {
        bool hex = (line[i] >= '0' && line[i] <= '9') || (line[i] >= 'A' && line[i] <= 'F');
        if (form[i] == 'h' ? !hex : line[i] != form[i]) {
            return false;
        }
    }
    return true;
}

bool says(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// --check of `input` against the run that gave `ran`.
void check_against_the_run(testing_support::MemoryConsole& input,
                           const testing_support::Solved& ran) {
    const auto checked =
        input.play([](const grpdist::Console& c) { return grpdist::check(c, "input", {}); });
    const std::string& said = checked.errors;
    if (!checked.output.empty() || (checked.status == 0) != said.empty()) {
        (void)std::fprintf(stderr, "--check ended %d and said: %s\n", checked.status, said.c_str());
        std::abort();
    }
    // The reference reads plain decimal numbers alone.
    const std::string& text = input.input;
    if (said.empty() && text.find_first_of("$+") == std::string::npos) {
        std::size_t at = 0;
        const auto answer = reference::answer(
            [&] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; });
        if (!answer || ran.output != std::to_string(*answer) + "\r\n") {
            (void)std::fprintf(stderr, "--check is silent, but the run answers %s\n",
                               ran.output.c_str());
            std::abort();
        }
    }
    if (!says(said, "the check stops here")) {
        for (const int error : {106, 201}) {
            const bool reported =
                says(said, ("refused with error " + std::to_string(error)).c_str());
            if (reported != (ran.status == error)) {
                (void)std::fprintf(stderr, "the run ends %d, and --check says: %s\n", ran.status,
                                   said.c_str());
                std::abort();
            }
        }
    }
}

// --check --accept all and --explain of `input` against the run that gave
// `ran`.
void accepting_and_explaining(testing_support::MemoryConsole& input,
                              const testing_support::Solved& ran) {
    const auto accepting = input.play(
        [](const grpdist::Console& c) { return grpdist::check(c, "input", {grpdist::slip::all}); });
    if (accepting.status == 0) {
        static grpdist::Findings found;
        (void)input.play([](const grpdist::Console& c) {
            grpdist::inspect(c, found, grpdist::Reach::on, {grpdist::slip::all});
            return 0;
        });
        const std::string answered = std::to_string(grpdist::answer(found.instance).moves) + "\r\n";
        if (ran.status != 0 || ran.output != answered) {
            (void)std::fprintf(stderr, "--check --accept all is silent, but the run gives %s\n",
                               ran.output.c_str());
            std::abort();
        }
    }
    const auto explained =
        input.play([](const grpdist::Console& c) { return grpdist::explain(c, nullptr, 0); });
    if (explained.status != ran.status ||
        explained.output.compare(0, ran.output.size(), ran.output) != 0) {
        (void)std::fprintf(stderr, "--explain ends %d with %s, the run %d with %s\n",
                           explained.status, explained.output.c_str(), ran.status,
                           ran.output.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    testing_support::MemoryConsole whole;
    whole.input.assign(reinterpret_cast<const char*>(data), size);
    testing_support::MemoryConsole bytes = whole;
    bytes.chunk = 1;
    auto a = whole.solve(&grpdist::plain_kernels);
    auto b = bytes.solve(&grpdist::plain_kernels);
    if (a.status != b.status || a.output != b.output) {
        (void)std::fputs("whole and bytewise reads disagree\n", stderr);
        std::abort();
    }
    for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
        testing_support::MemoryConsole other = whole;
        auto c = other.solve(&kernels);
        if (a.status != c.status || a.output != c.output) {
            (void)std::fprintf(stderr, "the %s kernels and the plain program disagree\n",
                               kernels.name);
            std::abort();
        }
    }
    if (a.status == 0 ? !is_answer(a.output) : !is_error(a.status, a.output)) {
        (void)std::fprintf(stderr, "unexpected outcome %d: %s\n", a.status, a.output.c_str());
        std::abort();
    }
    check_against_the_run(whole, a);
    accepting_and_explaining(whole, a);
    return 0;
}
