/*
 * Serves reads from a byte array and gathers writes in two bounded buffers, through callbacks that
 * get their Memory back as the context pointer.
 */
#include "memory-console.h"

#include <cstring>

namespace grpdist {

namespace {

long read_memory(void* context, unsigned char* data, std::size_t size) {
    auto& m = *static_cast<Memory*>(context);
    std::size_t n = m.input_size - m.at;
    n = n < size ? n : size;
    n = n < m.chunk ? n : m.chunk;
    // The error repeats on every later read, since it leaves `at` where it is.
    if (n == 0 && m.read_error != 0) {
        return -m.read_error;
    }
    if (n > 0) {
        std::memcpy(data, m.input + m.at, n);
    }
    m.at += n;
    return static_cast<long>(n);
}

long write_memory(void* context, int stream, const unsigned char* data, std::size_t size) {
    auto& m = *static_cast<Memory*>(context);
    if (m.write_fails) {
        // Cleared first, so that one write fails, keeping nothing, and a retry goes through.
        m.write_fails = false;
        return -m.write_error;
    }
    const std::size_t n = size < m.most_written ? size : m.most_written;
    Kept& kept = stream == standard_error ? m.errors : m.output;
    const std::size_t room = kept.room - kept.size;
    const std::size_t fits = n < room ? n : room;
    if (fits > 0) {
        std::memcpy(kept.data + kept.size, data, fits);
    }
    kept.size += fits;
    // With size 10, most_written 8 and room for 5, 5 bytes are copied, lost grows by 3 and 8 is
    // returned.
    kept.lost += n - fits;
    return static_cast<long>(n);
}

} // namespace

Console Memory::console() {
    return Console{read_memory, write_memory, this, device, "\n"};
}

} // namespace grpdist
