// testgen's own pseudo-random generator, so that one seed gives one suite on
// every platform: a 32-bit linear congruential state, multiplied by 214013
// and increased by 2531011 at each draw, whose bits 16 to 30 are the draw,
// uniform over 0 to 32767.
#pragma once

#include <cstdint>

namespace testgen {

void seed(std::uint32_t value);

// The next draw, uniform over 0 to 32767.
std::int32_t draw();

} // namespace testgen
