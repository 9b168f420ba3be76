#include "text.h"

namespace grpdist {

void Text::put(const char* data, std::size_t size) {
    while (size > 0) {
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

Text& Text::operator<<(std::int64_t value) {
    char digits[24];
    std::size_t count = 0;
    std::uint64_t magnitude =
        value < 0 ? 0U - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0);
    if (value < 0) {
        digits[sizeof digits - 1 - count++] = '-';
    }
    put(digits + sizeof digits - count, count);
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
    static const char hex[] = "0123456789ABCDEF";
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
                                 hex[byte / 16U], hex[byte % 16U]};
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
    size_ = 0;
    return failure_;
}

void complain(const Console& console, const char* name, const char* why, const char* after) {
    Text err(console, standard_error);
    err << "grpdist: ";
    err.name(name) << ": " << why << after;
}

} // namespace grpdist
