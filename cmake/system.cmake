# What the build takes from the system it builds for, decided once here and
# read by generator/, solver/, tests/ and bench/.

# Whether grpdist has the vector scans of group values: on an x86-64,
# whichever name the system gives it (Linux says x86_64, FreeBSD amd64),
# and not on Windows or DOS.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
if(processor MATCHES "^(x86_64|amd64)$" AND NOT WIN32 AND NOT DOS16)
  set(VECTOR_SCANS ON)
else()
  set(VECTOR_SCANS OFF)
endif()

# Where the C library says what the CPU has (glibc 2.33 and later), grpdist
# reads it from there; elsewhere the compiler's builtin asks the CPU.
if(VECTOR_SCANS)
  include(CheckSymbolExists)
  check_symbol_exists(CPU_FEATURE_ACTIVE "sys/platform/x86.h" HAVE_CPU_FEATURE_ACTIVE)
endif()

# What a POSIX build uses beyond POSIX where the system has it: Linux's
# timer slack and clock_nanosleep for testgen's pauses, and pipes born
# close-on-exec in the tests. A cache entry set OFF takes the plain POSIX
# form, as the posix-plain preset does to test it.
if(PLATFORM STREQUAL "posix")
  include(CheckSymbolExists)
  check_symbol_exists(PR_SET_TIMERSLACK "sys/prctl.h" HAVE_PRCTL)
  check_symbol_exists(clock_nanosleep "time.h" HAVE_CLOCK_NANOSLEEP)
  check_symbol_exists(pipe2 "unistd.h" HAVE_PIPE2)
endif()
