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

namespace grpdist {

namespace {

using format::Field;
using format::Token;

// A report that is no slip, and so never accepted: a run-time error, or a
// read that failed.
constexpr unsigned no_slip = 0;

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
    unsigned char buffer_[format::read_size]{};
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

// The separators between two numbers, as --strict holds them to the
// layout that the format is written in: the bytes of a gap are spaces
// but for those noted, of which the first few are kept.
class Gap {
  public:
    // How a gap departs from the layout, at the byte where it first does.
    enum Departure {
        fits,
        blank_at_start,  // a blank at the start of a line
        empty_line,      // a line with nothing on it
        second_space,    // two spaces between numbers
        tab,             // a tab where one space stands
        line_end,        // a line end where one space stands
        lone_blank,      // a blank where a line end stands
        trailing_blank,  // a blank at the end of a line
        carriage_return, // a line that ends in CR LF
        no_line_end,     // a last line without its line end
        after_last,      // anything after the last line
    };
    // What the layout has there: nothing, before the first number; one
    // space; one line end; or one line end and then the end of the text.
    enum Expect { nothing, one_space, new_line, last_line };

    void begin(std::int64_t from, Place at) {
        from_ = from;
        start_ = at;
        noted_ = 0;
        line_ends_ = false;
    }
    void note(std::int64_t offset, Place at, unsigned char byte) {
        if (noted_ < most_noted) {
            noted_bytes_[noted_++] = {offset, at, byte};
        }
        line_ends_ = line_ends_ || byte == '\n';
    }

    // Judges the gap up to `to`, where the next number starts or the text
    // ends, `marked` where an end-of-file byte stands there: how it
    // departs, and the offset where it does.
    [[nodiscard]] Departure judge(Expect expect, std::int64_t to, bool marked,
                                  std::int64_t& where) const;

    // Where the byte at `offset` of the gap stands.
    [[nodiscard]] Place place(std::int64_t offset) const {
        Place at = start_;
        at.column += offset - from_;
        for (int i = 0; i < noted_; ++i) {
            if (noted_bytes_[i].offset < offset && noted_bytes_[i].byte == '\n') {
                at = {noted_bytes_[i].place.line + 1, offset - noted_bytes_[i].offset};
            }
        }
        return at;
    }

  private:
    struct Noted {
        std::int64_t offset;
        Place place;
        unsigned char byte;
    };
    [[nodiscard]] unsigned char byte(std::int64_t offset) const {
        for (int i = 0; i < noted_; ++i) {
            if (noted_bytes_[i].offset == offset) {
                return noted_bytes_[i].byte;
            }
        }
        return ' ';
    }

