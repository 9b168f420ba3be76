// What the CPU has, as the C library found it when the process started
// (glibc 2.33 and later): reading it asks the CPU nothing, where the
// compiler's own check would ask it anew at every start, which costs most
// in a virtual machine.
#include "kernels.h"

#include <sys/platform/x86.h>

namespace grpdist {

// The AVX2 forms need the bit instructions that came with it too.
bool cpu_has_avx2() {
    return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) &&
           CPU_FEATURE_ACTIVE(POPCNT);
}

} // namespace grpdist
