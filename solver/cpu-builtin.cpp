// What the CPU has, as the compiler's builtin asks it, where the C library
// does not say.
#include "kernels.h"

namespace grpdist {

// The AVX2 forms need the bit instructions that came with it too.
bool cpu_has_avx2() {
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
           __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
}

} // namespace grpdist
