// Memory that cannot be had ends the program with a message and status 1,
// not an abort.
// This test replaces the global allocator, so it is a program of its own.
#include "allocation.h"
#include "generator_varniv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
bool refuse = false;
} // namespace

// NOLINTBEGIN(cppcoreguidelines-no-malloc): an allocator is made of malloc and free
void* operator new(std::size_t size) {
    return testing_support::allocate(size, [] { return refuse; });
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

TEST(Memory, RefusedAllocationIsReported) {
    // The run ends the process where memory runs out, as no exception can
    // be relied on then.
    // NOLINTNEXTLINE(clang-analyzer-unix.Malloc): gtest's own matcher, which it frees
    EXPECT_EXIT(
        {
            refuse = true;
            (void)testgen::run();
        },
        testing::ExitedWithCode(1), "^testgen: out of memory\n$");
}
