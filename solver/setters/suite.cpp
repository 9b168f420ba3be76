// grpdist --make-suite: a folder of instances that reaches every feature,
// each NAME.in beside NAME.ans, what a run prints for it, drawn as --make
// draws them (make.cpp).
#include "feature-table.h"
#include "make.h"
#include "memory-console.h"
#include "system.h"
#include "text.h"

#include <cstring>
#include <initializer_list>

namespace grpdist {

namespace {

// Writes `size` bytes into `dir`/`name``ending`: 0, or 1 where that
// fails, which is said on standard error with the file's name.
int write_into(const Console& console, const char* dir, const char* name, const char* ending,
               const unsigned char* data, std::size_t size) {
    static char path[32768];
    std::size_t at = 0;
    for (const char* part : {dir, "/", name, ending}) {
        const std::size_t length = std::strlen(part);
        if (at + length >= sizeof path) {
            complain(console, name, "the path is too long");
            return 1;
        }
        std::memcpy(path + at, part, length);
        at += length;
    }
    path[at] = '\0';
    if (const long failed = system::write_file(path, data, size); failed != 0) {
        complain(console, path, system::reason(-failed));
        return 1;
    }
    return 0;
}

// Writes the instance `drawn` as `name`.in and what a run prints for it
// as `name`.ans: the exit status, 0 or 1.
int write_case(const Console& console, const char* dir, const char* name, const Drawn& drawn) {
    static unsigned char answered[64];
    Memory m;
    m.input = drawn.text;
    m.input_size = drawn.size;
    m.output = {answered, sizeof answered};
    (void)run(m.console());
    const int in = write_into(console, dir, name, ".in", drawn.text, drawn.size);
    const int ans = write_into(console, dir, name, ".ans", answered, m.output.size);
    return in | ans;
}

// The random instances, of growing size, the last a judge's largest.
struct Size {
    int least;
    int most;
    bool dense;
};
constexpr Size sizes[] = {
    {2, 8, false}, {10, 25, false}, {40, 60, false}, {100, 100, false}, {100, 100, true}};

} // namespace

int make_suite(const Console& console, const char* dir, std::uint32_t seed) {
    if (const long failed = system::make_folder(dir); failed != 0) {
        complain(console, dir, system::reason(-failed));
        return 1;
    }
    int status = 0;
    // Each feature from a seed of its own, so that each file stands the
    // same whatever the others are.
    const auto count = static_cast<unsigned>(features().size());
    for (unsigned f = 0; f < count; ++f) {
        const char* name = features()[f].name;
        const Drawn drawn =
            draw({feature_bit(static_cast<int>(f))}, std::uint64_t{seed} * count + f);
        if (drawn.drafts == 0) {
            complain(console, name, "no instance found that reaches it");
            status = 1;
            continue;
        }
        status |= write_case(console, dir, name, drawn);
    }
    int index = 0;
    for (const Size& size : sizes) {
        ++index;
        char name[16] = "random-00";
        Memory named;
        named.output = {reinterpret_cast<unsigned char*>(name) + 7, 2};
        Text(named.console(), standard_output).padded(index, 2);
        const std::uint64_t own =
            (std::uint64_t{seed} + 1) * 1000003U + static_cast<unsigned>(index);
        const Drawn drawn = draw({0, size.least, size.most, size.dense}, own);
        if (drawn.drafts == 0) {
            complain(console, name, "no instance found of that size");
            status = 1;
            continue;
        }
        status |= write_case(console, dir, name, drawn);
    }
    return status;
}

} // namespace grpdist
