// The tokenizer's two ways, eight bytes at a time and byte by byte: over
// the same inputs, refilled in pieces of every size, they must give the
// same tokens with the same values, meet the same separators, and stop in
// the same place.
#include "draws.h"
#include "grpdist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An input served in pieces of `piece` bytes.
template <bool Eight> struct Pieces {
    static constexpr bool eight_at_a_time = Eight;
    const std::string& text;
    std::size_t piece = 0;
    std::size_t served = 0;
    std::vector<unsigned char> buffer{};
    const unsigned char* at = nullptr;
    const unsigned char* end = nullptr;
    std::string seen{}; // the separators other than spaces, in order

    bool refill() {
        if (served == text.size()) {
            return false;
        }
        const std::size_t size = std::min(piece, text.size() - served);
        buffer.assign(text.begin() + static_cast<long>(served),
                      text.begin() + static_cast<long>(served + size));
        served += size;
        at = buffer.data();
        end = at + size;
        return true;
    }
    void skipped(unsigned char c) { seen += static_cast<char>(c); }
    [[nodiscard]] std::size_t offset() const { return served - static_cast<std::size_t>(end - at); }
};

// What the tokenizer makes of `text`, token by token, as text of its own.
template <bool Eight> std::string tokens(const std::string& text, std::size_t piece) {
    Pieces<Eight> in{text, piece};
    std::string made;
    grpdist::format::Token token{};
    while (grpdist::format::next_token(in, token)) {
        std::int32_t value = 0;
        const bool good = grpdist::format::value_of(token, value);
        made += std::string(reinterpret_cast<const char*>(token.bytes), token.size) + " = " +
                (good ? std::to_string(value) : "malformed") + " at " +
                std::to_string(in.offset()) + "\n";
    }
    return made + "stopped at " + std::to_string(in.offset()) + " after \"" + in.seen + "\"";
}

} // namespace

TEST(Tokens, EightBytesAtATimeAsByteByByte) {
    testing_support::Draws next(31);
    const std::string separators = std::string(" \n\t\r\0\x01\x1f", 7);
    const std::string others = "+-$xA\x7f\x80\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        while (text.size() < 300) {
            const std::uint32_t kind = next(20);
            if (kind < 8) {
                text += separators[next(static_cast<std::uint32_t>(separators.size()))];
            } else if (kind == 8) {
                text += others[next(static_cast<std::uint32_t>(others.size()))];
            } else {
                const std::uint32_t digits = 1 + (next(6) == 0 ? next(40) : next(9));
                for (std::uint32_t d = 0; d < digits; ++d) {
                    text += static_cast<char>('0' + next(10));
                }
            }
        }
        if (round % 5 == 0) {
            text.insert(next(300), 1, '\x1a');
        }
        for (const std::size_t piece : {1U, 7U, 8U, 9U, 128U, 4096U}) {
            EXPECT_EQ(tokens<true>(text, piece), tokens<false>(text, piece))
                << "round " << round << ", pieces of " << piece;
        }
        if (HasFailure()) {
            return;
        }
    }
}
