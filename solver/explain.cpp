// grpdist --explain: a plain run, whose answer line stands as it is, and
// then the route behind the answer, read off the distances that the run
// computed: from the start, at each step the group with the lowest number
// among those a step nearer the end.
#include "command.h"
#include "console.h"
#include "setter.h"

#include <cstdio>

namespace grpdist {

namespace {

// A line of text as it is made; a group of all 256 elements fits.
class Line {
  public:
    Line& add(const char* text) {
        while (*text != '\0' && size_ < sizeof text_ - 1) {
            text_[size_++] = *text++;
        }
        text_[size_] = '\0';
        return *this;
    }
    Line& add(long value) {
        char digits[24];
        (void)std::snprintf(digits, sizeof digits, "%ld", value);
        return add(digits);
    }
    // The group's number and its members.
    Line& group(const Answered& answered, int g) {
        add("group ").add(g).add(" {");
        const char* space = "";
        for (int e = 0; e < 256; ++e) {
            if (answered.holds(g, e)) {
                add(space).add(e);
                space = " ";
            }
        }
        return add("}");
    }
    [[nodiscard]] const char* text() const { return text_; }

  private:
    char text_[1400]{};
    std::size_t size_ = 0;
};

// The lowest element that nodes `x` and `y` both hold.
int shared(const Answered& answered, int x, int y) {
    int e = 0;
    while (e < 255 && !(answered.holds(x, e) && answered.holds(y, e))) {
        ++e;
    }
    return e;
}

// The lines after the answer, each handed to `say`.
template <typename Say> void route(const Answered& answered, Say say) {
    const int start = answered.groups + 1;
    const int end = answered.groups + 2;
    const long start_element = static_cast<long>(static_cast<std::uint32_t>(answered.start) & 255U);
    const long end_element = static_cast<long>(static_cast<std::uint32_t>(answered.end) & 255U);
    Line line;
    if (answered.start == answered.end) {
        say(line.add("the start and end values are equal: ")
                .add(static_cast<long>(answered.start)));
        return;
    }
    if (answered.distance(start, end) < 0) {
        Line reached;
        for (int g = 1; g <= answered.groups; ++g) {
            if (answered.distance(start, g) >= 0) {
                reached.add(" ").add(g);
            }
        }
        if (reached.text()[0] == '\0') {
            say(line.add("no group holds the start element ").add(start_element));
        } else {
            say(line.add("groups reached from the start element ")
                    .add(start_element)
                    .add(":")
                    .add(reached.text())
                    .add("; none holds the end element ")
                    .add(end_element));
        }
        return;
    }
    int steps[102];
    int count = 0;
    for (int at = start; answered.distance(at, end) > 1 && count < answered.groups;) {
        const auto nearer = [&](int g) {
            return answered.distance(at, g) == 1 &&
                   answered.distance(g, end) == answered.distance(at, end) - 1;
        };
        int next = 1;
        while (next <= answered.groups && !nearer(next)) {
            ++next;
        }
        // Shortest distances always have such a group.
        if (next > answered.groups) {
            break;
        }
        steps[count++] = next;
        at = next;
    }
    for (int i = 0; i < count; ++i) {
        Line step;
        step.group(answered, steps[i]);
        if (i == 0) {
            step.add(" holds the start element ").add(start_element);
            if (count == 1) {
                step.add(" and the end element ").add(end_element);
            }
        }
        if (i + 1 < count) {
            step.add(i == 0 ? ", shares " : " shares ")
                .add(shared(answered, steps[i], steps[i + 1]))
                .add(" with group ")
                .add(steps[i + 1]);
        } else if (i > 0) {
            step.add(" holds the end element ").add(end_element);
        }
        say(step);
    }
}

} // namespace

int explain(const Console& console) {
    const int status = run(console);
    const Answered answered = last_answered();
    if (status != 0 || answered.groups < 0) {
        return status;
    }
    long failed = 0;
    route(answered, [&failed](Line& line) {
        line.add("\n");
        if (failed == 0) {
            failed = write_text(standard_output, line.text());
        }
    });
    return static_cast<int>(failed);
}

} // namespace grpdist
