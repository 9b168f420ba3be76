// grpdist --check: reads an instance with the solver's own tokenizer and
// rules (grpdist.h), in the solver's pieces, and reports every place where
// what grpdist reads differs from what the text plainly says. Unlike a run
// it reads on after the end value, since what stands there belongs to the
// check. Nothing is formatted but what is reported.
#include "console.h"
#include "setter.h"
#include "text.h"

#include <cstdio>

namespace grpdist {

namespace {

using format::Token;

class Checker;

// The input in the solver's pieces, with the line and column of the next
// byte worked out only when a report asks for them.
class Input {
  public:
    Input(const Console& console, Checker& checker)
        : at(buffer_), end(buffer_), console_(console), checker_(checker) {}

    // What the tokenizer reads (grpdist.h): the bytes at hand.
    const unsigned char* at;  // NOLINT(cppcoreguidelines-non-private-member-variables-in-classes)
    const unsigned char* end; // NOLINT(cppcoreguidelines-non-private-member-variables-in-classes)

    // Reads the next piece: false at the end of the input, where a read
    // failed, or once halted.
    bool refill() {
        if (ended_) {
            return false;
        }
        const long got = console_.read(console_.context, buffer_, sizeof buffer_);
        if (got <= 0) {
            ended_ = true;
            failure_ = -got;
            return false;
        }
        before_ += static_cast<long long>(size_);
        size_ = static_cast<std::size_t>(got);
        at = buffer_;
        end = buffer_ + size_;
        return true;
    }
    bool more() { return at < end || refill(); }
    // A separator other than a space: a line end moves on a line, and a
    // control byte is a slip.
    void skipped(unsigned char c);

    // Reads no more: the input is over for the check.
    void halt() {
        ended_ = true;
        end = at;
    }

    // Where the next byte stands, from 0.
    [[nodiscard]] long long offset() const {
        return before_ + static_cast<long long>(at - buffer_);
    }
    [[nodiscard]] long line() const { return line_; }
    // The column of the byte at `offset`, on the current line.
    [[nodiscard]] long long column_of(long long offset) const { return offset - line_start_ + 1; }
    // The code of the read that failed, or 0.
    [[nodiscard]] long failure() const { return failure_; }

  private:
    const Console& console_;
    Checker& checker_;
    unsigned char buffer_[format::piece]{};
    std::size_t size_ = 0;
    long long before_ = 0; // bytes of the input before the buffer's
    bool ended_ = false;
    long failure_ = 0;
    long line_ = 1;
    long long line_start_ = 0;
};

// Where a slip stands.
struct Place {
    long line = 1;
    long long column = 1;
};

// Which number of the instance is being read, for the messages.
struct Which {
    enum Kind { count, groups, size, value, start, end } kind = count;
    long group = 0;
    long member = 0;
};

// A number as read, and where its token lies.
struct Number {
    std::int32_t value = 0;
    long long from = 0; // where its token starts and ends
    long long to = 0;
};

bool blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Past this many reports in a file the check stops: they would only bury
// the first ones. A run of one slip is one report, cut at this length so
// that input without end ends the check too.
constexpr int most_reports = 100;
constexpr long long longest_run = 65536;

class Checker {
  public:
    // A check that writes its reports, named `name`; or, with `quiet`, one
    // that counts them, all of them, and gathers what --overview needs.
    Checker(const Console& console, const char* name, Checked* quiet = nullptr)
        : console_(console), in_(console, *this), name_(name), quiet_(quiet) {}

    // Checks the whole instance: the exit status.
    int run();
    // Whether every report was written.
    [[nodiscard]] bool written() const { return write_failure_ == 0; }

    // A control byte between numbers.
    void control(unsigned char c);

  private:
    // Reports `what` at `place`, a slip that the bytes from `from` to `to`
    // make. The same slip again on the bytes straight after, while the run
    // is not over, only lengthens the report; any other writes it out.
    void report(Place place, const char* what, long long from, long long to);
    // Writes out the report that is still open.
    void close_run();
    // Begins a line of `err` with the name and `place`.
    Text& at(Text& err, Place place) const {
        return err << name_ << ":" << place.line << ":" << static_cast<long>(place.column) << ": ";
    }

    // Where the byte at `offset` stands, on the current line.
    [[nodiscard]] Place place_of(long long offset) const {
        return {in_.line(), in_.column_of(offset)};
    }
    [[nodiscard]] Place here() const { return place_of(in_.offset()); }

    // Reads the next number, called `which` in the messages; false where
    // there is none to be had: the input is over, and every later number
    // reads as 0, or a malformed number or a failed read stopped it, or
    // the check stops. What is wrong is said by the functions after it.
    [[gnu::always_inline]] bool need(const Which& which, Number& number) {
        if (over_) {
            return false;
        }
        Token token; // NOLINT(cppcoreguidelines-pro-type-member-init): filled as it is read
        if (!format::next_token(in_, token) || in_.failure() != 0 || stopped_) {
            return missing(which);
        }
        number.to = in_.offset();
        number.from = number.to - static_cast<long long>(token.size);
        if (!format::value_of(token, number.value)) {
            return malformed(token, number);
        }
        if (token.size == format::longest_token) {
            split(number);
        }
        return true;
    }
    bool missing(const Which& which);
    bool malformed(const Token& token, const Number& number);
    void split(const Number& number);

