// grpdist --check: reads an instance by the walk that a run takes
// (format.h), with the solver's own tokenizer, in the solver's pieces, and
// reports every place where what grpdist reads differs from what the text
// plainly says. Unlike a run it reads on after the end value, since what
// stands there belongs to the check. Nothing is formatted but what is
// reported. A quiet check, an inspection, counts what it would report and
// gathers what --overview and --explain need.
#include "setters.h"
#include "system.h"
#include "text.h"

#include <cstdio>
#include <iterator>

namespace grpdist {

namespace {

using format::Field;
using format::Token;

// ---- The kinds

struct Kind {
    const char* name;
    unsigned bits;
};
constexpr Kind kind_table[] = {
    {"wrapped-value", slip::wrapped_value},
    {"negative-size", slip::negative_size},
    {"missing-numbers", slip::missing_numbers},
    {"long-token", slip::long_token},
    {"control-byte", slip::control_byte},
    {"text-after-end", slip::text_after_end},
    {"all", slip::all},
};

// A report that is no slip, and so never accepted: a run-time error, or a
// read that failed.
constexpr unsigned no_slip = 0;

} // namespace

const char* accept_kinds(const char* list, unsigned& kinds) {
    const char* at = list;
    for (;;) {
        const char* end = at;
        while (*end != '\0' && *end != ',') {
            ++end;
        }
        bool known = false;
        for (const Kind& kind : kind_table) {
            const char* n = kind.name;
            const char* c = at;
            while (c < end && *n == *c) {
                ++n;
                ++c;
            }
            if (c == end && *n == '\0') {
                kinds |= kind.bits;
                known = true;
            }
        }
        if (!known) {
            return at;
        }
        if (*end == '\0') {
            return nullptr;
        }
        at = end + 1;
    }
}

const char* kind_name(int i) {
    return i >= 0 && i < static_cast<int>(std::size(kind_table)) ? kind_table[i].name : nullptr;
}

void kinds_list(unsigned kinds, char (&to)[128]) {
    // All of them are "all"; others each by its name.
    const bool every = (kinds & slip::all) == slip::all;
    std::size_t at = 0;
    for (const Kind& kind : kind_table) {
        if (every ? kind.bits == slip::all : kind.bits != slip::all && (kinds & kind.bits) != 0) {
            at += static_cast<std::size_t>(
                std::snprintf(to + at, sizeof to - at, "%s%s", at == 0 ? "" : ",", kind.name));
        }
    }
    to[at] = '\0';
}

namespace {

class Checker;

// The input in the solver's pieces, with the line and column of the next
// byte worked out only when a report asks for them.
class Input {
  public:
    Input(const Console& console, Checker& checker)
        : at(buffer_), end(buffer_), console_(console), checker_(checker) {}

    // What the tokenizer reads (format.h): the bytes at hand.
    const unsigned char* at;  // NOLINT(cppcoreguidelines-non-private-member-variables-in-classes)
    const unsigned char* end; // NOLINT(cppcoreguidelines-non-private-member-variables-in-classes)

    // Reads the next piece: false at the end of the input, where a read
    // failed, or once the check reads no more.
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
        before_ += static_cast<std::int64_t>(size_);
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
    void close() {
        ended_ = true;
        end = at;
    }

    // Where the next byte stands, from 0.
    [[nodiscard]] std::int64_t offset() const {
        return before_ + static_cast<std::int64_t>(at - buffer_);
    }
    [[nodiscard]] std::int64_t line() const { return line_; }
    // The column of the byte at `offset`, on the current line.
    [[nodiscard]] std::int64_t column_of(std::int64_t offset) const {
        return offset - line_start_ + 1;
    }
    // The code of the read that failed, or 0.
    [[nodiscard]] long failure() const { return failure_; }