    static constexpr int most_noted = 4;
    std::int64_t from_ = 0;
    Place start_;
    Noted noted_bytes_[most_noted] = {};
    int noted_ = 0;
    bool line_ends_ = false;
};

Gap::Departure Gap::judge(Expect expect, std::int64_t to, bool marked, std::int64_t& where) const {
    const std::int64_t size = to - from_;
    where = from_;
    // A token split after 32 bytes has no gap, and a control byte is a
    // slip of its own.
    if (size == 0) {
        return expect == last_line ? no_line_end : fits;
    }
    const unsigned char first = byte(from_);
    const unsigned char second = size > 1 ? byte(from_ + 1) : 0;
    if (!blank(first)) {
        return fits;
    }
    switch (expect) {
    case nothing:
        return first == '\n' ? empty_line : first == '\r' ? carriage_return : blank_at_start;
    case one_space:
        if (first != ' ') {
            return first == '\t' ? tab : first == '\r' ? carriage_return : line_end;
        }
        where = from_ + 1;
        return size == 1        ? fits
               : second == ' '  ? second_space
               : second == '\t' ? tab
               : second == '\r' ? carriage_return
               : second == '\n' ? line_end
                                : fits;
    case new_line:
    case last_line:
        if (first == ' ' || first == '\t') {
            return line_ends_ ? trailing_blank : lone_blank;
        }
        if (first == '\r') {
            return carriage_return;
        }
        where = from_ + 1;
        if (expect == last_line) {
            return size > 1 || marked ? after_last : fits;
        }
        return size == 1 || !blank(second)       ? fits
               : second == ' ' || second == '\t' ? blank_at_start
                                                 : empty_line;
    }
    return fits;
}

// What a report says: one of these, with what it names. It is written
// out only once its run is over, and it is the same slip as another where
// it says the same of the same.
enum class What {
    control_byte, // `value`, a byte, between numbers
    input_ends,   // before `field`
    mark_before,  // an end-of-file byte before `field`
    group_count,  // `value` groups, a run-time error
    negative,     // the size `value` of group `field.group`
    wrapped,      // `value` of `field`, outside 0 to 255
    split,        // a token of `value` bytes, more than 32, split here
    malformed,    // `token`, a run-time error; `marked` where a UTF-8 mark begins it
    text_after,   // text after the end value
    unreadable,   // a read failed, with the system's `code`
    // What --strict adds.
    layout, // a departure of the kind `value` (of Gap::Departure) from the layout, before `field`
    form,   // `token` of `field` not in plain decimal, for the reason `value` (of Form)
    bounds, // `value` of `field` outside its bounds
};

// Why a token is not in plain decimal.
enum class Form { plus, leading_zero, minus_zero, hex };

struct Said {
    What what = What::control_byte;
    Field field{};
    std::int64_t value = 0;
    Token token{};
    bool marked = false;
    long code = 0;
};

// The kind of slip that a report is, or no_slip.
unsigned kind_of(What what) {
    switch (what) {
    case What::control_byte:
        return slip::control_byte;
    case What::input_ends:
    case What::mark_before:
        return slip::missing_numbers;
    case What::negative:
        return slip::negative_size;
    case What::wrapped:
        return slip::wrapped_value;
    case What::split:
        return slip::long_token;
    case What::text_after:
        return slip::text_after_end;
    case What::layout:
        return slip::layout;
    case What::form:
        return slip::number_form;
    case What::bounds:
        return slip::bounds;
    case What::group_count:
    case What::malformed:
    case What::unreadable:
        break;
    }
    return no_slip;
}

bool same(const Said& a, const Said& b) {
    if (a.what != b.what || a.field.kind != b.field.kind || a.field.group != b.field.group ||
        a.field.index != b.field.index || a.value != b.value || a.marked != b.marked ||
        a.code != b.code || a.token.size != b.token.size) {
        return false;
    }
    for (std::size_t i = 0; i < a.token.size; ++i) {
        if (a.token.bytes[i] != b.token.bytes[i]) {
            return false;
        }
    }
    return true;
}

// The name of `field` in a report; a member is an element where a report
// speaks as a validator does, of the format's fields.
void write_field(Text& out, const Field& field, bool as_field = false) {
    switch (field.kind) {
    case Field::count:
        out << "the count N";
        break;
    case Field::groups:
        out << "the group count M";
        break;
    case Field::size:
        out << "the size of group " << field.group;
        break;
    case Field::member:
        out << (as_field ? "element " : "member ") << field.index << " of group " << field.group;
        break;
    case Field::start:
        out << "the start value";
        break;
    case Field::end:
        out << "the end value";
        break;
    }
}

// The bounds of a field's value in the format: of a count, a size, or
// an element.
struct Limits {
    std::int64_t least;
    std::int64_t most;
};
Limits limits_of(const Field& field) {
    switch (field.kind) {
    case Field::count:
        return {0, 2147483647};
    case Field::groups:
        return {0, format::most_groups};
    case Field::size:
        return {0, 256};
    case Field::member:
    case Field::start:
    case Field::end:
        break;
    }
    return {0, 255};
}

// Where a gap stands, and how it departs from the layout: "before the
// group count M: a tab where one space stands".
void write_departure(Text& out, const Said& said) {
    static const char* const texts[] = {
        "",
        "a blank at the start of a line",
        "an empty line",
        "a second space between two numbers",
        "a tab where one space stands",
        "a line end where one space stands",
        "a blank where a line end stands",
        "a blank at the end of a line",
        "a carriage return; a line ends with a line feed alone",
        "the last line without its line end",
        "more after the end of the last line",
    };
    if (said.marked) {
        out << "after the end value: ";
    } else if (said.value != Gap::no_line_end && said.value != Gap::after_last) {
        out << "before ";
        write_field(out, said.field, true);
        out << ": ";
    }
    out << texts[said.value];
}

void write_said(Text& out, const Said& said) {
    switch (said.what) {
    case What::control_byte:
        out << "control byte 0x";
        out.hex(static_cast<std::uint64_t>(said.value), 2) << " between numbers";
        return;
    case What::input_ends:
    case What::mark_before:
        out << (said.what == What::mark_before ? "an end-of-file byte before "
                                               : "the input ends before ");
        write_field(out, said.field);
        out << "; from there on every number reads as 0";
        return;
    case What::group_count:
        out << said.value << " groups, outside 0 to " << format::most_groups
            << ": refused with error " << format::too_many_groups;
        return;
    case What::negative:
        out << "group " << said.field.group << " has size " << said.value << ": read as empty";
        return;
    case What::wrapped:
        // "member 3 of group 1" is named by its value: "member 300 of group 1".
        if (said.field.kind == Field::member) {
            out << "member " << said.value << " of group " << said.field.group;
        } else {
            out << (said.field.kind == Field::start ? "start value " : "end value ") << said.value;
        }
        out << " is outside 0 to 255, taken as element "
            << format::element_of(static_cast<std::int32_t>(said.value));
        return;
    case What::split: {
        constexpr auto longest = static_cast<std::int64_t>(format::longest_token);
        out << "a number of " << said.value << " bytes, split here after its 32nd: read as "
            << (said.value + longest - 1) / longest << " numbers";
        return;
    }
    case What::malformed:
        // The token as text, its bytes beyond ASCII's printable ones as \xHH.
        if (said.marked) {
            out << "a UTF-8 byte-order mark, read as the start of ";
        }
        out << "malformed number \"";
        for (std::size_t i = 0; i < said.token.size; ++i) {
            const unsigned char c = said.token.bytes[i];
            if (c < 0x7F) {
                out.bytes(&c, 1);
            } else {
                out << "\\x";
                out.hex(c, 2);
            }
        }
        out << "\", refused with error " << format::malformed_number;
        return;
    case What::text_after:
        out << "text after the end value, which is never read";
        return;
    case What::unreadable:
        out << "the input cannot be read: " << system::reason(said.code);
        return;
    case What::layout:
        write_departure(out, said);
        return;
    case What::form:
        write_field(out, said.field, true);
        out << " is written \"";
        out.bytes(said.token.bytes, said.token.size);
        out << (said.value == static_cast<int>(Form::plus)           ? "\", with a plus sign"
                : said.value == static_cast<int>(Form::leading_zero) ? "\", with a leading zero"
                : said.value == static_cast<int>(Form::minus_zero)   ? "\", as minus zero"
                                                                     : "\", in hexadecimal");
        return;
    case What::bounds: {
        const Limits limits = limits_of(said.field);
        write_field(out, said.field, true);
        out << " is " << said.value << ", outside " << limits.least << " to " << limits.most;
        return;
    }
    }
}

// Past this many reports in a file the check stops: they would only bury
// the first ones, and input without end ends the check too. Accepted
// slips are not reported, and so never stop it: an instance whose slips
// are all accepted is read to its end, as a run reads it. A run of one
// slip is one report, cut at this length.
constexpr std::int64_t most_reports = 100;
constexpr std::int64_t longest_row = 65536;

// The counts that can grow with the input are 64 bits on every build, so
// that none can pass its range on any input a system can hold.
static_assert(sizeof(Findings::slips) == 8 && sizeof(Findings::values) == 8);

// The values outside 0 to 255 of one instance, as they stand, each with
// the groups that hold it: a table of fixed room, so that a reading that
// keeps values whole needs no allocation. A bounded instance has at most
// 25,600 values; past that many the table is full.
class WideValues {
  public:
    // Adds `value` to group `g` (from 0): false where the table is full.
    bool add(std::int32_t value, int g) {
        Slot* slot = find(value);
        if (!slot->used) {
            if (count_ == most) {
                return false;
            }
            slot->used = true;
            slot->value = value;
            used_[count_++] = static_cast<std::uint16_t>(slot - slots_);
        }
        slot->groups.add(static_cast<unsigned>(g));
        return true;
    }

