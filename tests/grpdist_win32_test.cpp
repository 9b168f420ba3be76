// grpdist on Windows pipes: the writer's end closing is the end of input,
// and a reader gone is a failed write.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    // Only the end the child uses is inherited: the read end when it reads.
    explicit Pipe(bool child_reads) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
        SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
    }
};

struct Run {
    DWORD status = 0;
    std::string out;
};

// Runs grpdist with pipes on both sides, writing `input` a byte at a time;
// with `reader_gone` the output pipe is closed before grpdist writes.
Run grpdist(const std::string& input, bool reader_gone) {
    Pipe in(true);
    Pipe out(false);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.read;
    start.hStdOutput = out.write;
    start.hStdError = out.write;
    PROCESS_INFORMATION child{};
    std::string line = "\"" GRPDIST "\"";
    EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &start, &child));
    CloseHandle(in.read);
    CloseHandle(out.write);
    if (reader_gone) {
        CloseHandle(out.read);
    }
    for (char c : input) {
        DWORD wrote = 0;
        WriteFile(in.write, &c, 1, &wrote, nullptr);
    }
    CloseHandle(in.write);
    Run run;
    if (!reader_gone) {
        char buffer[256];
        DWORD got = 0;
        while (ReadFile(out.read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            run.out.append(buffer, got);
        }
        CloseHandle(out.read);
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &run.status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return run;
}

} // namespace

TEST(GrpdistPipes, ClosedWriterEndsTheInput) {
    auto run = grpdist("5 3\n2 1 2\n2 2 3\n2 3 4\n1 4", false);
    EXPECT_EQ(run.out, "2\r\n");
    EXPECT_EQ(run.status, 0U);
    run = grpdist("5 1 3 7", false);
    EXPECT_EQ(run.out, "0\r\n");
    EXPECT_EQ(run.status, 0U);
}

TEST(GrpdistPipes, ReaderGoneIsAFailedWrite) {
    EXPECT_EQ(grpdist("5 0 4 4", true).status, static_cast<DWORD>(ERROR_NO_DATA));
}
