#include "kernels.h"
#include "scans-x86_64.h"

#include <array>

namespace grpdist {

namespace {

// The AVX2 scan needs the bit instructions that came with it too.
bool has_avx2() {
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
           __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
}

constexpr std::array<Kernels, 3> tables = {
    plain_kernels,
    Kernels{"sse2", scan_with_sse2},
    Kernels{"avx2", scan_with_avx2},
};

} // namespace

// What the CPU has was read when the program started; this only looks it
// up. (A static here would need the C++ runtime's guard, a library more to
// load at every start.)
std::span<const Kernels> kernel_tables() {
    return {tables.data(), has_avx2() ? tables.size() : tables.size() - 1};
}

} // namespace grpdist
