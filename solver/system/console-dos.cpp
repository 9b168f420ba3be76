// grpdist's calls on DOS (system.h): standard input and output through
// INT 21h, and the handlers of INT 23h and INT 24h, which end the program
// at a keyboard break and fail the call at a critical error. Nothing is
// read ahead (read-ahead-none.cpp): the program has one data segment, so
// the calls on a file read ahead are not here.
#include "system.h"

#include <cstdint>

// The error code that a critical error left, for the console to report:
// 0, or 0x100 plus the device's code from the low byte of DI. The INT 24h
// handler below writes it through CS, since DS may be anything then.
extern "C" volatile std::uint16_t grpdist_critical;
volatile std::uint16_t grpdist_critical = 0;

// INT 23h, a keyboard break: the program ends at once, with status 255 and
// no message. INT 24h, a critical error: nobody is asked; the code is kept
// and DOS told to fail the call (AL = 3), which it then reports as failed.
// DOS puts both vectors back as they were when the program ends.
asm(R"(
    .text
    .code16
    .globl grpdist_break
grpdist_break:
    movw $0x4cff, %ax
    int $0x21
    .globl grpdist_fail
grpdist_fail:
    movw %di, %cs:grpdist_critical
    andw $0x1f, %cs:grpdist_critical
    orw $0x100, %cs:grpdist_critical
    movb $3, %al
    iretw
)");

extern "C" void grpdist_break();
extern "C" void grpdist_fail();

namespace grpdist::system {

namespace {

struct Registers {
    std::uint16_t ax;
    std::uint16_t dx;
    bool failed; // the carry flag
};

// One INT 21h call.
Registers dos(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uintptr_t dx) {
    Registers out{};
    std::uint32_t edx = dx;
    asm volatile("int $0x21"
                 : "+a"(ax), "+d"(edx), "=@ccc"(out.failed)
                 : "b"(bx), "c"(cx)
                 : "memory");
    out.ax = ax;
    out.dx = static_cast<std::uint16_t>(edx);
    return out;
}

// DOS's own number for a full disk, which a write that DOS takes only in
// part means.
constexpr long disk_full = 39;

// A failed call: 150 plus the device's code after a critical error, else
// the DOS error code.
long failure(std::uint16_t code) {
    if (grpdist_critical != 0) {
        return -(150 + static_cast<long>(grpdist_critical & 0xFFU));
    }
    return -static_cast<long>(code);
}

} // namespace

long read(unsigned char* data, std::size_t size) {
    grpdist_critical = 0;
    Registers r =
        dos(0x3F00, 0, static_cast<std::uint16_t>(size), reinterpret_cast<std::uintptr_t>(data));
    return r.failed ? failure(r.ax) : static_cast<long>(r.ax);
}

// A write that DOS takes only in part means a full disk.
long write(int stream, const unsigned char* data, std::size_t size) {
    grpdist_critical = 0;
    Registers r = dos(0x4000, static_cast<std::uint16_t>(stream), static_cast<std::uint16_t>(size),
                      reinterpret_cast<std::uintptr_t>(data));
    if (r.failed) {
        return failure(r.ax);
    }
    return r.ax < size ? -disk_full : static_cast<long>(r.ax);
}

// Only one FILE is ever named here: standard input is never put back.
long open_input(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    grpdist_critical = 0;
    const Registers opened = dos(0x3D00, 0, 0, reinterpret_cast<std::uintptr_t>(path));
    if (opened.failed) {
        return failure(opened.ax);
    }
    // Standard input becomes the file (AH=46h), and the file's own handle
    // goes.
    const Registers moved = dos(0x4600, opened.ax, 0, 0);
    dos(0x3E00, opened.ax, 0, 0);
    return moved.failed ? failure(moved.ax) : 0;
}

// DOS has no words for its codes; these are those that opening a file
// meets.
const char* reason(long code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Path not found";
    case 4:
        return "Too many open files";
    case 5:
        return "Access denied";
    default:
        return code >= 150 ? "Critical device error" : "DOS error";
    }
}

bool output_is_device() {
    // Bit 7 of the device information marks a character device.
    const Registers info = dos(0x4400, 1, 0, 0);
    return !info.failed && (info.dx & 0x80U) != 0;
}

const char* line_end() {
    return "\r\n";
}

void prepare() {
    dos(0x2523, 0, 0, reinterpret_cast<std::uintptr_t>(&grpdist_break));
    dos(0x2524, 0, 0, reinterpret_cast<std::uintptr_t>(&grpdist_fail));
}

// Nothing is read ahead, so nothing is put back, and prepare() has set
// the handler.
void handle_breaks(void (* /*put_back*/)()) {}

} // namespace grpdist::system
