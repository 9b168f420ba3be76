// The environment for a program under test that loads a library of ours
// ahead of the C library (Linux), for testing_support::run.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Whether the tests may load a library of theirs ahead of the C library:
// the loaders of Linux and the BSDs take LD_PRELOAD, macOS's does not.
constexpr bool can_preload = CAN_PRELOAD != 0;
constexpr const char* no_preload = "this build preloads no library (PRELOAD_TESTS is off)";

// LD_PRELOAD for `library`, then `more`. AddressSanitizer, in a sanitized
// build, would refuse to run with a library loaded before its own, and
// would take the signals that the tests send for faults of the program.
inline std::vector<std::string> preloading(const std::string& library,
                                           std::vector<std::string> more) {
    more.insert(more.begin(),
                {"LD_PRELOAD=" + library,
                 "ASAN_OPTIONS=verify_asan_link_order=0:handle_segv=0:handle_sigbus=0:"
                 "handle_sigfpe=0:handle_sigill=0:handle_abort=0"});
    return more;
}

} // namespace testing_support
