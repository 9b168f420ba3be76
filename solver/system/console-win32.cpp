// grpdist's calls on Windows (system.h): the standard streams, and the
// Ctrl-C handler, which has the streams layer put a file read ahead back
// first.
#include "console-win32.h"
#include "system.h"

#include <cstdint>
#include <cstring>

namespace grpdist::system {

using win32::failure;

namespace {

HANDLE input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

// The Ctrl-C handler runs on a thread of its own. It takes this lock for
// good before it puts the file back: a block read holds it while it moves
// the file pointer, and so can move it no more once the handler has it.
SRWLOCK lock = SRWLOCK_INIT;

// What the handler does first, as the streams layer gave it.
void (*put_back_first)() = nullptr;

} // namespace

// ---- Standard input

long read(unsigned char* data, std::size_t size) {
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

long read_block(unsigned char* data, std::size_t size) {
    AcquireSRWLockExclusive(&lock);
    const long got = read(data, size);
    ReleaseSRWLockExclusive(&lock);
    return got;
}

std::int64_t offset() {
    LARGE_INTEGER now{};
    return SetFilePointerEx(input(), LARGE_INTEGER{}, &now, FILE_CURRENT) ? now.QuadPart : -1;
}

long seek(std::int64_t to) {
    LARGE_INTEGER at{};
    at.QuadPart = to;
    return SetFilePointerEx(input(), at, nullptr, FILE_BEGIN) ? 0 : failure(GetLastError());
}

std::int64_t file_size() {
    LARGE_INTEGER size{};
    return GetFileType(input()) == FILE_TYPE_DISK && GetFileSizeEx(input(), &size) ? size.QuadPart
                                                                                   : -1;
}

namespace {

// `path`, UTF-8 (main-win32.cpp), in its wide form, by which any name that
// the system can hold opens: false where it is no UTF-8.
bool widened(const char* path, wchar_t (&wide)[32768]) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, 32768) != 0;
}

// Standard input as whoever started us gave it, kept aside once a FILE
// takes its place, so that "-" reads it again; and the FILE opened.
bool kept_aside = false;
HANDLE given = nullptr;
HANDLE opened = INVALID_HANDLE_VALUE;

} // namespace

long open_input(const char* path) {
    if (path == nullptr && !kept_aside) {
        return 0; // standard input is still as it was given
    }
    if (!kept_aside) {
        given = input();
        kept_aside = true;
    }
    HANDLE file = given;
    if (path != nullptr) {
        static wchar_t wide[32768];
        if (!widened(path, wide)) {
            return failure(GetLastError());
        }
        file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return failure(GetLastError());
        }
    }
    if (!SetStdHandle(STD_INPUT_HANDLE, file)) {
        return failure(GetLastError());
    }
    if (opened != INVALID_HANDLE_VALUE) {
        CloseHandle(opened);
    }
    opened = path != nullptr ? file : INVALID_HANDLE_VALUE;
    return 0;
}

// ---- Files by name

