// grpdist's main on Windows, which gives a program its command line as
// UTF-16: each word is handed on in UTF-8, so that a file of any name can
// be named (console-win32.cpp opens it by its wide name).
#include "command.h"

#include <windows.h>

#include <shellapi.h>

int main() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return static_cast<int>(GetLastError());
    }
    // A command line holds at most 32767 UTF-16 units, each of them at most
    // three bytes of UTF-8 and, as a word, a null more.
    static char text[4 * 32768];
    static char* words[32768];
    int used = 0;
    for (int i = 0; i < count && i < 32768; ++i) {
        const int room = static_cast<int>(sizeof text) - used;
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text + used, room, nullptr, nullptr);
        words[i] = text + used;
        if (size == 0) {
            text[used] = '\0';
        }
        used += size > 0 ? size : 1;
    }
    LocalFree(wide);
    // "/?" asks for help, as Windows programs take it.
    return grpdist::command(count, words, true);
}