    // The groups that hold `value`.
    format::Elements holders(std::int32_t value) {
        const Slot* slot = find(value);
        return slot->used ? slot->groups : format::Elements{};
    }

    // Adds to `meets[g]` every group that shares a value with group g.
    void meetings(format::Elements* meets) const {
        for (int i = 0; i < count_; ++i) {
            const format::Elements& groups = slots_[used_[i]].groups;
            for (unsigned g = 0; g < format::most_groups; ++g) {
                if (groups.holds(g)) {
                    for (unsigned w = 0; w < 4; ++w) {
                        meets[g].words[w] |= groups.words[w];
                    }
                }
            }
        }
    }

    // Empties the table for the next instance.
    void clear() {
        for (int i = 0; i < count_; ++i) {
            slots_[used_[i]] = Slot{};
        }
        count_ = 0;
    }

  private:
    static constexpr int most = 25600;
    static constexpr unsigned room = 32768; // a power of 2, some way above `most`
    struct Slot {
        std::int32_t value = 0;
        bool used = false;
        format::Elements groups = {};
    };

    // The slot of `value`, or the free one where it would go.
    Slot* find(std::int32_t value) {
        unsigned at = (static_cast<std::uint32_t>(value) * 2654435761U) >> 17U;
        while (slots_[at].used && slots_[at].value != value) {
            at = (at + 1) & (room - 1);
        }
        return &slots_[at];
    }

