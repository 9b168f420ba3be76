// Memory that cannot be had ends the program with a message, not an abort.
// This test replaces the global allocator, so it is a program of its own.
#include "generator_varniv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
bool refuse = false;
} // namespace

// NOLINTBEGIN(cppcoreguidelines-no-malloc): an allocator is made of malloc and free
void* operator new(std::size_t size) {
    void* p = refuse ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

TEST(Memory, RefusedAllocationIsReported) {
    testing::internal::CaptureStderr();
    refuse = true;
    int status = testgen::run();
    refuse = false;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "testgen: out of memory\n");
    EXPECT_EQ(status, 1);
}
