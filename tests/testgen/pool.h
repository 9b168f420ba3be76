// The values that testgen chooses for a second of the clock, worked out in
// the test's own process from the generator's library.
#pragma once

#include "generator_varniv.h"
#include "random.h"

#include <cstdint>
#include <vector>

namespace suite {

inline std::vector<std::int32_t> values_of_second(std::uint64_t second) {
    testgen::seed(static_cast<std::uint32_t>(second));
    testgen::build_pool([] {});
    return {testgen::tests.begin(), testgen::tests.end()};
}

} // namespace suite