  private:
    const Console& console_;
    Checker& checker_;
    unsigned char buffer_[format::piece]{};
    std::size_t size_ = 0;
    std::int64_t before_ = 0; // bytes of the input before the buffer's
    bool ended_ = false;
    long failure_ = 0;
    std::int64_t line_ = 1;
    std::int64_t line_start_ = 0;
};

// Where a slip stands.
struct Place {
    std::int64_t line = 1;
    std::int64_t column = 1;
};

bool blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Past this many reports in a file, accepted slips among them, the check
// stops: they would only bury the first ones, and input without end ends
// the check too. A run of one slip is one report, cut at this length.
constexpr std::int64_t most_reports = 100;
constexpr std::int64_t longest_run = 65536;

// The counts that can grow with the input are 64 bits on every build, so
// that none can pass its range on any input a system can hold.
static_assert(sizeof(Findings::slips) == 8 && sizeof(Findings::values) == 8);

// The check itself, and the reader that it walks the instance with
// (format::walk): the numbers one by one, each said of where it is
// wrong.
class Checker {
  public:
    // A check that writes its reports, named `name`; or, with `found`, an
    // inspection, which counts them and gathers its findings there, reading
    // as far as `reach` says. The slips of the kinds `accepted` are taken
    // as meant.
    Checker(const Console& console, const char* name, unsigned accepted, Findings* found = nullptr,
            Reach reach = Reach::on)
        : console_(console), in_(console, *this), name_(name), accepted_(accepted),
          findings_(found), as_run_(reach == Reach::as_run) {}

    // Checks the whole instance: the exit status.
    int run();

    // The walk's reader.
    bool number(Field field, std::int32_t& value);
    void group_count_refused(std::int32_t m);
    static void begin_members(std::int32_t /*k*/) {}
    static std::int32_t scan(std::int32_t /*most*/) { return 0; }
    static void end_members(format::Elements& /*set*/) {}
    [[nodiscard]] bool exhausted() const { return over_; }
    // A member that the text gives (not one read as 0 past its end) that
    // its group holds already.
    void member(const format::Elements& set, unsigned element) {
        found_.repeated_element = found_.repeated_element || (!over_ && set.holds(element));
    }

    // A control byte between numbers.
    void control(unsigned char c);

  private:
    // Reports `what` of the kind `kind` at `place`, a slip that the bytes
    // from `from` to `to` make. The same slip again on the bytes straight
    // after, while the run is not over, only lengthens the report; any
    // other writes it out.
    void report(Place place, const char* what, unsigned kind, std::int64_t from, std::int64_t to);
    // Writes out the report that is still open.
    void close_run();
    // Begins a line of `err` with the name and `place`.
    Text& at(Text& err, Place place) const {
        err.name(name_) << ":" << place.line << ":" << place.column << ": ";
        return err;
    }

    // Where the byte at `offset` stands, on the current line.
    [[nodiscard]] Place place_of(std::int64_t offset) const {
        return {in_.line(), in_.column_of(offset)};
    }
    [[nodiscard]] Place here() const { return place_of(in_.offset()); }

    void missing(const Field& field);
    void malformed(const Token& token);
    // Reports a value of `field` that lies outside 0 to 255, with the
    // element that it is taken as.
    void wrapped(const Field& field, std::int32_t value);
    // Where the last token was one of 32 bytes, whether the reader split
    // it: the byte after it starts a number. It is looked at once the
    // token's own slips, which stand before it, are said, and read in
    // only where `may_read` (as the run reads it for the next number).
    void look_for_split(bool may_read);

    // Reads on after the end value, which grpdist never reads.
    void read_after_end();

    const Console& console_;
    Input in_;
    const char* name_;
    unsigned accepted_;
    Findings* findings_;
    bool as_run_;
    Findings found_;
    std::int64_t reports_ = 0; // accepted ones too, and run-time errors
    std::int64_t shown_ = 0;   // the slips that are not accepted
    bool wrong_ = false;       // a report that is not accepted, a slip or not
    bool over_ = false;        // no more numbers to be had
    bool stopped_ = false;

    // The last token: where it starts and ends, and whether it was one of
    // 32 bytes that may have been split.
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    bool full_token_ = false;

