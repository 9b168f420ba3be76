/*
 * seed() restarts the one sequence that every draw() advances.
 */
#include "random.h"

namespace testgen {

namespace {
std::uint32_t state = 1;
} // namespace

void seed(std::uint32_t value) {
    state = value;
}

std::int32_t draw() {
    // Wraps modulo 2^32; from state 1 the draw is 41.
    state = state * 214013U + 2531011U;
    return static_cast<std::int32_t>((state >> 16U) & 0x7FFFU);
}

} // namespace testgen
