// A system that never reads ahead: every read goes to it as the solver
// asks, and there is never an offset to put back.
#include "read-ahead.h"

#include "system.h"

namespace grpdist::ahead {

bool start() {
    return false;
}

long read(unsigned char* data, std::size_t size) {
    return system::read(data, size);
}

long leave() {
    return 0;
}

void leave_for_good() {}

} // namespace grpdist::ahead