    // Reports a value that lies outside 0 to 255, with the element that it
    // is taken as.
    void element(const Which& which, const Number& number);

    // Reads on after the end value, which grpdist never reads.
    void rest();

    // Gathers a member of group g (from 0) for --overview.
    void gather(std::int32_t g, std::int32_t value);

    const Console& console_;
    Input in_;
    const char* name_;
    Checked* quiet_;
    int reports_ = 0;
    long write_failure_ = 0;
    bool over_ = false; // no more numbers to be had
    bool stopped_ = false;

    // The report still open: its text, where it started and last stood,
    // and how many slips it holds.
    char open_[256]{};
    Place first_;
    Place last_;
    long long run_ = 0;
    long long run_end_ = 0; // where the bytes of the run's last slip end
};

void Input::skipped(unsigned char c) {
    if (c == '\n') {
        ++line_;
        line_start_ = offset() + 1;
    } else if (!blank(c)) {
        checker_.control(c);
    }
}

void Checker::close_run() {
    if (run_ == 0) {
        return;
    }
    ++reports_;
    if (quiet_ == nullptr && write_failure_ == 0) {
        Text err(console_, standard_error);
        at(err, first_) << open_;
        if (run_ > 1) {
            err << " (" << static_cast<long>(run_) << " in a row, to " << last_.line << ":"
                << static_cast<long>(last_.column) << ")";
        }
        err << "\n";
        write_failure_ = err.flush();
    }
    run_ = 0;
}

void Checker::report(Place place, const char* what, long long from, long long to) {
    if (stopped_) {
        return;
    }
    bool same = run_ > 0 && run_ < longest_run && from == run_end_;
    for (std::size_t i = 0; same && (open_[i] != '\0' || what[i] != '\0'); ++i) {
        same = open_[i] == what[i];
    }
    if (same) {
        ++run_;
        last_ = place;
        run_end_ = to;
        return;
    }
    close_run();
    if (quiet_ == nullptr && (reports_ == most_reports || write_failure_ != 0)) {
        if (write_failure_ == 0) {
            Text err(console_, standard_error);
            at(err, place) << static_cast<long>(most_reports)
                           << " reports already; the check stops here\n";
        }
        stopped_ = over_ = true;
        in_.halt();
        return;
    }
    std::size_t i = 0;
    for (; what[i] != '\0' && i < sizeof open_ - 1; ++i) {
        open_[i] = what[i];
    }
    open_[i] = '\0';
    first_ = last_ = place;
    run_ = 1;
    run_end_ = to;
}

void Checker::control(unsigned char c) {
    char what[48];
    (void)std::snprintf(what, sizeof what, "control byte 0x%02X between numbers", c);
    report(here(), what, in_.offset(), in_.offset() + 1);
}

// The name of `which` in a message.
void name_of(const Which& which, char* to, std::size_t room) {
    switch (which.kind) {
    case Which::count:
        (void)std::snprintf(to, room, "%s", "the count N");
        break;
    case Which::groups:
        (void)std::snprintf(to, room, "%s", "the group count M");
        break;
    case Which::size:
        (void)std::snprintf(to, room, "the size of group %ld", which.group);
        break;
    case Which::value:
        (void)std::snprintf(to, room, "member %ld of group %ld", which.member, which.group);
        break;
    case Which::start:
        (void)std::snprintf(to, room, "%s", "the start value");
        break;
    case Which::end:
        (void)std::snprintf(to, room, "%s", "the end value");
        break;
    }
}

bool Checker::missing(const Which& which) {
    over_ = true;
    if (in_.failure() != 0 || stopped_) {
        return false;
    }
    char name[64];
    name_of(which, name, sizeof name);
    char what[160];
    (void)std::snprintf(what, sizeof what, "%s %s; from there on every number reads as 0",
                        in_.more() ? "an end-of-file byte before" : "the input ends before", name);
    report(here(), what, in_.offset(), in_.offset());
    return false;
}

bool Checker::malformed(const Token& token, const Number& number) {
    // The token as text, its bytes beyond ASCII's printable ones as \xHH.
    char shown[4 * format::longest_token + 1] = {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < token.size; ++i) {
        const unsigned char c = token.bytes[i];
        at += static_cast<std::size_t>(
            std::snprintf(shown + at, sizeof shown - at, c < 0x7F ? "%c" : "\\x%02X", c));
    }
    char what[200];
    (void)std::snprintf(what, sizeof what, "malformed number \"%s\", refused with error %d", shown,
                        static_cast<int>(format::malformed_number));
    report(place_of(number.from), what, number.from, number.to);
    over_ = true;
    if (quiet_ != nullptr) {
        quiet_->error = format::malformed_number;
    }
    return false;
}

void Checker::split(const Number& number) {
    // Where the reader splits a token, which matters only if its first
    // part is a number.
    if (in_.more() && *in_.at > ' ') {
        report(here(), "a number of more than 32 bytes, split after its 32nd", number.from,
               number.to);
    }
}

void Checker::element(const Which& which, const Number& number) {
    if (number.value >= 0 && number.value <= 255) {
        return;
    }
    char name[64];
    name_of(which, name, sizeof name);
    // "member 3 of group 1" is named by its value: "member 300 of group 1".
    char what[160];
    const auto taken = static_cast<unsigned>(static_cast<std::uint32_t>(number.value) & 255U);
    const long value = number.value;
    if (which.kind == Which::value) {
        (void)std::snprintf(what, sizeof what,
                            "member %ld of group %ld is outside 0 to 255, taken as element %u",
                            value, which.group, taken);
    } else {
        (void)std::snprintf(what, sizeof what,
                            "%s value %ld is outside 0 to 255, taken as element %u",
                            which.kind == Which::start ? "start" : "end", value, taken);
    }
    report(place_of(number.from), what, number.from, number.to);
}

void Checker::rest() {
    // Blanks and then an end-of-file byte end the text as a DOS editor
    // saves it; anything else there is never read, and once that is said
    // the check has nothing more to read for.
    while (!over_ && in_.more()) {
        const unsigned char c = *in_.at;
        if (c == format::end_of_file) {
            return;
        }
        if (!blank(c)) {
            report(here(), "text after the end value, which is never read", in_.offset(),
                   in_.offset() + 1);
            return;
        }
        in_.skipped(c);
        ++in_.at;
    }
}

void Checker::gather(std::int32_t g, std::int32_t value) {
    ++quiet_->values;
    const auto e = static_cast<std::uint32_t>(value) & 255U;
    std::uint64_t& word = quiet_->instance.sets[g][e / 64U];
    const std::uint64_t bit = std::uint64_t{1} << (e % 64U);
    quiet_->repeated_element |= (word & bit) != 0;
    word |= bit;
}

int Checker::run() {
    Number n;
    Number m;
    if (need({Which::count}, n) && need({Which::groups}, m)) {
        if (m.value < 0 || m.value > format::most_groups) {
            char what[96];
            (void)std::snprintf(what, sizeof what,
                                "%ld groups, outside 0 to %ld: refused with error %d",
                                static_cast<long>(m.value), static_cast<long>(format::most_groups),
                                static_cast<int>(format::too_many_groups));
            report(place_of(m.from), what, m.from, m.to);
            over_ = true;
            if (quiet_ != nullptr) {
                quiet_->error = format::too_many_groups;
            }
        }
        if (quiet_ != nullptr) {
            quiet_->groups = m.value;
            quiet_->instance.groups = over_ ? 0 : m.value;
        }
        for (std::int32_t g = 1; !over_ && g <= m.value; ++g) {
            Number k;
            if (!need({Which::size, g}, k)) {
                break;
            }
            if (k.value < 0) {
                char what[96];
                (void)std::snprintf(what, sizeof what, "group %ld has size %ld: read as empty",
                                    static_cast<long>(g), static_cast<long>(k.value));
                report(place_of(k.from), what, k.from, k.to);
            }
            if (quiet_ != nullptr && k.value == 0) {
                quiet_->empty_group = true;
            }
            for (std::int32_t i = 1; i <= k.value; ++i) {
                Number v;
                const Which which{Which::value, g, i};
                if (!need(which, v)) {
                    break;
                }
                element(which, v);
                if (quiet_ != nullptr) {
                    gather(g - 1, v.value);
                }
            }
        }
        Number a;
        Number b;
        if (need({Which::start}, a)) {
            element({Which::start}, a);
        }
        if (need({Which::end}, b)) {
            element({Which::end}, b);
            rest();
        }
        if (quiet_ != nullptr) {
            quiet_->instance.start = a.value;
            quiet_->instance.end = b.value;
        }
    }
    if (in_.failure() != 0) {
        char what[160];
        (void)std::snprintf(what, sizeof what, "the input cannot be read: %s",
                            reason(in_.failure()));
        report(here(), what, in_.offset(), in_.offset());
    }
    close_run();
    if (quiet_ != nullptr) {
        quiet_->slips = reports_;
        quiet_->failure = in_.failure();
    }
    if (write_failure_ != 0) {
        return static_cast<int>(write_failure_);
    }
    if (in_.failure() != 0) {
        return static_cast<int>(in_.failure());
    }
    return reports_ == 0 ? 0 : 1;
}

} // namespace

Looked check(const Console& console, const char* name) {
    Checker checker(console, name);
    const int status = checker.run();
    return {status, checker.written()};
}

void survey(const Console& console, Checked& checked) {
    checked = {};
    Checker checker(console, "", &checked);
    (void)checker.run();
}

} // namespace grpdist
