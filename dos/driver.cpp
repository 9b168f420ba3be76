// The DOS side of grpdist's tests: runs GRPDIST.EXE once for each line of
// LIST.TXT ("NNN M CCC": case number, mode and a code of three digits for
// the modes that take one), with standard input from
// CNNN.IN and standard output to CNNN.OUT (or to the NUL device), and
// writes "NNN STATUS" for each into STATUS.TXT, where the host compares
// them with what was expected. Where a file CNNN.ARG is there, its bytes
// are the command tail, and standard error goes to CNNN.ERR. DOSBox gives no exit status to the
// host, and raises neither keyboard breaks nor critical errors, so this driver collects the
// statuses and plays those events itself, from a hook on INT 21h that stands between grpdist and
// DOS:
//   f  input and output are files, nothing is played
//   n  standard output is the NUL device, a character device
//   C  standard output is CON, the screen
//   b  the first read of standard input raises INT 23h, as DOS does when
//      Ctrl-C or Ctrl-Break was pressed
//   c  the first read of standard input meets a critical error with the
//      device code CCC: INT 24h is asked and, as grpdist answers "fail",
//      the read fails as DOS then fails it
//   w  likewise for the first write of standard output
//   W  the same with standard output the NUL device
//   e  the first write of standard output fails with the DOS error CCC
//   E  the same with standard output the NUL device
//   s  the first write of standard output takes no byte and reports no
//      error, as DOS does when the disk is full
//   x  standard input is closed before grpdist starts
#include <cstddef>
#include <cstdint>

extern "C" {
// Read and written by the hook through CS (which is DS here).
volatile char driver_mode = 0;
volatile std::uint16_t driver_code = 0;          // the code for the modes that take one
volatile std::uint16_t driver_old21[2] = {0, 0}; // offset, segment
std::uint16_t driver_sp = 0;
void driver_hook();
int driver_exec(const char* name, const void* block);
}

asm(R"(
    .text
    .code16
    .globl driver_hook
driver_hook:
    cmpb $0, %cs:driver_mode
    je 9f
    cmpb $0x3f, %ah
    jne 5f
    cmpw $0, %bx
    jne 9f
    cmpb $'b', %cs:driver_mode
    jne 3f
    movb $0, %cs:driver_mode
    int $0x23
    jmp 9f
3:  cmpb $'c', %cs:driver_mode
    jne 9f
    movb $0, %cs:driver_mode
    pushw %di
    movw %cs:driver_code, %di
    jmp 7f
5:  cmpb $0x40, %ah
    jne 9f
    cmpw $1, %bx
    jne 9f
    cmpb $'s', %cs:driver_mode
    jne 6f
    movb $0, %cs:driver_mode
    xorw %ax, %ax
    clc
    lretw $2
6:  cmpb $'e', %cs:driver_mode
    je 4f
    cmpb $'E', %cs:driver_mode
    jne 1f
4:  movb $0, %cs:driver_mode
    movw %cs:driver_code, %ax
    stc
    lretw $2
1:  cmpb $'w', %cs:driver_mode
    je 8f
    cmpb $'W', %cs:driver_mode
    jne 9f
8:  movb $0, %cs:driver_mode
    pushw %di
    movw %cs:driver_code, %di
7:  movb $0x08, %ah
    int $0x24
    popw %di
    movw $0x53, %ax
    stc
    lretw $2
9:  ljmpw *%cs:driver_old21

    .globl driver_exec
driver_exec:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %edx
    movl 24(%esp), %ebx
    movw %sp, %cs:driver_sp
    movw $0x4b00, %ax
    int $0x21
    movw %cs, %bx
    movw %bx, %ss
    movw %cs:driver_sp, %sp
    movw %bx, %ds
    movw %bx, %es
    movzwl %sp, %esp
    movzwl %ax, %eax
    jnc 1f
    negl %eax
1:  popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
)");

namespace {

struct Registers {
    std::uint16_t ax;
    bool failed;
};

Registers dos(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uintptr_t dx) {
    Registers out{};
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(out.failed)
                 : "b"(bx), "c"(cx), "d"(dx)
                 : "memory");
    out.ax = ax;
    return out;
}

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

int open_file(const char* name, std::uint16_t mode) {
    Registers r = dos(static_cast<std::uint16_t>(0x3D00 | mode), 0, 0, address(name));
    return r.failed ? -1 : r.ax;
}

int create_file(const char* name) {
    Registers r = dos(0x3C00, 0, 0, address(name));
    return r.failed ? -1 : r.ax;
}

void close_file(int handle) {
    dos(0x3E00, static_cast<std::uint16_t>(handle), 0, 0);
}

void write_file(int handle, const char* data, std::size_t size) {
    dos(0x4000, static_cast<std::uint16_t>(handle), static_cast<std::uint16_t>(size),
        address(data));
}

// Makes `handle` stand as `as` too (INT 21h AH=46h).
void redirect(int handle, int as) {
    dos(0x4600, static_cast<std::uint16_t>(handle), static_cast<std::uint16_t>(as), 0);
}

int duplicate(int handle) {
    return dos(0x4500, static_cast<std::uint16_t>(handle), 0, 0).ax;
}

std::uint16_t code_segment() {
    std::uint16_t cs = 0;
    asm("movw %%cs, %0" : "=r"(cs));
    return cs;
}

