// Seeded draws for the randomized tests: a test gives the same inputs on
// every run and every build, so a failure can be run again.
#pragma once

#include <cstdint>

namespace testing_support {

class Draws {
  public:
    explicit Draws(std::uint32_t seed) : state_(seed) {}

    // A draw from 0 to below - 1.
    std::uint32_t operator()(std::uint32_t below) {
        state_ = state_ * 1103515245U + 12345U;
        return (state_ >> 8U) % below;
    }

  private:
    std::uint32_t state_;
};

} // namespace testing_support
