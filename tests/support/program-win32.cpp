/*
 * Starts programs under test on Windows, with chosen arguments, environment, folder and standard
 * streams, and collects what they write and how they end. A test opens files or pipes whose
 * handles can be inherited, start() passes them to the new process, and status_of() takes the
 * process handle that start() returns, waits on it and closes it, so it is called once per
 * process. The test must close its own copy of a pipe's write end before drain(), which otherwise
 * waits forever for the end of the data. Setup that fails throws std::runtime_error.
 */
#include "program.h"

#include "child.h"
#include "pipes.h"

#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <windows.h>

namespace testing_support {

namespace {

// A handle to `path` that the child inherits.
HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return h;
}

// Quotes one word of a command line the way the C runtime splits it again.
std::string quoted(const std::string& word) {
    std::string text = "\"";
    std::size_t slashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes are special only before a quote: there the run is doubled and one more
        // escapes the quote, so a\"b becomes a\\\"b. Before another character the run is kept as
        // it is.
        text.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        text += c;
    }
    // A run at the end of the word is doubled, or its last backslash would escape the closing
    // quote.
    text.append(2 * slashes, '\\');
    return text + "\"";
}

} // namespace

std::vector<std::string> launcher() {
    return {};
}

std::filesystem::path fresh_folder() {
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        auto path =
            std::filesystem::temp_directory_path() / ("grpdist-test-" + std::to_string(random()));
        // False means that the folder exists already, so another number is tried.
        if (std::filesystem::create_directory(path)) {
            return path;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

Process start(const Child& child) {
    // The child's environment block: NAME=value strings, each ended by a
    // NUL, and one more NUL at the end.
    std::vector<std::string> inherited_strings;
    if (char* block = GetEnvironmentStringsA(); block != nullptr) {
        for (const char* e = block; *e != '\0'; e += std::strlen(e) + 1) {
            inherited_strings.emplace_back(e);
        }
        FreeEnvironmentStringsA(block);
    }
    std::vector<const char*> inherited;
    for (const auto& e : inherited_strings) {
        inherited.push_back(e.c_str());
    }
    // The null pointer ends the list, as it ends environ on POSIX. The pointers lead into
    // inherited_strings, which must stay unchanged while they are used.
    inherited.push_back(nullptr);
    std::string environment_block;
    for (const auto& e : environment(child.env, inherited.data())) {
        environment_block += e;
        environment_block += '\0';
    }
    environment_block += '\0';

    std::string line = quoted(child.program);
    for (const auto& a : child.args) {
        line += " " + quoted(a);
    }
    // The words are UTF-8, as the programs take them: the command line goes
    // to the child in UTF-16.
    std::wstring wide_line(line.size() + 1, L'\0');
    // UTF-16 takes no more units than UTF-8 takes bytes, so the buffer suffices. The length -1
    // includes the final NUL in the count; a failed conversion returns 0, which leaves the line
    // empty and is caught below.
    wide_line.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_UTF8, 0, line.c_str(), -1, wide_line.data(), static_cast<int>(wide_line.size()))));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    // A null stream stands for the test's own, not for a closed one.
    start.hStdInput = child.in != nullptr ? child.in : GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = child.out != nullptr ? child.out : GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = child.err != nullptr ? child.err : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    const std::wstring folder = child.dir.wstring();
    // The flags stay 0 because the environment block is made of narrow strings; CreateProcessW may
    // write into the command line, so it gets a mutable buffer.
    if (wide_line.empty() ||
        !CreateProcessW(nullptr, wide_line.data(), nullptr, nullptr, TRUE, 0,
                        environment_block.data(), folder.empty() ? nullptr : folder.c_str(), &start,
                        &started)) {
        throw std::runtime_error("cannot start " + child.program);
    }
    CloseHandle(started.hThread);
    return started.hProcess;
}

int status_of(Process process) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return static_cast<int>(status);
}

Stream open_stream(const std::filesystem::path& path, bool writing) {
    return inheritable(path, writing ? GENERIC_WRITE : GENERIC_READ,
                       writing ? CREATE_ALWAYS : OPEN_EXISTING);
}

void close_stream(Stream stream) {
    CloseHandle(stream);
}

long long offset_of(Stream stream) {
    LARGE_INTEGER now{};
    // A move by 0 bytes reports the position without changing it.
    return SetFilePointerEx(stream, LARGE_INTEGER{}, &now, FILE_CURRENT) ? now.QuadPart : -1;
}

void seek_to(Stream stream, long long offset) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (!SetFilePointerEx(stream, at, nullptr, FILE_BEGIN)) {
        throw std::runtime_error("cannot seek");
    }
}

Pipe::Pipe(bool child_reads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inherit, 0)) {
        throw std::runtime_error("cannot make a pipe");
    }
    // The test's end is not inherited: a child reading its input would otherwise hold a write end
    // itself and never meet the end.
    SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
}

std::string drain(HANDLE read) {
    std::string text;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(read);
    return text;
}

} // namespace testing_support