void hook(bool on) {
    if (on) {
        std::uint16_t segment = 0;
        std::uint16_t offset = 0;
        asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %0\n\tpopw %%es"
                     : "=r"(segment), "=b"(offset)
                     : "a"(0x3521)
                     : "memory");
        driver_old21[0] = offset;
        driver_old21[1] = segment;
        dos(0x2521, 0, 0, address(reinterpret_cast<const void*>(&driver_hook)));
    } else {
        // DS:DX is the old vector; DS is ours again right after.
        asm volatile("pushw %%ds\n\tmovw %%cx, %%ds\n\tint $0x21\n\tpopw %%ds"
                     :
                     : "a"(0x2521), "c"(driver_old21[1]), "d"(driver_old21[0])
                     : "memory");
    }
}

struct [[gnu::packed]] ExecBlock {
    std::uint16_t environment;
    std::uint16_t tail[2];
    std::uint16_t fcb1[2];
    std::uint16_t fcb2[2];
};

// The command tail: its length, the text and a CR.
char tail[128] = {0, '\r'};

// Reads the command tail from `name` where that file is there; an empty
// one otherwise. Returns whether it was there.
bool read_tail(const char* name) {
    tail[0] = 0;
    const int handle = open_file(name, 0);
    if (handle >= 0) {
        Registers got =
            dos(0x3F00, static_cast<std::uint16_t>(handle), sizeof tail - 2, address(tail + 1));
        tail[0] = got.failed ? '\0' : static_cast<char>(got.ax);
        close_file(handle);
    }
    tail[1 + static_cast<unsigned char>(tail[0])] = '\r';
    return handle >= 0;
}
char fcb[16] = {};
// One line of the run list: three digits, a space, the mode, a space,
// three digits, CR LF.
constexpr std::uint16_t entry_size = 11;
char entry[entry_size];
char line[16];

// Runs GRPDIST.EXE as case `number` says in `mode`, with `code` for the
// modes that take one; returns its status.
int run(const char* number, char mode, std::uint16_t code) {
    char in[] = "C000.IN";
    char out[] = "C000.OUT";
    char arg[] = "C000.ARG";
    char err[] = "C000.ERR";
    for (int i = 0; i < 3; ++i) {
        in[1 + i] = number[i];
        out[1 + i] = number[i];
        arg[1 + i] = number[i];
        err[1 + i] = number[i];
    }
    const bool told = read_tail(arg);
    int input = open_file(in, 0);
    int output = mode == 'n' || mode == 'W' || mode == 'E' ? open_file("NUL", 1)
                 : mode == 'C'                             ? open_file("CON", 1)
                                                           : create_file(out);
    if (input < 0 || output < 0) {
        return 1000;
    }
    int saved_in = duplicate(0);
    int saved_out = duplicate(1);
    int saved_err = duplicate(2);
    redirect(input, 0);
    redirect(output, 1);
    close_file(input);
    close_file(output);
    if (told) {
        const int errors = create_file(err);
        if (errors >= 0) {
            redirect(errors, 2);
            close_file(errors);
        }
    }
    if (mode == 'x') {
        close_file(0);
    }
    const std::uint16_t cs = code_segment();
    ExecBlock block{0,
                    {static_cast<std::uint16_t>(address(tail)), cs},
                    {static_cast<std::uint16_t>(address(fcb)), cs},
                    {static_cast<std::uint16_t>(address(fcb)), cs}};
    const bool plain = mode == 'f' || mode == 'n' || mode == 'C' || mode == 'x';
    driver_code = code;
    driver_mode = plain ? '\0' : mode;
    const bool hooked = driver_mode != 0;
    if (hooked) {
        hook(true);
    }
    int started = driver_exec("GRPDIST.EXE", &block);
    driver_mode = 0;
    if (hooked) {
        hook(false);
    }
    redirect(saved_in, 0);
    redirect(saved_out, 1);
    redirect(saved_err, 2);
    close_file(saved_in);
    close_file(saved_out);
    close_file(saved_err);
    if (started < 0) {
        return 1000 - started;
    }
    return static_cast<int>(dos(0x4D00, 0, 0, 0).ax & 0xFFU);
}

char* decimal(char* to, int value) {
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *to++ = digits[--count];
    }
    return to;
}

} // namespace

int main() {
    int listing = open_file("LIST.TXT", 0);
    if (listing < 0) {
        return 2;
    }
    int statuses = create_file("STATUS.TXT");
    if (statuses < 0) {
        return 3;
    }
    // The list is read an entry at a time, so its length is bounded only
    // where it is written.
    for (;;) {
        Registers got =
            dos(0x3F00, static_cast<std::uint16_t>(listing), entry_size, address(entry));
        if (got.failed) {
            return 3;
        }
        if (got.ax < entry_size - 2) {
            break;
        }
        const auto code = static_cast<std::uint16_t>((entry[6] - '0') * 100 +
                                                     (entry[7] - '0') * 10 + (entry[8] - '0'));
        int status = run(entry, entry[4], code);
        char* end = line;
        for (int i = 0; i < 3; ++i) {
            *end++ = entry[i];
        }
        *end++ = ' ';
        end = decimal(end, status);
        *end++ = '\r';
        *end++ = '\n';
        write_file(statuses, line, static_cast<std::size_t>(end - line));
    }
    close_file(listing);
    close_file(statuses);
    return 0;
}
