/*
 * Hands argv unconverted to command(), whose result is the exit status.
 */
#include "command.h"

int main(int argc, char** argv) {
    // With slash_help left false, "/?" does not ask for the usage.
    return grpdist::command(argc, argv);
}
