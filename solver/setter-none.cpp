// A build without --check and --explain: the DOS program, which keeps to
// one data segment and a small program. Both are refused as options that
// the build does not know.
#include "setter.h"
#include "text.h"

namespace grpdist {

namespace {

int refuse(const Console& console, const char* option) {
    Text(console, standard_error) << "grpdist: " << option << ": not in this build of grpdist\n";
    return 2;
}

} // namespace

const char* setter_synopsis() {
    return "";
}

const char* setter_options() {
    return "";
}

int check(const Console& console, const char* /*name*/) {
    return refuse(console, "--check");
}

int explain(const Console& console) {
    return refuse(console, "--explain");
}

} // namespace grpdist
