// Stands for grpdist on Windows when a Ctrl-C comes after it has read a
// file ahead, which Wine cannot bring about while the program runs: sets
// the console up as grpdist does, has one 128-byte piece of standard input
// served, and then calls the console's handler as for a Ctrl-C.
#include "console-win32.h"
#include "streams.h"

int main() {
    const grpdist::Console console = grpdist::streams::console();
    unsigned char piece[128];
    if (console.read(console.context, piece, sizeof piece) != static_cast<long>(sizeof piece)) {
        return 1;
    }
    grpdist::win32::keyboard_break(CTRL_C_EVENT);
    return 2;
}
