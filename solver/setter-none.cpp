// A build without the problem setters' options: the DOS program, which
// keeps to one data segment and a small program. Each is refused as an
// option that the build does not have.
#include "command.h"

namespace grpdist {

const char* setter_synopsis() {
    return "";
}

const char* setter_options() {
    return "";
}

int looks(const Command& c, int /*count*/, const char* const* /*words*/) {
    const char* option = c.kind == Command::Kind::check      ? "--check"
                         : c.kind == Command::Kind::overview ? "--overview"
                                                             : "--explain";
    complain(option, "not in this build of grpdist");
    return 2;
}

} // namespace grpdist
