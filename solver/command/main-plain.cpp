// grpdist with standard input read only as the solver asks, never ahead:
// what the tests and the benchmarks hold the program against.
#include "grpdist.h"
#include "streams.h"

int main() {
    return grpdist::run(grpdist::streams::plain_console());
}
