// Loaded ahead of the C library, it stops the clock at the second given in
// FIXED_CLOCK, so that tests can start programs within one second at will.
#include <cstdlib>
#include <ctime>

extern "C" std::time_t
time(std::time_t* now) { // NOLINT(readability-inconsistent-declaration-parameter-name)
    const char* value = std::getenv("FIXED_CLOCK");
    std::time_t fixed =
        value == nullptr ? 0 : static_cast<std::time_t>(std::strtoll(value, nullptr, 10));
    if (now != nullptr) {
        *now = fixed;
    }
    return fixed;
}
