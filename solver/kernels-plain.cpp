// The plain program's shortest-path pass: the loop of kernels.h as this
// build compiles it for every CPU, which every table but AVX2's takes.
#include "kernels.h"

namespace grpdist {

namespace {

struct Plain {};

} // namespace

void plain_shortest_paths(Distances& dist, int nodes) {
    floyd_warshall<Plain>(dist, nodes);
}

} // namespace grpdist
