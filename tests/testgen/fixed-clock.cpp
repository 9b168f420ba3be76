// Loaded ahead of the C library, it stops the calendar clock at the second
// given in FIXED_CLOCK, a count of seconds that may lie past 2038; the other
// clocks run as usual. It is built with the programs' own 64-bit time, so
// on 32-bit systems it takes the place of the 64-bit clock_gettime.
#include <cstdlib>
#include <ctime>

#include <dlfcn.h>

namespace {

#ifdef __USE_TIME_BITS64
const char* const real_name = "__clock_gettime64";
#else
const char* const real_name = "clock_gettime";
#endif

} // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int clock_gettime(clockid_t clock, timespec* now) {
    if (clock != CLOCK_REALTIME) {
        static auto* real =
            reinterpret_cast<int (*)(clockid_t, timespec*)>(dlsym(RTLD_NEXT, real_name));
        return real(clock, now);
    }
    const char* value = std::getenv("FIXED_CLOCK");
    now->tv_sec = value == nullptr ? 0 : static_cast<time_t>(std::strtoll(value, nullptr, 10));
    now->tv_nsec = 0;
    return 0;
}
