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

long put_back() {
    return 0;
}

void put_back_for_good() {}

} // namespace grpdist::ahead
