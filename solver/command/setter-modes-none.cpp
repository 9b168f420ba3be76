// A build without the problem setters' modes: the DOS program, which keeps
// to one data segment and a small program. The command line refuses each
// of their options by name, as one that the build does not have.
#include "setter-modes.h"

namespace grpdist::setter_modes {

const Mode* mode_named(const char* /*word*/) {
    return nullptr;
}

bool take_option(Command& /*c*/, Words& /*words*/, const char* /*word*/) {
    return false;
}

void check_options(Command& /*c*/) {}

std::span<const Refusal> refusals() {
    return {};
}

void write_forms(Text& /*out*/) {}

void write_help(Text& /*out*/) {}

bool absent(const char* word) {
    // The setters' options, one string, to keep the program small.
    const char* option =
        "--check --overview --explain --make --make-suite --accept --seed --strict "
        "--groups --group-size --answer --without --fails --readings --draw ";
    while (*option != '\0') {
        const char* w = word;
        while (*w == *option && *w != '\0') {
            ++w;
            ++option;
        }
        if (*option == ' ' && (*w == '\0' || *w == '=')) {
            return true;
        }
        while (*option++ != ' ') {
        }
    }
    return false;
}

} // namespace grpdist::setter_modes
