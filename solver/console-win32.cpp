// grpdist's console on Windows: standard input and output, the calls
// through which a file on disk on standard input is read in blocks
// (blocks.h), the Ctrl-C handler, which puts that file's pointer back
// first, and what the command line needs. Pipes and the console are read
// as the solver asks.
#include "console-win32.h"
#include "blocks.h"
#include "console.h"

namespace grpdist {

using win32::failure;
using win32::keyboard_break;

namespace {

HANDLE input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

long read_plain(unsigned char* data, std::size_t size) {
    DWORD got = 0;
    if (ReadFile(input(), data, static_cast<DWORD>(size), &got, nullptr)) {
        return static_cast<long>(got);
    }
    DWORD code = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) {
        return 0;
    }
    return failure(code);
}

// ---- The file's calls for the block reader

std::int64_t offset() {
    LARGE_INTEGER now{};
    return SetFilePointerEx(input(), LARGE_INTEGER{}, &now, FILE_CURRENT) ? now.QuadPart : -1;
}

long seek(std::int64_t to) {
    LARGE_INTEGER at{};
    at.QuadPart = to;
    return SetFilePointerEx(input(), at, nullptr, FILE_BEGIN) ? 0 : failure(GetLastError());
}

// The Ctrl-C handler runs on a thread of its own: the lock makes it wait
// for a block read and its note, and, kept by the handler, stops the main
// thread before it reads ahead again.
SRWLOCK lock = SRWLOCK_INIT;

void hold() {
    AcquireSRWLockExclusive(&lock);
}

void release() {
    ReleaseSRWLockExclusive(&lock);
}

// The handler is set up with the console, whatever the input.
void hook() {}

// ---- The console

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    return read_plain(data, size);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    // All input has been read by the time anything is written.
    if (const long failed = blocks::leave(); failed != 0) {
        return failed;
    }
    DWORD wrote = 0;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), data, static_cast<DWORD>(size), &wrote,
                  nullptr)) {
        return static_cast<long>(wrote);
    }
    return failure(GetLastError());
}

Console console(bool ahead) {
    const bool file = ahead && GetFileType(input()) == FILE_TYPE_DISK &&
                      blocks::start({read_plain, offset, seek, hold, release, hook});
    SetConsoleCtrlHandler(keyboard_break, TRUE);
    const bool device = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
    return Console{file ? blocks::read : read_input, write_output, nullptr, device};
}

} // namespace

long win32::failure(DWORD code) {
    return -static_cast<long>(code > 999 ? 999 : code);
}

BOOL WINAPI win32::keyboard_break(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        blocks::leave_for_good();
        ExitProcess(255);
    }
    return FALSE;
}

Console system_console() {
    return console(true);
}

long open_input(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -failure(GetLastError());
    }
    return SetStdHandle(STD_INPUT_HANDLE, file) ? 0 : -failure(GetLastError());
}

const char* line_end() {
    return "\r\n";
}

long put(int stream, const char* data, std::size_t size) {
    HANDLE to = GetStdHandle(stream == standard_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    while (size > 0) {
        DWORD wrote = 0;
        if (!WriteFile(to, data, static_cast<DWORD>(size), &wrote, nullptr)) {
            return -failure(GetLastError());
        }
        if (wrote == 0) {
            return ERROR_WRITE_FAULT;
        }
        data += wrote;
        size -= wrote;
    }
    return 0;
}

// The system's message, without the line end and the full stop that
// Windows puts after it, to read like the other systems' reasons.
const char* reason(long code) {
    static char text[256];
    DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    while (size > 0 && (text[size - 1] == '\r' || text[size - 1] == '\n' || text[size - 1] == '.' ||
                        text[size - 1] == ' ')) {
        --size;
    }
    text[size] = '\0';
    return size > 0 ? text : "unknown error";
}

Console plain_console() {
    return console(false);
}

} // namespace grpdist
