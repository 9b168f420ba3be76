/*
 * Parses strictly, one digit at a time, and leaves the caller's seconds untouched on failure.
 */
#include "clock.h"

#include <limits>

namespace testgen {

bool parse_seconds(const char* text, std::uint64_t& seconds) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        auto digit = static_cast<std::uint64_t>(*p - '0');
        // Tested before multiplying, because unsigned overflow wraps silently: after
        // 1844674407370955161 a 5 still fits, a 6 is refused.
        if (value > (most - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    if (p == text || *p != '\0') {
        return false;
    }
    seconds = value;
    return true;
}

} // namespace testgen
