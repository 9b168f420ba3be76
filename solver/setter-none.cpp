// A build without --check and --explain: the DOS program, which keeps to
// one data segment and a small program. Both are refused as options that
// the build does not know.
#include "command.h"
#include "console.h"
#include "setter.h"

namespace grpdist {

namespace {

int refuse(const char* option) {
    const char* pieces[] = {"grpdist: ", option, ": not in this build of grpdist\n"};
    for (const char* piece : pieces) {
        (void)write_text(standard_error, piece);
    }
    return 2;
}

} // namespace

const char* setter_synopsis() {
    return "";
}

const char* setter_options() {
    return "";
}

int check(const Console& /*console*/, const char* /*name*/) {
    return refuse("--check");
}

int explain(const Console& /*console*/) {
    return refuse("--explain");
}

} // namespace grpdist
