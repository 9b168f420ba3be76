#include "generator_varniv.h"

int main() {
    return testgen::run();
}
