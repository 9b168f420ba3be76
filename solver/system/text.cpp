/*
 * Gathers text in a fixed buffer and hands it to write_all() in as few writes as the buffer
 * allows. Strings, numbers, names and raw bytes all end in put(), the one place that fills the
 * buffer and has it flushed when there is no room. flush() keeps the first error code; after that,
 * text is still accepted but dropped, so callers need not check between calls.
 */
#include "text.h"

namespace grpdist {

void Text::put(const char* data, std::size_t size) {
    while (size > 0) {
        // Flushed only when more bytes are waiting, so that a text of exactly 4096 bytes still
        // goes out in one write.
        if (size_ == sizeof buffer_) {
            (void)flush();
        }
        const std::size_t room = sizeof buffer_ - size_;
        const std::size_t part = size < room ? size : room;
        for (std::size_t i = 0; i < part; ++i) {
            buffer_[size_++] = data[i];
        }
        data += part;
        size -= part;
    }
}

Text& Text::operator<<(const char* text) {
    for (;;) {
        std::size_t size = 0;
        while (text[size] != '\0' && text[size] != '\n') {
            ++size;
        }
        put(text, size);
        if (text[size] == '\0') {
            return *this;
        }
        const char* end = console_.line_end;
        std::size_t length = 0;
        while (end[length] != '\0') {
            ++length;
        }
        put(end, length);
        text += size + 1;
    }
}

// The base is the compiler's to know, so that it divides by a constant:
// no system's library division of 64 bits is needed.
template <unsigned Base>
void Text::number(bool negative, std::uint64_t magnitude, int width, bool lower) {
    const char* const digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    char text[72];
    std::size_t count = 0;
    const std::size_t most = sizeof text - 1;
    // Digits go in from the last place backwards, at least one (so 0 shows) and at most 71, which
    // leaves text[0] for the sign. For -42 with width 4 the places take 2, 4, 0, 0 and then the
    // minus, giving -0042: the width does not count the sign.
    do {
        text[most - count++] = digits[magnitude % Base];
        magnitude /= Base;
    } while ((magnitude != 0 || count < static_cast<std::size_t>(width)) && count < most);
    if (negative) {
        text[most - count++] = '-';
    }
    put(text + sizeof text - count, count);
}

Text& Text::operator<<(std::int64_t value) {
    return padded(value, 1);
}

Text& Text::padded(std::int64_t value, int width) {
    // Negated as unsigned, where wrapping is defined: the lowest value, -2^63, gives 2^63, which
    // no int64_t can hold.
    const std::uint64_t magnitude =
        value < 0 ? 0U - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    number<10>(value < 0, magnitude, width, false);
    return *this;
}

Text& Text::hex(std::uint64_t value, int width, bool lower) {
    number<16>(false, value, width, lower);
    return *this;
}

Text& Text::name(const char* name) {
    std::size_t size = 0;
    while (name[size] != '\0') {
        ++size;
    }
    return this->name(name, size);
}

Text& Text::name(const char* name, std::size_t size) {
    // The two digits of a byte's escape, here rather than through hex(),
    // which the DOS program has no room for.
    static const char digits[] = "0123456789ABCDEF";
    for (const char* c = name; c < name + size; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= ' ' && byte != 127) {
            put(c, 1);
            continue;
        }
        const char escaped[4] = {'\\',
                                 byte == '\n'   ? 'n'
                                 : byte == '\t' ? 't'
                                 : byte == '\r' ? 'r'
                                                : 'x',
                                 digits[byte / 16U], digits[byte % 16U]};
        put(escaped, escaped[1] == 'x' ? 4 : 2);
    }
    return *this;
}

Text& Text::bytes(const void* data, std::size_t size) {
    put(static_cast<const char*>(data), size);
    return *this;
}

long Text::flush() {
    if (failure_ == 0 && size_ > 0) {
        failure_ = write_all(console_, stream_, buffer_, size_);
    }
    // Emptied after a failure too: were size_ left at 4096, put() would find no room and never end
    // its loop.
    size_ = 0;
    return failure_;
}

void complain(const Console& console, const char* name, const char* why, const char* after) {
    Text err(console, standard_error);
    err << "grpdist: ";
    err.name(name) << ": " << why << after;
}

} // namespace grpdist
