/*
 * Runs the solver on the system console, its result the exit status.
 */
#include "console.h"
#include "grpdist.h"

int main() {
    return grpdist::run(grpdist::system_console());
}
