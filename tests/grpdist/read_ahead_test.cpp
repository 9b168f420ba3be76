// Reading ahead over a system of the test's own, a file in memory, bound
// at link time in the place of a console: what no signal on this system
// brings about, a handler that finds the program going on after it put
// the file back.
#include "read-ahead.h"
#include "system.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text;
std::int64_t at = 0;

// The hooks that reading ahead gave the system for its handlers.
void (*put_back_hook)() = nullptr;
void (*resume_hook)() = nullptr;

// The next piece of 128 bytes, as the solver reads.
std::string piece() {
    unsigned char data[128];
    const long got = grpdist::ahead::read(data, sizeof data);
    return got > 0 ? std::string(reinterpret_cast<char*>(data), static_cast<std::size_t>(got))
                   : std::string();
}

} // namespace

namespace grpdist::system {

long read(unsigned char* data, std::size_t size) {
    const auto n = text.copy(reinterpret_cast<char*>(data), size, static_cast<std::size_t>(at));
    at += static_cast<std::int64_t>(n);
    return static_cast<long>(n);
}

long read_block(unsigned char* data, std::size_t size) {
    return read(data, size);
}

std::int64_t offset() {
    return at;
}

long seek(std::int64_t to) {
    at = to;
    return 0;
}

std::int64_t file_size() {
    return static_cast<std::int64_t>(text.size());
}

void guard_reading(bool /*several_blocks*/, void (*put_back)(), void (*resume)()) {
    put_back_hook = put_back;
    resume_hook = resume;
}

void let_through() {}

} // namespace grpdist::system

TEST(ReadAhead, AHandlerThatFindsTheProgramGoingOnLeavesReadingAheadAsItWas) {
    text.clear();
    for (int i = 0; text.size() < 200000; ++i) {
        text += std::to_string(i) + " ";
    }
    at = 0;
    ASSERT_TRUE(grpdist::ahead::start());
    ASSERT_NE(put_back_hook, nullptr);
    ASSERT_NE(resume_hook, nullptr);
    std::string served;
    for (int i = 0; i < 600; ++i) {
        served += piece();
    }
    ASSERT_EQ(served.size(), 600U * 128);
    put_back_hook();
    EXPECT_EQ(at, 600 * 128);
    resume_hook();
    EXPECT_EQ(at, 2 * 65536);
    for (std::string p = piece(); !p.empty(); p = piece()) {
        served += p;
    }
    EXPECT_TRUE(served == text) << "the bytes served differ from the file's";
    EXPECT_EQ(grpdist::ahead::put_back(), 0);
    EXPECT_EQ(at, static_cast<std::int64_t>(text.size()));
}
