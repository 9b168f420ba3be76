// The pseudo-random generator of the 32-bit Windows runtime library, built
// in so that one seed gives one suite on every platform.
#pragma once

#include <cstdint>

namespace testgen {

void seed(std::uint32_t value);

// The next draw, uniform over 0 to 32767.
std::int32_t draw();

} // namespace testgen
