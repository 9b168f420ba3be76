// What a system gives grpdist's standard streams: its calls on standard
// input, output and error, and the set-up of what ends the program from
// outside (a keyboard break, signals). console-posix.cpp,
// console-win32.cpp and console-dos.cpp each give them, and the build links
// the one of its system; only the streams layer (streams.cpp,
// read-ahead.cpp) and the text writer call them. A console calls nothing
// above it: what it must do before the program ends it gets as hooks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grpdist::system {

// ---- Standard input

// One read of standard input: how many bytes it moved, 0 at the end of
// the input, or a negated error code.
long read(unsigned char* data, std::size_t size);

// The same for a block of a file read ahead. On Windows it holds the lock
// that the Ctrl-C handler takes for good, so that a Ctrl-C cannot put the
// file pointer back while the read moves it.
long read_block(unsigned char* data, std::size_t size);

// Where the offset of standard input stands, or a negative value where
// the system cannot say; and setting it: 0, or a negated error code.
std::int64_t offset();
long seek(std::int64_t to);

// The size of standard input where it is a file that is worth reading
// ahead (a regular file; on Windows a file on disk), and -1 where it is
// anything else.
std::int64_t file_size();

// Puts the file at `path` in the place of standard input, or for nullptr
// standard input back as it was given: 0, or the negated error code. A
// directory is refused as a file that cannot be read.
long open_input(const char* path);

// ---- Files by name (not on DOS)

// Makes the folder at `path`, which may stand already: 0, or the negated
// error code, as for a file that stands there. Unless `follow`, a link
// that stands there is refused, as for a link in a suite's own folder.
long make_folder(const char* path, bool follow);

// Puts `size` bytes at `path` whole: they are written beside it first,
// under a name of its own (`path` and ".part"), and then moved over it,
// so that what stands at `path` is the old file or the new one and never
// a part of either, and a link there is replaced, not followed. A keyboard
// break meanwhile takes the part away. A file there (not a link) that
// holds these bytes already is left as it is, its times too. 0, or the
// negated error code of the first call that failed, after which the old
// file stands.
long replace_file(const char* path, const unsigned char* data, std::size_t size);

// Reads at most `size` bytes of the file at `path` into `data`: how many
// it read, or the negated error code.
long read_file(const char* path, unsigned char* data, std::size_t size);

// ---- Standard output and error

// One write on `stream` (1 or 2): how many bytes it moved, or a negated
// error code.
long write(int stream, const unsigned char* data, std::size_t size);

// Whether standard output is a character device, which has each answer
// line written at its end.
bool output_is_device();

// How the system ends a line of text.
const char* line_end();

// The quote in which the system's usual shell takes a word as it stands,
// blanks and all: ' for a POSIX shell, " for Windows'. (Not on DOS.)
char shell_quote();

// The system's words for an error code, without a line end.
const char* reason(long code);

// Sets up what every call on the streams needs, which the streams layer
// calls once for the process: on
// a POSIX system, a write to a reader gone or past a file's size limit
// reports its code rather than end the program; on DOS, a critical error
// fails the call rather than ask the user, and a keyboard break ends the
// program with 255.
void prepare();

// ---- What ends the program

// Sets up the keyboard break (Ctrl-C), which ends the program at once
// with status 255 and no message, once `put_back` has put standard input
// back; once for the process. A keyboard break that whoever started the
// program had ignored stays ignored.
void handle_breaks(void (*put_back)());

// Guards a file that is being read ahead, in one block or in several,
// against what else may end the program: where that needs it, `put_back` is
// called before the program ends, and `resume` where a signal that would
// have ended it lets it go on after all. Whatever is held off until
// let_through() (on a POSIX system, the signals while a file of one block
// is read, too short a time for handlers to pay) then comes through.
void guard_reading(bool several_blocks, void (*put_back)(), void (*resume)());
void let_through();

} // namespace grpdist::system
