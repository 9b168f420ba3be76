// grpdist --check: reads an instance as grpdist does, in 128-byte reads
// with the same separators, the same split of long tokens and the same
// end-of-file byte, converting each token as the solver does, and reports
// every place where what grpdist reads differs from what the text plainly
// says. Unlike a run it reads the whole input, since what stands after the
// end value belongs to the check.
#include "command.h"
#include "console.h"
#include "setter.h"

#include <cstdio>

namespace grpdist {

namespace {

constexpr int end_of_file_mark = 26;
constexpr std::size_t longest_token = 32;

// The input, a byte at a time, with the line and column of the next one.
class Input {
  public:
    explicit Input(const Console& console) : console_(console) {}

    // The next byte, left in place; -1 at the end of the input, or where
    // a read failed, whose code failure() then gives.
    int peek() {
        if (at_ == size_) {
            if (ended_) {
                return -1;
            }
            const long got = console_.read(console_.context, buffer_, sizeof buffer_);
            if (got <= 0) {
                ended_ = true;
                failure_ = -got;
                return -1;
            }
            at_ = 0;
            size_ = static_cast<std::size_t>(got);
        }
        return buffer_[at_];
    }

    void take() {
        if (buffer_[at_++] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }

    // Where the next byte stands.
    [[nodiscard]] long line() const { return line_; }
    [[nodiscard]] long column() const { return column_; }
    // The code of the read that failed, or 0.
    [[nodiscard]] long failure() const { return failure_; }

  private:
    long line_ = 1;
    long column_ = 1;
    long failure_ = 0;
    const Console& console_;
    unsigned char buffer_[128]{};
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
};

struct Number {
    std::int32_t value = 0;
    long line = 0;
    long column = 0;
};

bool blank_or_line_end(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Checker {
  public:
    Checker(const Console& console, const char* name) : in_(console), name_(name) {}

    // Checks the whole instance: the exit status.
    int run();

  private:
    // Says `what` at line `line`, column `column`.
    void report(long line, long column, const char* what);

    // Reads the next number, called `which` in the messages; false where
    // there is none to be had: the input is over, and every later number
    // reads as 0, or a malformed number or a failed read stopped it.
    bool need(const char* which, Number& number);

    // Reports a value that lies outside 0 to 255, with the element that it
    // is taken as: `what`, the value, then `whose`.
    void element(const char* what, const char* whose, const Number& number);

    // Reads the rest of the input, which grpdist never reads.
    void rest();

    Input in_;
    const char* name_;
    int slips_ = 0;
    long write_failure_ = 0;
    bool over_ = false; // no more numbers to be had
};

void Checker::report(long line, long column, const char* what) {
    ++slips_;
    char text[640];
    (void)std::snprintf(text, sizeof text, "%s:%ld:%ld: %s\n", name_, line, column, what);
    if (write_failure_ == 0) {
        write_failure_ = write_text(standard_error, text);
    }
}

bool Checker::need(const char* which, Number& number) {
    if (over_) {
        return false;
    }
    char what[200]; // a malformed token of 32 bytes, each shown as \xHH, fits
    for (;;) {
        const int c = in_.peek();
        if (c < 0 || c == end_of_file_mark) {
            if (in_.failure() == 0) {
                (void)std::snprintf(
                    what, sizeof what, "%s %s; from there on every number reads as 0",
                    c < 0 ? "the input ends before" : "an end-of-file byte before", which);
                report(in_.line(), in_.column(), what);
            }
            over_ = true;
            return false;
        }
        if (c > ' ') {
            break;
        }
        if (!blank_or_line_end(c)) {
            (void)std::snprintf(what, sizeof what, "control byte 0x%02X between numbers", c);
            report(in_.line(), in_.column(), what);
        }
        in_.take();
    }
    number.line = in_.line();
    number.column = in_.column();
    unsigned char token[longest_token + 1] = {};
    std::size_t size = 0;
    for (int c = in_.peek(); c > ' ' && size < longest_token; c = in_.peek()) {
        token[size++] = static_cast<unsigned char>(c);
        in_.take();
    }
    // Where the reader splits the token, which matters only if its first
    // part is a number.
    const long split_line = in_.line();
    const long split_column = in_.column();
    const bool split = size == longest_token && in_.peek() > ' ';
    if (in_.failure() != 0) {
        over_ = true;
        return false;
    }
    if (!number_of(token, size, number.value)) {
        // The token as text, its bytes beyond ASCII's printable ones as \xHH.
        char shown[4 * longest_token + 1] = {};
        std::size_t at = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char c = token[i];
            at += static_cast<std::size_t>(
                std::snprintf(shown + at, sizeof shown - at, c < 0x7F ? "%c" : "\\x%02X", c));
        }
        (void)std::snprintf(what, sizeof what, "malformed number \"%s\", refused with error 106",
                            shown);
        report(number.line, number.column, what);
        over_ = true;
        return false;
    }
    if (split) {
        report(split_line, split_column, "a number of more than 32 bytes, split after its 32nd");
    }
    return true;
}

void Checker::element(const char* what, const char* whose, const Number& number) {
    if (number.value >= 0 && number.value <= 255) {
        return;
    }
    char text[160];
    (void)std::snprintf(text, sizeof text, "%s %ld%s is outside 0 to 255, taken as element %u",
                        what, static_cast<long>(number.value), whose,
                        static_cast<unsigned>(static_cast<std::uint32_t>(number.value) & 255U));
    report(number.line, number.column, text);
}

void Checker::rest() {
    bool told = false;
    for (int c = in_.peek(); c >= 0; c = in_.peek()) {
        if (!told && !blank_or_line_end(c)) {
            report(in_.line(), in_.column(), "text after the end value, which is never read");
            told = true;
        }
        in_.take();
    }
}

int Checker::run() {
    char which[64];
    Number n;
    Number m;
    if (need("the count N", n) && need("the group count M", m)) {
        if (m.value < 0 || m.value > 100) {
            (void)std::snprintf(which, sizeof which,
                                "%ld groups, outside 0 to 100: refused with error 201",
                                static_cast<long>(m.value));
            report(m.line, m.column, which);
            over_ = true;
        }
        for (std::int32_t g = 1; !over_ && g <= m.value; ++g) {
            Number k;
            (void)std::snprintf(which, sizeof which, "the size of group %ld", static_cast<long>(g));
            if (!need(which, k)) {
                break;
            }
            if (k.value < 0) {
                (void)std::snprintf(which, sizeof which, "group %ld has size %ld: read as empty",
                                    static_cast<long>(g), static_cast<long>(k.value));
                report(k.line, k.column, which);
            }
            for (std::int32_t i = 1; i <= k.value; ++i) {
                Number v;
                (void)std::snprintf(which, sizeof which, "member %ld of group %ld",
                                    static_cast<long>(i), static_cast<long>(g));
                if (!need(which, v)) {
                    break;
                }
                (void)std::snprintf(which, sizeof which, " of group %ld", static_cast<long>(g));
                element("member", which, v);
            }
        }
        Number a;
        Number b;
        if (need("the start value", a)) {
            element("start value", "", a);
        }
        if (need("the end value", b)) {
            element("end value", "", b);
            rest();
        }
    }
    if (in_.failure() != 0) {
        char what[160];
        (void)std::snprintf(what, sizeof what, "the input cannot be read: %s",
                            reason(in_.failure()));
        report(in_.line(), in_.column(), what);
        return static_cast<int>(in_.failure());
    }
    if (write_failure_ != 0) {
        return static_cast<int>(write_failure_);
    }
    return slips_ == 0 ? 0 : 1;
}

} // namespace

const char* setter_synopsis() {
    return "       grpdist --check [FILE]\n"
           "       grpdist --explain [FILE]\n";
}

const char* setter_options() {
    return "  --check    report on standard error where the text and what grpdist\n"
           "             reads of it differ, with status 1; nothing for a clean one\n"
           "  --explain  after the answer, the route behind it, a group a line\n";
}

int check(const Console& console, const char* name) {
    Checker checker(console, name);
    return checker.run();
}

} // namespace grpdist
