// grpdist's main on DOS, which gives a program its command tail as one
// line of text: the words are split at blanks and ended in place.
#include "command.h"
#include "start-dos.h"

int main() {
    static char name[] = "GRPDIST";
    char* words[8] = {name};
    int count = 1;
    char* const tail = command_tail();
    char* c = tail + 1;
    char* const end = c + (tail[0] < 126 ? tail[0] : 126);
    *end = '\0';
    while (count < 8) {
        while (c < end && (*c == ' ' || *c == '\t')) {
            ++c;
        }
        if (c == end) {
            break;
        }
        char* word = c;
        while (c < end && *c != ' ' && *c != '\t') {
            ++c;
        }
        *c = '\0';
        if (c < end) {
            ++c;
        }
        words[count++] = word;
    }
    // "/?" asks for help, as DOS programs take it.
    return grpdist::command(count, words, true);
}
