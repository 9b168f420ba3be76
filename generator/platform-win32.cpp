#include "platform.h"

#include "clock.h"

#include <cstdio>

#include <windows.h>

#include <mmsystem.h>

namespace testgen::platform {

namespace {

// The system's message for `code`, without the line end and the full stop
// that Windows puts after it, to read like the other platforms' reasons.
// It is kept in a buffer of its own, so that reporting a failure never
// needs memory that may have run out.
const char* reason_for(DWORD code) {
    static char text[256];
    DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
    while (size > 0 && (text[size - 1] == '\r' || text[size - 1] == '\n' || text[size - 1] == '.' ||
                        text[size - 1] == ' ')) {
        --size;
    }
    if (size == 0) {
        (void)std::snprintf(text, sizeof text, "error %lu", static_cast<unsigned long>(code));
    } else {
        text[size] = '\0';
    }
    return text;
}

} // namespace

std::int64_t clock_seconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return seconds_since_1970(static_cast<std::uint64_t>(now.dwHighDateTime) << 32U |
                              now.dwLowDateTime);
}

// Sleep counts in scheduler ticks, often 15.6 ms, unless the timer is asked
// for a resolution of 1 ms.
Pacing::Pacing() : saved_(timeBeginPeriod(1) == TIMERR_NOERROR ? 1 : 0) {}

Pacing::~Pacing() {
    if (saved_ != 0) {
        timeEndPeriod(1);
    }
}

void pause() {
    // Sleep may end up to a tick early; the performance counter tells
    // whether the full 10 ms have passed.
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const LONGLONG end = start.QuadPart + frequency.QuadPart / 100;
    Sleep(10);
    for (QueryPerformanceCounter(&now); now.QuadPart < end; QueryPerformanceCounter(&now)) {
        Sleep(1);
    }
}

// A reader that has gone and a size limit already come back as failed
// writes here.
void report_failed_writes() {}

void report(const char* text) {
    (void)std::fputs(text, stderr);
}

const char* write_file(const std::string& name, const std::string& bytes) {
    // Opened by its wide name, as every name is; a buffer of its own keeps
    // the writing free of allocations.
    wchar_t wide[MAX_PATH];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.c_str(), -1, wide, MAX_PATH) == 0) {
        return reason_for(GetLastError());
    }
    HANDLE file =
        CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return reason_for(GetLastError());
    }
    const char* p = bytes.data();
    auto left = static_cast<DWORD>(bytes.size());
    while (left > 0) {
        DWORD done = 0;
        // A write that succeeds without moving a byte would be retried for
        // ever; it is taken for a fault of the device.
        BOOL wrote = WriteFile(file, p, left, &done, nullptr);
        if (!wrote || done == 0) {
            const DWORD code = wrote ? ERROR_WRITE_FAULT : GetLastError();
            CloseHandle(file);
            return reason_for(code);
        }
        p += done;
        left -= done;
    }
    if (!CloseHandle(file)) {
        return reason_for(GetLastError());
    }
    return nullptr;
}

} // namespace testgen::platform
