// The kernel tables of every CPU but x86-64: the plain program's alone.
#include "kernels.h"

namespace grpdist {

std::span<const Kernels> kernel_tables() {
    return {&plain_kernels, 1};
}

const Kernels& fastest_kernels() {
    return plain_kernels;
}

} // namespace grpdist
