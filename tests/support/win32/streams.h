// What a started program's streams are on Windows: inheritable handles,
// nullptr for this process's own; and a handle to the process.
#pragma once

#include <windows.h>

namespace testing_support {

using Stream = HANDLE;
using Process = HANDLE;
constexpr Stream standard_input = nullptr;
constexpr Stream standard_output = nullptr;
constexpr Stream standard_error = nullptr;

} // namespace testing_support