    Slot slots_[room];
    std::uint16_t used_[most] = {};
    int count_ = 0;
};

// One table serves every check, one instance at a time.
WideValues wide_values;

bool members_at_once = true;

// The check itself, and the reader that it walks the instance with
// (format::walk): the numbers one by one, each said of where it is
// wrong.
class Checker {
  public:
    // A check that writes its reports, named `name`; or, with `found`, an
    // inspection, which counts them and gathers its findings there, reading
    // as far as `reach` says. The slips of the kinds `accepted` are taken
    // as meant.
    Checker(const Console& console, const char* name, Rules rules, Findings* found = nullptr,
            Reach reach = Reach::on)
        : console_(console), in_(console, *this), name_(name), accepted_(rules.accepted),
          strict_(rules.strict), findings_(found), as_run_(reach == Reach::as_run) {
        gap_.begin(0, {});
    }

    // Checks the whole instance: the exit status.
    int run();

    // The walk's reader.
    bool number(Field field, std::int32_t& value);
    // The same for every number, through the tokenizer.
    bool read_number(Field field, std::int32_t& value);
    void group_count_refused(std::int32_t m);
    void begin_members(std::int32_t k) {
        left_ = k;
        members_ = nullptr;
    }
    static std::int32_t scan(std::int32_t /*most*/) { return 0; }
    static void end_members(format::Elements& /*set*/) {}
    // Once the input is over, the rest of a group's members read as 0:
    // two of them, or one where the group holds 0, repeat an element.
    bool exhausted() {
        if (over_ && findings_ != nullptr && left_ > 0) {
            found_.repeated_element =
                found_.repeated_element || left_ > 1 || (members_ != nullptr && members_->holds(0));
            keep_whole(0);
        }
        return over_;
    }
    // A member read, the text's or a 0 past its end: one that its group
    // holds already is repeated; and a reading that keeps values whole
    // sees it as it stands.
    void member(const format::Elements& set, std::int32_t value) {
        if (findings_ == nullptr) {
            return; // --check says nothing of either
        }
        --left_;
        members_ = &set;
        const unsigned element = format::element_of(value);
        found_.repeated_element = found_.repeated_element || set.holds(element);
        keep_whole(value);
    }

    // A separator other than a space, at the byte at hand; and a control
    // byte among them.
    void separator(unsigned char c) {
        if (strict_) {
            gap_.note(in_.offset(), here(), c);
        }
    }
    void control(unsigned char c);

  private:
    // A member `value` of the group being read, as a reading that keeps
    // values whole sees it.
    void keep_whole(std::int32_t value) {
        if (value >= 0 && value <= 255) {
            found_.plain[group_ - 1].add(static_cast<unsigned>(value));
        } else if (!wide_values.add(value, group_ - 1)) {
            found_.wide_lost = true;
        }
    }

    // Gathers what the reading that keeps values whole has seen, once the
    // walk is over.
    void gather_whole();

