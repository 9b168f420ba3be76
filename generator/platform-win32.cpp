#include "platform.h"

#include "clock.h"

#include <windows.h>

#include <mmsystem.h>

namespace testgen::platform {

namespace {

// The system's message for `code`, without the line end and the full stop
// that Windows puts after it, to read like the other platforms' reasons.
std::string reason_for(DWORD code) {
    char text[256] = "";
    DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
    std::string reason(text, size);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? "error " + std::to_string(code) : reason;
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

bool write_file(const std::string& name, const std::string& bytes, std::string& reason) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = reason_for(GetLastError());
        return false;
    }
    const char* p = bytes.data();
    auto left = static_cast<DWORD>(bytes.size());
    while (left > 0) {
        DWORD done = 0;
        // A write that succeeds without moving a byte would be retried for
        // ever; it is taken for a fault of the device.
        BOOL wrote = WriteFile(file, p, left, &done, nullptr);
        if (!wrote || done == 0) {
            reason = reason_for(wrote ? ERROR_WRITE_FAULT : GetLastError());
            CloseHandle(file);
            return false;
        }
        p += done;
        left -= done;
    }
    if (!CloseHandle(file)) {
        reason = reason_for(GetLastError());
        return false;
    }
    return true;
}

} // namespace testgen::platform
