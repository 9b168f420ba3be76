// What --make and --make-suite share: instances drawn from a seed, each
// built to reach what it is asked and read back to confirm it (make.cpp).
#pragma once

#include "plan.h"
#include "setters.h"

#include <cstddef>
#include <cstdint>

namespace grpdist {

// An instance drawn: its text, which stands until the next draw, and how
// many drafts it took, 0 where none within the bound reached what was
// asked.
struct Drawn {
    const unsigned char* text;
    std::size_t size;
    int drafts;
};
Drawn draw(const Ask& ask, std::uint64_t seed);

} // namespace grpdist
