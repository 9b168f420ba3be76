// The answer of a digit-deletion test worked out the plain way, on the
// digit string, as a check on the generator's own arithmetic.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

inline std::int64_t plain_deletion(std::int64_t value) {
    std::string digits = std::to_string(value);
    std::int64_t best = 0;
    for (std::size_t i = 0; digits.size() > 1 && i < digits.size(); ++i) {
        std::string left = digits.substr(0, i) + digits.substr(i + 1);
        best = std::max<std::int64_t>(best, std::stoll(left));
    }
    return best;
}