    // Reports `said` at `place`, of what the bytes from `from` to `to`
    // make. The same slip again on the bytes straight after, while the run
    // is not over, only lengthens the report; any other writes it out.
    void report(Place place, const Said& said, std::int64_t from, std::int64_t to);
    // Writes out the report that is still open.
    void write_open();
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
    // A number of `field` that the input ends before, read as 0: a group
    // size of 0 is an empty group.
    void read_as_0(const Field& field) {
        found_.empty_group = found_.empty_group || field.kind == Field::size;
    }
    void malformed(const Token& token);
    // Reports a value of `field` that lies outside 0 to 255, with the
    // element that it is taken as.
    void wrapped(const Field& field, std::int32_t value);
    // Where the last token was one of 32 bytes, whether the reader split
    // it: the byte after it starts a number. It is looked at once the
    // token's own slips, which stand before it, are said, and read in
    // only where `may_read` (as the run reads it for the next number).
    void look_for_split(bool may_read);
    // The token just read, as a piece of a long one that was split: the
    // long one is said once its last piece is read, before the piece's
    // own slips, with how many numbers it is read as.
    void piece_read();
    // Says the long token that was split, if one was.
    void end_long();

    // Reads on after the end value, which grpdist never reads.
    void read_after_end();

    // What --strict adds: the gap before `field`, which starts at
    // `to`, held to what the layout has there; and the token, a value of
    // `field`, held to plain decimal and the field's bounds.
    void judge_gap(Gap::Expect expect, const Field& field, std::int64_t to, bool marked = false);
    void judge_token(const Field& field, const Token& token, std::int32_t value);

    const Console& console_;
    Input in_;
    const char* name_;
    unsigned accepted_;
    bool strict_;
    Findings* findings_;
    bool as_run_;
    Gap gap_; // before the next number
    Findings found_;
    std::int64_t reports_ = 0; // those written, run-time errors among them
    std::int64_t shown_ = 0;   // the slips that are not accepted
    bool wrong_ = false;       // a report that is not accepted, a slip or not
    bool over_ = false;        // no more numbers to be had
    bool stopped_ = false;
    std::int32_t group_ = 0;                    // whose size or members are being read, from 1
    std::int32_t left_ = 0;                     // the members of that group still to be read
    const format::Elements* members_ = nullptr; // those read of it, where any are

    // The last token: where it starts and ends, and whether it was one of
    // 32 bytes that may have been split.
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    bool full_token_ = false;
    // A token of more than 32 bytes that the reader splits: where it
    // starts (or -1 for none), where its pieces read so far end, and
    // where it was first split.
    std::int64_t long_from_ = -1;
    std::int64_t long_to_ = 0;
    Place long_place_;

