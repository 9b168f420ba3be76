// Loaded ahead of the C++ library, it makes call number FAIL_ALLOCATION of
// operator new (counted from 1) find no memory, and then behave as the
// library's own operator new does when memory has run out: call the new
// handler and try again, or throw std::bad_alloc where none is set. Every
// other call is served by malloc.
#include "allocation.h"

#include <cstdlib>
#include <new>

namespace {

long calls = 0;

long chosen() {
    static long number = -1;
    if (number < 0) {
        const char* text = std::getenv("FAIL_ALLOCATION");
        number = text == nullptr ? 0 : std::strtol(text, nullptr, 10);
    }
    return number;
}

} // namespace

// NOLINTBEGIN(cppcoreguidelines-no-malloc): an allocator is made of malloc and free
void* operator new(std::size_t size) {
    return testing_support::allocate(size, [] { return ++calls == chosen(); });
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}
// NOLINTEND(cppcoreguidelines-no-malloc)
