// What the DOS start-up (start-dos.cpp) leaves for the program.
#pragma once

// The command tail as DOS gives it in the program segment prefix: its
// length, the text and a CR, in 128 bytes that the program may change.
char* command_tail();
