// grpdist on Windows pipes: the writer's end closing is the end of input,
// and a reader gone is a failed write; a file on disk left where 128-byte
// reads would have left it, whatever it ends with; and a Ctrl-C on its
// console.
#include "child.h"
#include "offsets.h"
#include "pipes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

using testing_support::drain;
using testing_support::Pipe;

struct Run {
    DWORD status = 0;
    std::string out;
};

// Starts grpdist on the pipes' child ends, in this process's console.
testing_support::Process start_grpdist(const Pipe& in, const Pipe& out) {
    return testing_support::start(
        {.program = GRPDIST, .in = in.read, .out = out.write, .err = out.write});
}

// Runs grpdist with pipes on both sides, writing `input` whole; with
// `reader_gone` the output pipe is closed before grpdist writes.
Run grpdist(const std::string& input, bool reader_gone) {
    Pipe in(true);
    Pipe out(false);
    const testing_support::Process child = start_grpdist(in, out);
    CloseHandle(in.read);
    CloseHandle(out.write);
    if (reader_gone) {
        CloseHandle(out.read);
    }
    DWORD wrote = 0;
    WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &wrote, nullptr);
    CloseHandle(in.write);
    Run run;
    if (!reader_gone) {
        run.out = drain(out.read);
    }
    run.status = static_cast<DWORD>(testing_support::status_of(child));
    return run;
}

} // namespace

TEST(GrpdistPipes, ClosedWriterEndsTheInput) {
    // A pipe whose writer has gone reports an error, which is the end of
    // the input: every number still to be read is 0.
    struct Case {
        const char* input;
        const char* output;
    };
    for (const Case& c : {Case{"", "0\r\n"}, Case{"5 0 4 5", "-1\r\n"}, Case{"5 1 3 7", "0\r\n"},
                          Case{"5 2 1 1 1 2 1", "-1\r\n"}}) {
        auto run = grpdist(c.input, false);
        EXPECT_EQ(run.out, c.output) << c.input;
        EXPECT_EQ(run.status, 0U) << c.input;
    }
}

TEST(GrpdistPipes, ReaderGoneIsAFailedWrite) {
    EXPECT_EQ(grpdist("5 0 4 4", true).status, static_cast<DWORD>(ERROR_NO_DATA));
}

namespace {

// A file in the temporary folder holding `text`, open for reading and
// writing at `start` through a handle that children inherit; removed with
// the handle.
struct TextFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    TextFile(const std::string& text, std::size_t start) {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        EXPECT_GT(GetTempPathA(sizeof folder, folder), 0U);
        EXPECT_NE(GetTempFileNameA(folder, "gd", 0, name), 0U);
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                             nullptr);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        EXPECT_TRUE(
            WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr));
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(start);
        EXPECT_TRUE(SetFilePointerEx(handle, at, nullptr, FILE_BEGIN));
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() { CloseHandle(handle); }

    LONGLONG pointer() const {
        LARGE_INTEGER now{};
        return SetFilePointerEx(handle, LARGE_INTEGER{}, &now, FILE_CURRENT) ? now.QuadPart : -1;
    }
    std::string bytes() const {
        std::string all(1 << 20, '\0');
        DWORD got = 0;
        OVERLAPPED from{};
        if (!ReadFile(handle, all.data(), static_cast<DWORD>(all.size()), &got, &from)) {
            got = 0;
        }
        all.resize(got);
        return all;
    }
};

} // namespace

TEST(GrpdistFiles, InputAndOutputOneOpenFile) {
    // One open file on disk as standard input and output: the answer goes
    // where 128-byte reads left the pointer, not where the block read did.
    const offsets::OneFile one = offsets::one_file();
    const TextFile file(one.text, 0);
    EXPECT_EQ(testing_support::status_of(testing_support::start(
                  {.program = GRPDIST, .in = file.handle, .out = file.handle})),
              0);
    EXPECT_EQ(file.pointer(), static_cast<LONGLONG>(one.offset));
    EXPECT_TRUE(file.bytes() == one.after) << "the file differs";
}

TEST(GrpdistConsole, CtrlCAfterReadingAheadPutsThePointerBack) {
    // A Ctrl-C cannot be made to come while grpdist still reads a file:
    // break_probe sets the console up as grpdist does, has one 128-byte
    // piece of the file served, which reads a block ahead, and then calls
    // the console's handler as for a Ctrl-C.
    const TextFile file(offsets::large_instance(), 0);
    const testing_support::Process child =
        testing_support::start({.program = BREAK_PROBE, .in = file.handle});
    EXPECT_EQ(testing_support::status_of(child), 255);
    EXPECT_EQ(file.pointer(), static_cast<LONGLONG>(offsets::piece));
}

namespace {

// The test's own answer to console events: it goes on, and so can see what
// the event did to grpdist.
BOOL WINAPI carry_on(DWORD /*event*/) {
    return TRUE;
}

} // namespace

TEST(GrpdistConsole, CtrlCEndsEveryModeWithStatus255) {
    // Started from a test runner, this process may have no console of its
    // own, and then no event can be sent; a fresh one is shared with
    // grpdist.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    ASSERT_TRUE(SetConsoleCtrlHandler(carry_on, TRUE));
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--check"}, {"--explain"}}) {
        const std::string what = args.empty() ? "a run" : args[0];
        Pipe in(true);
        Pipe out(false);
        const testing_support::Process child = testing_support::start(
            {.program = GRPDIST, .args = args, .in = in.read, .out = out.write, .err = out.write});
        CloseHandle(out.write);
        // An event that came before grpdist has set up its handling would
        // meet Windows' own handler, which ends a process with status
        // 0xC000013A (STATUS_CONTROL_C_EXIT); once grpdist has read the
        // first bytes, its own handler is in place.
        DWORD wrote = 0;
        ASSERT_TRUE(WriteFile(in.write, "5 ", 2, &wrote, nullptr));
        DWORD waiting = 1;
        for (int i = 0; i < 1000 && waiting > 0; ++i) {
            ASSERT_TRUE(PeekNamedPipe(in.read, nullptr, 0, nullptr, &waiting, nullptr));
            if (waiting > 0) {
                Sleep(10);
            }
        }
        ASSERT_EQ(waiting, 0U) << what;
        ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0) << what;
        EXPECT_EQ(testing_support::status_of(child), 255) << what;
        EXPECT_EQ(drain(out.read), "") << what;
        for (HANDLE h : {in.read, in.write}) {
            CloseHandle(h);
        }
    }
}
