// A build without the problem setters' modes: the DOS program, which keeps
// to one data segment and a small program. The command line refuses each
// as an option that the build does not have.
#include "setter-modes.h"

namespace grpdist::setter_modes {

bool built() {
    return false;
}

const char* synopsis() {
    return "";
}

const char* options() {
    return "";
}

const char* accept(const char* list, unsigned& /*kinds*/) {
    return list;
}

const char* kind_name(int /*i*/) {
    return nullptr;
}

int feature_named(const char* /*name*/) {
    return -1;
}

const char* feature_name(int /*f*/) {
    return nullptr;
}

int clashing(std::uint32_t /*features*/, int (&/*clash*/)[3]) {
    return 0;
}

int run(const Command& /*command*/, int /*count*/, const char* const* /*words*/) {
    return 2;
}

} // namespace grpdist::setter_modes
