/*
 * Strings and numbers gather in one fixed buffer, which goes to the console's stream through
 * write_all at each newline, when it is full and on an explicit flush.
 */
#include "text.h"

namespace grpdist {

void Text::put(const char* data, std::size_t size) {
    while (size > 0) {
        if (size_ == sizeof buffer_) {
            (void)flush();
        }
        const std::size_t room = sizeof buffer_ - size_;
        const std::size_t piece = size < room ? size : room;
        for (std::size_t i = 0; i < piece; ++i) {
            buffer_[size_++] = data[i];
        }
        data += piece;
        size -= piece;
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
        (void)flush();
        text += size + 1;
    }
}

Text& Text::operator<<(long value) {
    char digits[24];
    std::size_t count = 0;
    // Negating in unsigned arithmetic keeps the lowest long from overflowing; the digits then fill
    // the array from its end, so 305 is stored as 5, 0, 3.
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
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

long Text::flush() {
    if (failure_ == 0 && size_ > 0) {
        failure_ = write_all(console_, stream_, buffer_, size_);
    }
    // Emptied even after a failure, so that put() still finds room and its loop ends; the text is
    // dropped and the first code stays.
    size_ = 0;
    return failure_;
}

} // namespace grpdist
