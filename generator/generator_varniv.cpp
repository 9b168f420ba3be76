#include "generator_varniv.h"

#include "clock.h"
#include "platform.h"
#include "random.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>

namespace testgen {

std::string s = "Varns.test.";
std::string tmp;
std::set<std::int32_t> tests;
std::set<std::int32_t>::const_iterator it;
std::int32_t n;
std::int32_t result;
std::int32_t maxnew;
std::int32_t counter;
std::int32_t r;
std::vector<std::int32_t> number;

namespace {

constexpr std::int32_t modulus = 99990;
constexpr std::int32_t offset = 10;

// Exact powers of ten; a positive 32-bit value has at most ten digits, so a
// candidate keeps at most nine of them.
constexpr std::array<std::int32_t, 10> powers = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// Writes the message made of `parts` on standard error, with no memory of
// its own.
void report(std::initializer_list<const char*> parts) {
    for (const char* part : parts) {
        platform::report(part);
    }
}

// Called by operator new where memory has run out. A bad_alloc cannot be
// relied on then: the exception itself needs memory, and where none could
// be had from the start the run would abort. The run allocates nothing
// once it has begun to touch files, so ending here leaves the folder as
// it was.
[[noreturn]] void out_of_memory() {
    report({"testgen: out of memory\n"});
    std::_Exit(1);
}

constexpr const char* usage =
    "Usage: testgen\n"
    "       testgen --help | --version\n"
    "Writes the test suite Varns.test.01 to Varns.test.50 into the current\n"
    "directory: in each a number from 10 to 99999 and the largest number that\n"
    "striking out one of its digits leaves. The clock's second seeds the\n"
    "suite, or SOURCE_DATE_EPOCH where it is set; other arguments are ignored.\n";

} // namespace

void best_deletion() {
    number.clear();
    maxnew = 0;
    while (n > 0) {
        number.push_back(n % 10);
        n /= 10;
    }
    for (std::size_t j = 0; j < number.size(); ++j) {
        for (std::size_t k = 0; k < number.size(); ++k) {
            if (k == j) {
                continue;
            }
            result += number[k] * powers[static_cast<std::size_t>(counter)];
            ++counter;
        }
        if (result > maxnew) {
            maxnew = result;
        }
        counter = 0;
        result = 0;
    }
}

std::int32_t attempt_value(const std::array<std::int32_t, draws_per_value>& draws) {
    // Each draw is reduced by itself first, then the sum; as no draw reaches
    // the modulus, only the sum is ever folded.
    std::int32_t value = 0;
    for (std::int32_t d : draws) {
        value += d % modulus;
    }
    return value % modulus + offset;
}

std::size_t build_pool(void (*pause)()) {
    tests.clear();
    tests.insert(fixed_values.begin(), fixed_values.end());
    std::size_t attempts = 0;
    while (tests.size() < suite_size) {
        std::array<std::int32_t, draws_per_value> draws{};
        for (std::int32_t& d : draws) {
            d = draw();
        }
        r = attempt_value(draws);
        tests.insert(r);
        ++attempts;
        pause();
    }
    return attempts;
}

int write_suite() {
    // Every file's bytes are made before the first file is touched, so that
    // memory can run out only before the suite is begun, never half-way
    // through it. The files hold CR LF line ends on every platform, so they
    // are written in binary with the CR spelt out.
    std::vector<std::string> texts;
    texts.reserve(tests.size());
    for (std::int32_t value : tests) {
        n = value;
        best_deletion();
        texts.push_back(std::to_string(value) + "\r\n" + std::to_string(maxnew) + "\r\n");
    }
    tmp.reserve(s.size() + 2);

    int status = 0;
    std::size_t i = 0;
    for (it = tests.begin(); it != tests.end(); ++it, ++i) {
        // Files are numbered from 01, in two digits.
        const std::size_t file = i + 1;
        tmp = s;
        tmp += static_cast<char>('0' + file / 10);
        tmp += static_cast<char>('0' + file % 10);
        if (const char* reason = platform::write_file(tmp, texts[i])) {
            report({"testgen: ", tmp.c_str(), ": ", reason, "\n"});
            status = 1;
        }
    }
    return status;
}

int command(int argc, const char* const* argv) noexcept {
    // The usage and the version are writes like the files: a reader gone
    // or a size limit fails them, and is reported.
    platform::report_failed_writes();
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word != "--help" && word != "--version") {
            continue;
        }
        const char* text = word == "--help" ? usage : "testgen " PROGRAM_VERSION "\n";
        if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
            report({"testgen: standard output: ", std::strerror(errno), "\n"});
            return 1;
        }
        return 0;
    }
    return run();
}

int run() noexcept {
    std::set_new_handler(out_of_memory);
    // SOURCE_DATE_EPOCH names the second to use in place of the clock's, so
    // that an earlier suite can be written again.
    std::uint64_t second = 0;
    const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
    if (fixed == nullptr) {
        second = static_cast<std::uint64_t>(platform::clock_seconds());
    } else if (!parse_seconds(fixed, second)) {
        report({"testgen: SOURCE_DATE_EPOCH: not a count of seconds: \"", fixed, "\"\n"});
        return 1;
    }
    seed(static_cast<std::uint32_t>(second)); // the low 32 bits
    {
        platform::Pacing pacing;
        build_pool(platform::pause);
    }
    return write_suite();
}

} // namespace testgen
