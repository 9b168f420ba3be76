// Text on a console's streams, for the messages, the usage and what the
// setters' options write: each "\n" is written as the system ends lines,
// and a line of any length is written whole.
#pragma once

#include "grpdist.h"

#include <cstddef>

namespace grpdist {

// Gathers text and numbers for `stream` and writes them out at every line
// end, and whenever its buffer fills, so that a line goes in one write
// where it can, and in several where it is long. The first write that
// fails ends the writing, and failure() keeps its code.
class Text {
  public:
    Text(const Console& console, int stream) : console_(console), stream_(stream) {}
    Text(const Text&) = delete;
    Text(Text&&) = delete;
    Text& operator=(const Text&) = delete;
    Text& operator=(Text&&) = delete;
    ~Text() { flush(); }

    Text& operator<<(const char* text);
    Text& operator<<(long value);

    // Writes out what is gathered: 0, or the system's error code of the
    // first write that failed.
    long flush();
    [[nodiscard]] long failure() const { return failure_; }

  private:
    void put(const char* data, std::size_t size);

    Console console_;
    int stream_;
    char buffer_[256]{};
    std::size_t size_ = 0;
    long failure_ = 0;
};

} // namespace grpdist
