// grpdist with standard input read only as the solver asks, never ahead:
// what the tests and the benchmarks hold the program against.
#include "console.h"
#include "grpdist.h"

int main() {
    return grpdist::run(grpdist::plain_console());
}
