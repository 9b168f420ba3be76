// The two scans of group values on x86-64 (see Scan in kernels.h), each in
// a file of its own compiled for its instructions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grpdist {

std::int32_t scan_with_sse2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most);

// Only for CPUs with AVX2, BMI, BMI2 and POPCNT.
std::int32_t scan_with_avx2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most);

} // namespace grpdist
