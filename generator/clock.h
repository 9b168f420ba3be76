// Turning the clock's readings into what seeds the generator.
#pragma once

#include <cstdint>

namespace testgen {

// Seconds since 1970-01-01 00:00:00 UTC for a Windows file time, a count of
// 100-nanosecond intervals since 1601-01-01 00:00:00 UTC.
constexpr std::int64_t seconds_since_1970(std::uint64_t file_time) {
    constexpr std::uint64_t ticks_per_second = 10000000;
    constexpr std::int64_t from_1601_to_1970 = 11644473600;
    return static_cast<std::int64_t>(file_time / ticks_per_second) - from_1601_to_1970;
}

// Reads `text` as a count of seconds: decimal digits only, at least one,
// and a value that fits 64 bits. Returns false for anything else.
bool parse_seconds(const char* text, std::uint64_t& seconds);

} // namespace testgen
