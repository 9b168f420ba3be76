// What a started program's streams are on POSIX systems: descriptors, -1
// for one left closed; and the process ID that names it.
#pragma once

#include <sys/types.h>

namespace testing_support {

using Stream = int;
using Process = pid_t;
constexpr Stream standard_input = 0;
constexpr Stream standard_output = 1;
constexpr Stream standard_error = 2;

} // namespace testing_support
