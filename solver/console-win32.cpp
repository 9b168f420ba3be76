#include "console-win32.h"
#include "console.h"

namespace grpdist {

using win32::failure;
using win32::keyboard_break;

long win32::failure(DWORD code) {
    return -static_cast<long>(code > 999 ? 999 : code);
}

BOOL WINAPI win32::keyboard_break(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        ExitProcess(255);
    }
    return FALSE;
}

namespace {

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    DWORD got = 0;
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), data, static_cast<DWORD>(size), &got, nullptr)) {
        return static_cast<long>(got);
    }
    DWORD code = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) {
        return 0;
    }
    return failure(code);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    DWORD wrote = 0;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), data, static_cast<DWORD>(size), &wrote,
                  nullptr)) {
        return static_cast<long>(wrote);
    }
    return failure(GetLastError());
}

} // namespace

Console system_console() {
    SetConsoleCtrlHandler(keyboard_break, TRUE);
    bool device = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
    return Console{read_input, write_output, nullptr, device};
}

} // namespace grpdist
