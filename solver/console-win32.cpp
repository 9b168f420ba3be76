#include "console-win32.h"
#include "console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace grpdist {

using win32::failure;
using win32::keyboard_break;

namespace {

// The solver reads 128 bytes at a time, and a caller may see how far it
// read: a command run after it on the same redirected file reads on from
// there. A file on disk is read in blocks of 64 KB instead, its reads
// served out of them, and the file pointer put back where the solver's own
// reads would have left it before anything is written and however the
// program ends, a Ctrl-C included. That handler runs on a thread of its
// own: the lock makes it wait until a block read and the note of where it
// left the pointer are both done, and keeps the main thread from reading
// or writing again once it has put the pointer back. Pipes and the console
// are read as the solver asks.
struct Blocks {
    unsigned char data[65536]{};
    DWORD filled = 0; // bytes in data
    DWORD served = 0; // bytes of data handed to the solver
    // Where the solver's reads have brought the file, where the pointer
    // stands after the last block read, and whether putting it back is
    // still to be done; the Ctrl-C handler reads them under the lock.
    LONGLONG position = 0;
    LONGLONG offset = 0;
    bool ahead = false;
    SRWLOCK lock = SRWLOCK_INIT;
};
Blocks blocks;

HANDLE input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

long plain_read(unsigned char* data, std::size_t size) {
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

LONGLONG pointer() {
    LARGE_INTEGER now{};
    return SetFilePointerEx(input(), LARGE_INTEGER{}, &now, FILE_CURRENT) ? now.QuadPart : -1;
}

// Puts the pointer back, with the lock held; has every later read go to
// the system. Where the pointer is no longer where the last block read
// left it, another process sharing the file has moved it since, and it is
// left to that process. Returns 0 or a failure.
long leave_locked() {
    if (!blocks.ahead) {
        return 0;
    }
    blocks.ahead = false;
    if (pointer() != blocks.offset) {
        return 0;
    }
    LARGE_INTEGER to{};
    to.QuadPart = blocks.position;
    return SetFilePointerEx(input(), to, nullptr, FILE_BEGIN) ? 0 : failure(GetLastError());
}

long leave() {
    AcquireSRWLockExclusive(&blocks.lock);
    const long failed = leave_locked();
    ReleaseSRWLockExclusive(&blocks.lock);
    return failed;
}

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    AcquireSRWLockExclusive(&blocks.lock);
    if (!blocks.ahead) {
        ReleaseSRWLockExclusive(&blocks.lock);
        return plain_read(data, size);
    }
    // A piece is whole unless the file ends, as a read of a file gives it.
    std::size_t moved = 0;
    while (moved < size) {
        if (blocks.served == blocks.filled) {
            DWORD got = 0;
            if (!ReadFile(input(), blocks.data, sizeof blocks.data, &got, nullptr)) {
                // A block that cannot be read may hold a bad part that the
                // solver never comes to: from here on its own reads, from
                // where it stands.
                const long failed = leave_locked();
                ReleaseSRWLockExclusive(&blocks.lock);
                if (failed != 0 || moved > 0) {
                    return failed != 0 ? failed : static_cast<long>(moved);
                }
                return plain_read(data, size);
            }
            blocks.offset += got;
            blocks.filled = got;
            blocks.served = 0;
            if (got == 0) {
                break;
            }
        }
        const std::size_t piece =
            std::min<std::size_t>(size - moved, blocks.filled - blocks.served);
        std::memcpy(data + moved, blocks.data + blocks.served, piece);
        blocks.served += static_cast<DWORD>(piece);
        blocks.position += static_cast<LONGLONG>(piece);
        moved += piece;
    }
    ReleaseSRWLockExclusive(&blocks.lock);
    return static_cast<long>(moved);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    // All input has been read by the time anything is written.
    if (const long failed = leave(); failed != 0) {
        return failed;
    }
    DWORD wrote = 0;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), data, static_cast<DWORD>(size), &wrote,
                  nullptr)) {
        return static_cast<long>(wrote);
    }
    return failure(GetLastError());
}

// Set by the Ctrl-C handler, which holds the lock until the process has
// ended: whatever runs at exit then must not wait for it.
volatile LONG ending = 0;

void at_exit() {
    if (InterlockedCompareExchange(&ending, 0, 0) == 0) {
        (void)leave();
    }
}

// Reads standard input in blocks where it is a file on disk that can be
// positioned.
void choose_reads() {
    if (GetFileType(input()) != FILE_TYPE_DISK) {
        return;
    }
    const LONGLONG start = pointer();
    if (start < 0) {
        return;
    }
    blocks.position = start;
    blocks.offset = start;
    blocks.ahead = true;
    // Every end of the program but a keyboard break returns from main.
    (void)std::atexit(at_exit);
}

} // namespace

long win32::failure(DWORD code) {
    return -static_cast<long>(code > 999 ? 999 : code);
}

BOOL WINAPI win32::keyboard_break(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        // The lock stays held: the main thread reads and writes no more.
        AcquireSRWLockExclusive(&blocks.lock);
        (void)leave_locked();
        InterlockedExchange(&ending, 1);
        ExitProcess(255);
    }
    return FALSE;
}

Console system_console() {
    choose_reads();
    SetConsoleCtrlHandler(keyboard_break, TRUE);
    bool device = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
    return Console{read_input, write_output, nullptr, device};
}

} // namespace grpdist
