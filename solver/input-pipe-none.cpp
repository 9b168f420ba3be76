// A pipe, where the system has no call that copies what a pipe holds
// without taking it: the solver's own reads.
#include "input-posix.h"

namespace grpdist::input {

bool pipe(Reader& /*reader*/, const struct stat& /*st*/) {
    return false;
}

} // namespace grpdist::input