long make_folder(const char* path, bool follow) {
    static wchar_t wide[32768];
    if (!widened(path, wide)) {
        return failure(GetLastError());
    }
    if (CreateDirectoryW(wide, nullptr)) {
        return 0;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS) {
        return failure(code);
    }
    const DWORD attributes = GetFileAttributesW(wide);
    // A link stands there: refused as a name that does not resolve to a
    // folder of its own, as POSIX systems refuse it with ELOOP.
    if (!follow && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return failure(ERROR_CANT_RESOLVE_FILENAME);
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : failure(ERROR_DIRECTORY);
}

namespace {

// The part that replace_file() is writing, which a Ctrl-C takes away;
// empty while none is.
wchar_t pending_part[32768 + 8];

// Whether the file at `wide`, a plain file and no link, holds just the
// `size` bytes at `data`.
bool holds_already(const wchar_t* wide, const unsigned char* data, std::size_t size) {
    HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    bool same =
        GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
        ((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32U) | info.nFileSizeLow) == size;
    // On the stack: a run never compares, and its pages stay its own.
    unsigned char block[8192];
    for (std::size_t at = 0; same && at < size;) {
        const std::size_t want = size - at < sizeof block ? size - at : sizeof block;
        DWORD n = 0;
        same = ReadFile(file, block, static_cast<DWORD>(want), &n, nullptr) && n > 0 &&
               std::memcmp(block, data + at, n) == 0;
        at += n;
    }
    (void)CloseHandle(file);
    return same;
}

} // namespace

long replace_file(const char* path, const unsigned char* data, std::size_t size) {
    static wchar_t wide[32768];
    if (!widened(path, wide)) {
        return failure(GetLastError());
    }
    if (holds_already(wide, data, size)) {
        return 0;
    }
    std::size_t length = 0;
    while (wide[length] != L'\0') {
        ++length;
    }
    if (length + 6 > 32768) {
        return failure(ERROR_FILENAME_EXCED_RANGE);
    }
    static wchar_t part[32768 + 8];
    for (std::size_t i = 0; i <= length; ++i) {
        part[i] = wide[i];
    }
    for (std::size_t i = 0; i < 6; ++i) {
        part[length + i] = L".part"[i];
    }
    AcquireSRWLockExclusive(&lock);
    for (std::size_t i = 0; i < length + 6; ++i) {
        pending_part[i] = part[i];
    }
    ReleaseSRWLockExclusive(&lock);
    HANDLE file = CreateFileW(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    long failed = file == INVALID_HANDLE_VALUE ? failure(GetLastError()) : 0;
    while (failed == 0 && size > 0) {
        DWORD wrote = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(size), &wrote, nullptr)) {
            failed = failure(GetLastError());
        } else if (wrote == 0) {
            // A write that moves nothing and says nothing would loop for ever.
            failed = failure(ERROR_WRITE_FAULT);
        }
        data += wrote;
        size -= wrote;
    }
    if (file != INVALID_HANDLE_VALUE && !CloseHandle(file) && failed == 0) {
        failed = failure(GetLastError());
    }
    if (failed == 0 && !MoveFileExW(part, wide, MOVEFILE_REPLACE_EXISTING)) {
        failed = failure(GetLastError());
    }
    if (failed != 0 && file != INVALID_HANDLE_VALUE) {
        (void)DeleteFileW(part);
    }
    AcquireSRWLockExclusive(&lock);
    pending_part[0] = L'\0';
    ReleaseSRWLockExclusive(&lock);
    return failed;
}

long read_file(const char* path, unsigned char* data, std::size_t size) {
    static wchar_t wide[32768];
    if (!widened(path, wide)) {
        return failure(GetLastError());
    }
    HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return failure(GetLastError());
    }
    std::size_t got = 0;
    long failed = 0;
    while (got < size) {
        DWORD n = 0;
        if (!ReadFile(file, data + got, static_cast<DWORD>(size - got), &n, nullptr)) {
            failed = failure(GetLastError());
            break;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    (void)CloseHandle(file);
    return failed != 0 ? failed : static_cast<long>(got);
}

// ---- Standard output and error

long write(int stream, const unsigned char* data, std::size_t size) {
    DWORD wrote = 0;
    if (WriteFile(GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), data,
                  static_cast<DWORD>(size), &wrote, nullptr)) {
        return static_cast<long>(wrote);
    }
    return failure(GetLastError());
}

bool output_is_device() {
    return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
}

const char* line_end() {
    return "\r\n";
}

char shell_quote() {
    return '"';
}

// The system's message, without the line end and the full stop that
// Windows puts after it, to read like the other systems' reasons.
const char* reason(long code) {
    static char text[512];
    DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    while (size > 0 && (text[size - 1] == '\r' || text[size - 1] == '\n' || text[size - 1] == '.' ||
                        text[size - 1] == ' ')) {
        --size;
    }
    text[size] = '\0';
    return size > 0 ? text : "unknown error";
}

// A failed write reports its code on Windows already.
void prepare() {}

// ---- What ends the program

void handle_breaks(void (*put_back)()) {
    // Set once for the process, however many inputs a setter's suite takes
    // the streams up for, as each call would add it once more.
    static bool handled = false;
    put_back_first = put_back;
    if (!handled) {
        handled = SetConsoleCtrlHandler(win32::keyboard_break, TRUE) != 0;
    }
}

// The lock that block reads take guards them; nothing is held off.
void guard_reading(bool /*several_blocks*/, void (*put_back)(), void (* /*resume*/)()) {
    put_back_first = put_back;
}

void let_through() {}

} // namespace grpdist::system

namespace grpdist {

long win32::failure(DWORD code) {
    return -static_cast<long>(code > 999 ? 999 : code);
}

BOOL WINAPI win32::keyboard_break(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        AcquireSRWLockExclusive(&system::lock);
        if (system::put_back_first != nullptr) {
            system::put_back_first();
        }
        if (system::pending_part[0] != L'\0') {
            (void)DeleteFileW(system::pending_part);
        }
        ExitProcess(255);
    }
    return FALSE;
}

} // namespace grpdist
