// Text on a console's streams: the usage, the messages and what the
// setters' tools write. Each "\n" is written as the system ends lines. A
// text of up to 4096 bytes goes out in one write, the most that a pipe
// hands its reader whole; a longer one is written whole in several.
#pragma once

#include "grpdist.h"

#include <cstddef>
#include <cstdint>

namespace grpdist {

// Gathers text, numbers and names for `stream` and writes them out when
// flushed, at the latest when it goes, and whenever its buffer fills. After
// the first write that fails it writes nothing more (failed_write() keeps
// the code for the program's end).
class Text {
  public:
    Text(const Console& console, int stream) : console_(console), stream_(stream) {}
    Text(const Text&) = delete;
    Text(Text&&) = delete;
    Text& operator=(const Text&) = delete;
    Text& operator=(Text&&) = delete;
    ~Text() { (void)flush(); }

    Text& operator<<(const char* text);
    Text& operator<<(std::int64_t value);

    // The one way numbers are written: in decimal, a minus sign before a
    // negative value, with zeros in front up to `width` digits; or in
    // hexadecimal, in upper or lower case letters.
    Text& padded(std::int64_t value, int width);
    Text& hex(std::uint64_t value, int width = 1, bool lower = false);

    // A name that the user gave, such as a FILE's: its bytes below 32 and
    // byte 127 as \n, \t, \r or \xHH, so that no name can split a line;
    // every other byte, a backslash too, as it is.
    Text& name(const char* name);
    Text& name(const char* name, std::size_t size);

    // Bytes as they are, line ends too.
    Text& bytes(const void* data, std::size_t size);

    // Writes out what is gathered: 0, or the system's error code of the
    // first write that failed.
    long flush();

  private:
    void put(const char* data, std::size_t size);
    template <unsigned Base>
    void number(bool negative, std::uint64_t magnitude, int width, bool lower);

    Console console_;
    int stream_;
    char buffer_[4096]{};
    std::size_t size_ = 0;
    long failure_ = 0;
};

// Says on standard error "grpdist: ", then `name` as Text::name writes it,
// ": ", `why` and `after`, in one write.
void complain(const Console& console, const char* name, const char* why, const char* after = "\n");

} // namespace grpdist
