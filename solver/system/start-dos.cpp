// The start of grpdist on DOS, and the few routines that compiled code
// calls on its own: nothing of a C library is linked. The code is clang's
// -m16 code, 32-bit instructions run in real mode, so a 386 or later is
// needed; code, data and stack share one segment (see dos/program.ld).
#include "start-dos.h"

#include <cstddef>
#include <cstdint>

// DOS enters here with CS:IP and SS:SP as the MZ header asks and DS and ES
// on the program segment prefix. All segments become CS. Word 2 of the
// prefix is the first segment past the memory DOS gave us; without enough
// for code, data and stack the program ends at once with status 8, DOS's
// code for too little memory. The bss is zeroed, the command tail at
// offset 128 of the prefix copied into it, and main's value is the exit
// status.
asm(R"(
    .section .startup, "ax", @progbits
    .code16
    .globl _start
_start:
    movw %cs, %ax
    movw %ax, %ss
    movl $_stack_top, %esp
    movw %es:2, %bx
    subw %ax, %bx
    cmpw $_paragraphs, %bx
    jae 1f
    movw $0x4c08, %ax
    int $0x21
1:  movw %ax, %es
    cld
    movl $_bss_start, %edi
    movl $_bss_end, %ecx
    subl %edi, %ecx
    pushw %ax
    xorl %eax, %eax
    rep stosb
    popw %ax
    movl $0x80, %esi
    movl $dos_command_tail, %edi
    movl $128, %ecx
    rep movsb
    movw %ax, %ds
    xorl %ebp, %ebp
    calll grpdist_main
    movb $0x4c, %ah
    int $0x21
)");

int main();

// Filled by the start-up.
extern "C" char dos_command_tail[128];
char dos_command_tail[128];

char* command_tail() {
    return dos_command_tail;
}

// main, under a name that the start-up can call: in a freestanding build
// it is an ordinary C++ function.
extern "C" int grpdist_main() {
    return main();
}

// What the compiler may call for copies, fills and 64-bit shifts. They are
// written so that it cannot turn them back into calls of themselves.
extern "C" {

void* memcpy(void* to, const void* from, std::size_t size) {
    void* start = to;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(size) : : "memory");
    return start;
}

void* memset(void* to, int value, std::size_t size) {
    void* start = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(size) : "a"(value) : "memory");
    return start;
}

// The name is the one the compiler calls.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
long long __ashldi3(long long value, int shift) {
    auto bits = static_cast<unsigned long long>(value);
    auto low = static_cast<std::uint32_t>(bits);
    auto high = static_cast<std::uint32_t>(bits >> 32U);
    if (shift >= 32) {
        high = low << static_cast<unsigned>(shift - 32);
        low = 0;
    } else if (shift > 0) {
        high = high << static_cast<unsigned>(shift) | low >> static_cast<unsigned>(32 - shift);
        low <<= static_cast<unsigned>(shift);
    }
    return static_cast<long long>(static_cast<unsigned long long>(high) << 32U | low);
}

} // extern "C"
