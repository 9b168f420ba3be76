// Loaded ahead of the C++ library, it makes call number FAIL_ALLOCATION of
// operator new (counted from 1) fail as it does when memory has run out,
// with std::bad_alloc; every other call is served by malloc.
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
    void* p = ++calls == chosen() ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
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
