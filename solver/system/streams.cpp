#include "streams.h"

#include "read-ahead.h"
#include "system.h"
#include "text.h"

namespace grpdist::streams {

namespace {

// What every stream needs of the system, set up once for the process
// however many inputs a setter's suite takes the streams up for.
void prepare() {
    static bool prepared = false;
    if (!prepared) {
        system::prepare();
        prepared = true;
    }
}

long read_ahead(void* /*context*/, unsigned char* data, std::size_t size) {
    return ahead::read(data, size);
}

long read_plain(void* /*context*/, unsigned char* data, std::size_t size) {
    return system::read(data, size);
}

long read_nothing(void* /*context*/, unsigned char* /*data*/, std::size_t /*size*/) {
    return 0;
}

// The gate: standard input stands where the solver's reads leave it, and
// what was held off has come through, before a byte is written.
long write(void* /*context*/, int stream, const unsigned char* data, std::size_t size) {
    if (const long failed = ahead::put_back(); failed != 0) {
        return failed;
    }
    return system::write(stream, data, size);
}

Console with_input(long (*read)(void*, unsigned char*, std::size_t)) {
    return Console{read, write, nullptr, system::output_is_device(), system::line_end()};
}

Console set_up(bool ahead) {
    prepare();
    system::handle_breaks(ahead::put_back_for_good);
    return with_input(ahead && ahead::start() ? read_ahead : read_plain);
}

} // namespace

Console console() {
    return set_up(true);
}

Console plain_console() {
    return set_up(false);
}

Console writer() {
    prepare();
    return with_input(read_nothing);
}

Console no_input() {
    prepare();
    system::handle_breaks(ahead::put_back_for_good);
    return with_input(read_nothing);
}

long take_input(const char* name) {
    prepare();
    // The input before is done with: it stands where its reads leave it.
    (void)ahead::put_back();
    const bool given = name[0] == '-' && name[1] == '\0';
    const long failed = system::open_input(given ? nullptr : name);
    if (failed != 0) {
        complain(writer(), name, system::reason(-failed));
    }
    return -failed;
}

} // namespace grpdist::streams
