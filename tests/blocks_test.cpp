// The block reader over a file in memory: what no signal on this system
// brings about, a hook that finds the program going on after it put the
// file back.
#include "blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string text;
std::int64_t at = 0;

long read_text(unsigned char* data, std::size_t size) {
    const auto n = text.copy(reinterpret_cast<char*>(data), size, static_cast<std::size_t>(at));
    at += static_cast<std::int64_t>(n);
    return static_cast<long>(n);
}

std::int64_t offset() {
    return at;
}

long seek(std::int64_t to) {
    at = to;
    return 0;
}

// The next piece of 128 bytes, as the solver reads.
std::string piece() {
    unsigned char data[128];
    const long got = grpdist::blocks::read(nullptr, data, sizeof data);
    return got > 0 ? std::string(reinterpret_cast<char*>(data), static_cast<std::size_t>(got))
                   : std::string();
}

} // namespace

TEST(Blocks, AHookThatFindsTheProgramGoingOnLeavesReadingAheadAsItWas) {
    text.clear();
    for (int i = 0; text.size() < 200000; ++i) {
        text += std::to_string(i) + " ";
    }
    at = 0;
    ASSERT_TRUE(grpdist::blocks::start({read_text, offset, seek}));
    std::string served;
    for (int i = 0; i < 600; ++i) {
        served += piece();
    }
    ASSERT_EQ(served.size(), 600U * 128);
    grpdist::blocks::leave_for_good();
    EXPECT_EQ(at, 600 * 128);
    grpdist::blocks::resume();
    EXPECT_EQ(at, 2 * 65536);
    for (std::string p = piece(); !p.empty(); p = piece()) {
        served += p;
    }
    EXPECT_TRUE(served == text) << "the bytes served differ from the file's";
    EXPECT_EQ(grpdist::blocks::leave(), 0);
    EXPECT_EQ(at, static_cast<std::int64_t>(text.size()));
}