    // The report still open: its text and kind, where it started and last
    // stood, and how many slips it holds.
    char open_[256]{};
    unsigned open_kind_ = no_slip;
    Place first_;
    Place last_;
    std::int64_t run_ = 0;
    std::int64_t run_end_ = 0; // where the bytes of the run's last slip end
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
    const std::int64_t run = run_;
    run_ = 0;
    ++reports_;
    if ((open_kind_ & accepted_) != 0) {
        return;
    }
    wrong_ = true;
    if (open_kind_ != no_slip) {
        ++shown_;
    }
    if (findings_ == nullptr && failed_write() == 0) {
        Text err(console_, standard_error);
        at(err, first_) << open_;
        if (run > 1) {
            err << " (" << run << " in a row, to " << last_.line << ":" << last_.column << ")";
        }
        err << "\n";
    }
}

void Checker::report(Place place, const char* what, unsigned kind, std::int64_t from,
                     std::int64_t to) {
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
    // An inspection as a run reads counts every slip that the run reads;
    // the others stop where the check does, as after a report that could
    // not be written.
    if (!as_run_ && (reports_ == most_reports || failed_write() != 0)) {
        if (findings_ == nullptr && failed_write() == 0) {
            Text err(console_, standard_error);
            at(err, place) << most_reports << " slips already; the check stops here\n";
        }
        wrong_ = stopped_ = over_ = true;
        in_.close();
        return;
    }
    std::size_t i = 0;
    for (; what[i] != '\0' && i < sizeof open_ - 1; ++i) {
        open_[i] = what[i];
    }
    open_[i] = '\0';
    open_kind_ = kind;
    first_ = last_ = place;
    run_ = 1;
    run_end_ = to;
}

void Checker::control(unsigned char c) {
    found_.control_byte = true;
    char what[48];
    (void)std::snprintf(what, sizeof what, "control byte 0x%02X between numbers", c);
    report(here(), what, slip::control_byte, in_.offset(), in_.offset() + 1);
}

// The name of `field` in a message.
void name_of(const Field& field, char* to, std::size_t room) {
    switch (field.kind) {
    case Field::count:
        (void)std::snprintf(to, room, "%s", "the count N");
        break;
    case Field::groups:
        (void)std::snprintf(to, room, "%s", "the group count M");
        break;
    case Field::size:
        (void)std::snprintf(to, room, "the size of group %ld", static_cast<long>(field.group));
        break;
    case Field::member:
        (void)std::snprintf(to, room, "member %ld of group %ld", static_cast<long>(field.index),
                            static_cast<long>(field.group));
        break;
    case Field::start:
        (void)std::snprintf(to, room, "%s", "the start value");
        break;
    case Field::end:
        (void)std::snprintf(to, room, "%s", "the end value");
        break;
    }
}

bool Checker::number(Field field, std::int32_t& value) {
    value = 0;
    // The run reads on now for this number, and so may the check.
    look_for_split(true);
    if (over_) {
        // Every number after the end of the input reads as 0.
        return !stopped_;
    }
    Token token; // NOLINT(cppcoreguidelines-pro-type-member-init): filled as it is read
    const bool got = format::next_token(in_, token);
    if (in_.failure() != 0 || stopped_) {
        // A read that fails stops the walk where it stops a run's.
        over_ = true;
        return false;
    }
    if (!got) {
        missing(field);
        over_ = true;
        return !stopped_;
    }
    to_ = in_.offset();
    from_ = to_ - static_cast<std::int64_t>(token.size);
    if (!format::value_of(token, value)) {
        malformed(token);
        value = 0;
        return false;
    }
    found_.hex_number = found_.hex_number || format::is_hex(token);
    switch (field.kind) {
    case Field::groups:
        found_.groups = value;
        break;
    case Field::size:
        if (!found_.sized || value < found_.least_size) {
            found_.least_size = value;
        }
        if (!found_.sized || value > found_.most_size) {
            found_.most_size = value;
        }
        found_.sized = true;
        found_.empty_group = found_.empty_group || value == 0;
        if (value < 0) {
            found_.negative_size = true;
            char what[96];
            (void)std::snprintf(what, sizeof what, "group %ld has size %ld: read as empty",
                                static_cast<long>(field.group), static_cast<long>(value));
            report(place_of(from_), what, slip::negative_size, from_, to_);
        }
        break;
    case Field::member:
        ++found_.values;
        [[fallthrough]];
    case Field::start:
    case Field::end:
        wrapped(field, value);
        break;
    case Field::count:
        break;
    }
    full_token_ = token.size == format::longest_token;
    return !stopped_;
}

void Checker::look_for_split(bool may_read) {
    if (!full_token_) {
        return;
    }
    full_token_ = false;
    if ((in_.at < in_.end || (may_read && in_.more())) && !format::ends_token(*in_.at)) {
        found_.long_token = true;
        report(here(), "a number of more than 32 bytes, split after its 32nd", slip::long_token,
               from_, to_);
    }
}

void Checker::group_count_refused(std::int32_t m) {
    char what[96];
    (void)std::snprintf(what, sizeof what, "%ld groups, outside 0 to %ld: refused with error %d",
                        static_cast<long>(m), static_cast<long>(format::most_groups),
                        static_cast<int>(format::too_many_groups));
    report(place_of(from_), what, no_slip, from_, to_);
    // A run reads no further; the check may.
    look_for_split(!as_run_);
    over_ = true;
    found_.error = format::too_many_groups;
}

void Checker::missing(const Field& field) {
    char name[64];
    name_of(field, name, sizeof name);
    // The input has ended, or the end-of-file mark stands in front of it:
    // no byte is read either way.
    const bool mark = in_.more();
    found_.missing_numbers = true;
    found_.eof_mark = found_.eof_mark || mark;
    char what[160];
    (void)std::snprintf(what, sizeof what, "%s %s; from there on every number reads as 0",
                        mark ? "an end-of-file byte before" : "the input ends before", name);
    report(here(), what, slip::missing_numbers, in_.offset(), in_.offset());
}

void Checker::malformed(const Token& token) {
    // The token as text, its bytes beyond ASCII's printable ones as \xHH.
    char shown[4 * format::longest_token + 1] = {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < token.size; ++i) {
        const unsigned char c = token.bytes[i];
        at += static_cast<std::size_t>(
            std::snprintf(shown + at, sizeof shown - at, c < 0x7F ? "%c" : "\\x%02X", c));
    }
    // A file that an editor saved with a UTF-8 byte-order mark starts with
    // one, which a run takes as part of its first number.
    const bool marked = from_ == 0 && token.size >= 3 && token.bytes[0] == 0xEF &&
                        token.bytes[1] == 0xBB && token.bytes[2] == 0xBF;
    char what[240];
    (void)std::snprintf(what, sizeof what, "%smalformed number \"%s\", refused with error %d",
                        marked ? "a UTF-8 byte-order mark, read as the start of " : "", shown,
                        static_cast<int>(format::malformed_number));
    report(place_of(from_), what, no_slip, from_, to_);
    over_ = true;
    found_.error = format::malformed_number;
}

void Checker::wrapped(const Field& field, std::int32_t value) {
    if (value >= 0 && value <= 255) {
        return;
    }
    found_.wrapped_value = true;
    // "member 3 of group 1" is named by its value: "member 300 of group 1".
    char what[160];
    const unsigned taken = format::element_of(value);
    const long shown = value;
    if (field.kind == Field::member) {
        (void)std::snprintf(what, sizeof what,
                            "member %ld of group %ld is outside 0 to 255, taken as element %u",
                            shown, static_cast<long>(field.group), taken);
    } else {
        (void)std::snprintf(what, sizeof what,
                            "%s value %ld is outside 0 to 255, taken as element %u",
                            field.kind == Field::start ? "start" : "end", shown, taken);
    }
    report(place_of(from_), what, slip::wrapped_value, from_, to_);
}

void Checker::read_after_end() {
    look_for_split(true);
    // Blanks and then an end-of-file byte end the text as a DOS editor
    // saves it; anything else there is never read, and once that is said
    // the check has nothing more to read for.
    while (!over_ && in_.more()) {
        const unsigned char c = *in_.at;
        if (c == format::end_of_file) {
            found_.eof_mark = true;
            return;
        }
        if (!blank(c)) {
            found_.text_after_end = true;
            report(here(), "text after the end value, which is never read", slip::text_after_end,
                   in_.offset(), in_.offset() + 1);
            return;
        }
        in_.skipped(c);
        ++in_.at;
    }
}

int Checker::run() {
    const format::Stop stop = format::walk(*this, found_.instance);
    if (stop == format::Stop::none && !as_run_) {
        read_after_end();
    }
    if (in_.failure() != 0) {
        char what[160];
        (void)std::snprintf(what, sizeof what, "the input cannot be read: %s",
                            system::reason(in_.failure()));
        report(here(), what, no_slip, in_.offset(), in_.offset());
    }
    close_run();
    if (findings_ != nullptr) {
        found_.slips = shown_;
        found_.stopped = stopped_;
        found_.stop = stop;
        found_.failure = in_.failure();
        *findings_ = found_;
    }
    if (in_.failure() != 0) {
        return static_cast<int>(in_.failure());
    }
    return wrong_ ? 1 : 0;
}

} // namespace

int check(const Console& console, const char* name, unsigned accepted) {
    Checker checker(console, name, accepted);
    return checker.run();
}

void inspect(const Console& console, Findings& found, Reach reach, unsigned accepted) {
    Checker checker(console, "", accepted, &found, reach);
    (void)checker.run();
}

} // namespace grpdist
