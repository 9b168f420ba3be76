// Memory that cannot be had ends the program with a message and status 1,
// not an abort.
// This test replaces the global allocator, so it is a program of its own.
#include "generator_varniv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
bool refuse = false;
} // namespace

// NOLINTBEGIN(cppcoreguidelines-no-malloc): an allocator is made of malloc and free
// As the library's own: where no memory is had, the new handler is called
// and the allocation tried again, or bad_alloc thrown where there is none.
void* operator new(std::size_t size) {
    for (;;) {
        void* p = refuse ? nullptr : std::malloc(size == 0 ? 1 : size);
        if (p != nullptr) {
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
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
