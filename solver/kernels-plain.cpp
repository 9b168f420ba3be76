#include "kernels.h"

namespace grpdist {

std::span<const Kernels> kernel_tables() {
    return {&plain_kernels, 1};
}

} // namespace grpdist
