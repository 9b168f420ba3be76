/*
 * Passes the arguments on unchanged; the returned status becomes the exit code.
 */
#include "generator_varniv.h"

int main(int argc, char** argv) {
    return testgen::command(argc, argv);
}
