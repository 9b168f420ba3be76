// operator new as the C++ library has it, for the test allocators that
// take its place: where `refused()` says that an attempt finds no memory,
// the new handler is called and the allocation tried again, or bad_alloc
// thrown where no handler is set.
#pragma once

#include <cstdlib>
#include <new>

namespace testing_support {

template <typename Refused> void* allocate(std::size_t size, Refused refused) {
    for (;;) {
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): an allocator is made of malloc
        void* p = refused() ? nullptr : std::malloc(size == 0 ? 1 : size);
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

} // namespace testing_support
