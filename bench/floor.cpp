// The least that any grpdist must do: read standard input in reads of 128
// bytes until it ends, then write one line. The instruction benchmark
// measures grpdist against it.
#include <unistd.h>

int main() {
    unsigned char buffer[128];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return write(STDOUT_FILENO, "0\r\n", 3) == 3 ? 0 : 1;
}