    // The report still open: what it says, where it started and last
    // stood, and how many slips it holds.
    Said open_;
    Place first_;
    Place last_;
    std::int64_t in_row_ = 0;
    std::int64_t row_end_ = 0; // where the bytes of the run's last slip end
};

void Input::skipped(unsigned char c) {
    checker_.separator(c);
    if (c == '\n') {
        ++line_;
        line_start_ = offset() + 1;
    } else if (!blank(c)) {
        checker_.control(c);
    }
}

void Checker::write_open() {
    if (in_row_ == 0) {
        return;
    }
    const std::int64_t in_row = in_row_;
    in_row_ = 0;
    const unsigned kind = kind_of(open_.what);
    found_.kinds |= kind;
    if ((kind & accepted_) != 0) {
        return;
    }
    ++reports_;
    wrong_ = true;
    if (kind != no_slip) {
        ++shown_;
    }
    if (findings_ == nullptr && failed_write() == 0) {
        Text err(console_, standard_error);
        write_said(at(err, first_), open_);
        if (in_row > 1) {
            err << " (" << in_row << " in a row, to " << last_.line << ":" << last_.column << ")";
        }
        err << "\n";
    }
}

void Checker::report(Place place, const Said& said, std::int64_t from, std::int64_t to) {
    if (stopped_) {
        return;
    }
    if (in_row_ > 0 && in_row_ < longest_row && from == row_end_ && same(open_, said)) {
        ++in_row_;
        last_ = place;
        row_end_ = to;
        return;
    }
    write_open();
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
    open_ = said;
    first_ = last_ = place;
    in_row_ = 1;
    row_end_ = to;
}

void Checker::control(unsigned char c) {
    found_.control_byte = true;
    Said said;
    said.what = What::control_byte;
    said.value = c;
    report(here(), said, in_.offset(), in_.offset() + 1);
}

bool Checker::number(Field field, std::int32_t& value) {
    // Most numbers of an instance are members of one to three digits,
    // each an element, after spaces: those are taken here at once, where
    // they stand whole in the bytes at hand; anything else, the layout's
    // gaps under --strict and a token split before among them, is read
    // through the tokenizer below.
    if (members_at_once && field.kind == Field::member && !strict_ && !full_token_ && !over_ &&
        long_from_ < 0) {
        const unsigned char* p = in_.at;
        while (p < in_.end && *p == ' ') {
            ++p;
        }
        const unsigned char* first = p;
        std::uint32_t v = 0;
        while (p < in_.end && p - first < 3 && static_cast<unsigned>(*p - '0') <= 9U) {
            v = v * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        if (p > first && p < in_.end && format::ends_token(*p) && v <= 255) {
            in_.at = p;
            to_ = in_.offset();
            from_ = to_ - (p - first);
            ++found_.values;
            value = static_cast<std::int32_t>(v);
            return true;
        }
    }
    return read_number(field, value);
}

bool Checker::read_number(Field field, std::int32_t& value) {
    value = 0;
    if (field.kind == Field::size) {
        group_ = field.group;
    }
    // The run reads on now for this number, and so may the check.
    look_for_split(true);
    if (over_) {
        // Every number after the end of the input reads as 0.
        read_as_0(field);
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
        read_as_0(field);
        return !stopped_;
    }
    to_ = in_.offset();
    from_ = to_ - static_cast<std::int64_t>(token.size);
    piece_read();
    if (!format::value_of(token, value)) {
        malformed(token);
        value = 0;
        return false;
    }
    if (strict_) {
        const bool line_starts = field.kind == Field::size || field.kind == Field::start;
        judge_gap(field.kind == Field::count ? Gap::nothing
                  : line_starts              ? Gap::new_line
                                             : Gap::one_space,
                  field, from_);
        gap_.begin(to_, place_of(to_));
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
            Said said;
            said.what = What::negative;
            said.field = field;
            said.value = value;
            report(place_of(from_), said, from_, to_);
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
    if (strict_) {
        judge_token(field, token, value);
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
        if (long_from_ < 0) {
            long_from_ = from_;
            long_place_ = here();
        }
        long_to_ = to_;
        return;
    }
    end_long();
}

void Checker::piece_read() {
    if (long_from_ < 0 || from_ != long_to_) {
        return;
    }
    long_to_ = to_;
    if (to_ - from_ < static_cast<std::int64_t>(format::longest_token)) {
        end_long();
    }
}

void Checker::end_long() {
    if (long_from_ < 0) {
        return;
    }
    Said said;
    said.what = What::split;
    said.value = long_to_ - long_from_;
    const std::int64_t from = long_from_;
    long_from_ = -1;
    report(long_place_, said, from, long_to_);
}

void Checker::group_count_refused(std::int32_t m) {
    Said said;
    said.what = What::group_count;
    said.value = m;
    report(place_of(from_), said, from_, to_);
    // A run reads no further; the check may.
    look_for_split(!as_run_);
    over_ = true;
    found_.error = format::too_many_groups;
}

void Checker::missing(const Field& field) {
    // The input has ended, or the end-of-file mark stands in front of it:
    // no byte is read either way.
    const bool mark = in_.more();
    found_.missing_numbers = true;
    found_.eof_mark = found_.eof_mark || mark;
    Said said;
    said.what = mark ? What::mark_before : What::input_ends;
    said.field = field;
    report(here(), said, in_.offset(), in_.offset());
}

void Checker::malformed(const Token& token) {
    Said said;
    said.what = What::malformed;
    said.token = token;
    // A file that an editor saved with a UTF-8 byte-order mark starts with
    // one, which a run takes as part of its first number.
    said.marked = from_ == 0 && token.size >= 3 && token.bytes[0] == 0xEF &&
                  token.bytes[1] == 0xBB && token.bytes[2] == 0xBF;
    report(place_of(from_), said, from_, to_);
    over_ = true;
    found_.error = format::malformed_number;
}

void Checker::wrapped(const Field& field, std::int32_t value) {
    if (value >= 0 && value <= 255) {
        return;
    }
    found_.wrapped_value = true;
    Said said;
    said.what = What::wrapped;
    said.field = field;
    said.value = value;
    report(place_of(from_), said, from_, to_);
}

void Checker::read_after_end() {
    look_for_split(true);
    if (long_from_ >= 0) {
        // The rest of a long end value is never read: how long it is
        // tells how many numbers the reader would make of it.
        const std::int64_t at = in_.offset();
        std::int64_t length = 0;
        while (in_.more() && !format::ends_token(in_.at[0])) {
            ++in_.at;
            ++length;
        }
        long_to_ += length;
        end_long();
        found_.text_after_end = true;
        Said said;
        said.what = What::text_after;
        report(place_of(at), said, at, at + 1);
        return;
    }
    // Blanks and then an end-of-file byte end the text as a DOS editor
    // saves it; anything else there is never read, and once that is said
    // the check has nothing more to read for.
    while (!over_ && in_.more()) {
        const unsigned char c = *in_.at;
        if (c == format::end_of_file) {
            found_.eof_mark = true;
            if (strict_) {
                judge_gap(Gap::last_line, {Field::end}, in_.offset(), true);
            }
            return;
        }
        if (!blank(c)) {
            found_.text_after_end = true;
            Said said;
            said.what = What::text_after;
            report(here(), said, in_.offset(), in_.offset() + 1);
            return;
        }
        in_.skipped(c);
        ++in_.at;
    }
    if (strict_ && !over_) {
        judge_gap(Gap::last_line, {Field::end}, in_.offset());
    }
}

void Checker::judge_gap(Gap::Expect expect, const Field& field, std::int64_t to, bool marked) {
    std::int64_t where = 0;
    const Gap::Departure departure = gap_.judge(expect, to, marked, where);
    if (departure != Gap::fits) {
        Said said;
        said.what = What::layout;
        said.field = field;
        said.value = departure;
        // After the end value, no field follows.
        said.marked = expect == Gap::last_line && departure != Gap::no_line_end &&
                      departure != Gap::after_last;
        report(gap_.place(where), said, where, where + 1);
    }
}

void Checker::judge_token(const Field& field, const Token& token, std::int32_t value) {
    // Plain decimal: digits, a minus sign before a value below 0, and no
    // zero in front.
    const bool sign = token.bytes[0] == '+' || token.bytes[0] == '-';
    const std::size_t first = sign ? 1 : 0;
    Said said;
    said.field = field;
    said.token = token;
    said.what = What::form;
    if (format::is_hex(token)) {
        said.value = static_cast<int>(Form::hex);
    } else if (token.bytes[0] == '+') {
        said.value = static_cast<int>(Form::plus);
    } else if (value == 0 && token.bytes[0] == '-') {
        said.value = static_cast<int>(Form::minus_zero);
    } else if (token.size > first + 1 && token.bytes[first] == '0') {
        said.value = static_cast<int>(Form::leading_zero);
    } else {
        said.what = What::bounds;
    }
    if (said.what == What::form) {
        report(place_of(from_), said, from_, to_);
    }
    const Limits limits = limits_of(field);
    if (value < limits.least || value > limits.most) {
        said.what = What::bounds;
        said.value = value;
        report(place_of(from_), said, from_, to_);
    }
}

void Checker::gather_whole() {
    wide_values.meetings(found_.wide_meets);
    const Instance& in = found_.instance;
    const auto holders = [this, &in](std::int32_t v) {
        if (v < 0 || v > 255) {
            return wide_values.holders(v);
        }
        format::Elements groups{};
        for (int g = 0; g < in.groups; ++g) {
            if (found_.plain[g].holds(static_cast<unsigned>(v))) {
                groups.add(static_cast<unsigned>(g));
            }
        }
        return groups;
    };
    found_.start_whole = holders(in.start);
    found_.end_whole = holders(in.end);
    wide_values.clear();
}

int Checker::run() {
    const format::Stop stop = format::walk(*this, found_.instance);
    if (findings_ != nullptr) {
        gather_whole();
    }
    if (stop == format::Stop::none && !as_run_) {
        read_after_end();
    }
    end_long();
    if (in_.failure() != 0) {
        Said said;
        said.what = What::unreadable;
        said.code = in_.failure();
        report(here(), said, in_.offset(), in_.offset());
    }
    write_open();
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

int check(const Console& console, const char* name, Rules rules) {
    Checker checker(console, name, rules);
    return checker.run();
}

void read_members_at_once(bool at_once) {
    members_at_once = at_once;
}

void inspect(const Console& console, Findings& found, Reach reach, Rules rules) {
    Checker checker(console, "", rules, &found, reach);
    (void)checker.run();
}

} // namespace grpdist
