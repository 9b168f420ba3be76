// The words of grpdist's command line after the program's name, one by
// one, as the command line reads them.
#pragma once

namespace grpdist {

inline bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Whether `word` is the option `name`, alone or with "=" and a value.
inline bool named(const char* word, const char* name) {
    while (*name != '\0' && *word == *name) {
        ++word;
        ++name;
    }
    return *name == '\0' && (*word == '\0' || *word == '=');
}

// "--" ends the options, and every word after it is an operand; "-" is an
// operand, standard input. Where `slash_help` (Windows and DOS), "/?"
// where an option may stand is the option "--help".
class Words {
  public:
    Words(int count, char** words, bool slash_help)
        : count_(count), words_(words), slash_help_(slash_help) {}

    // The next word, and whether it is an option: false after the last.
    bool next(char*& word, bool& option) {
        static char help[] = "--help";
        while (at_ < count_) {
            word = words_[at_++];
            if (options_ && same(word, "--")) {
                options_ = false;
                continue;
            }
            option = options_ && word[0] == '-' && word[1] != '\0';
            if (options_ && slash_help_ && same(word, "/?")) {
                word = help;
                option = true;
            }
            option_ = option ? word : nullptr;
            return true;
        }
        return false;
    }

    // The value of the option just read: the text after its "=", or else
    // the next word, which it takes; nullptr where there is none.
    const char* value() {
        const char* c = option_;
        while (*c != '\0' && *c != '=') {
            ++c;
        }
        if (*c == '=') {
            return c + 1;
        }
        return at_ < count_ ? words_[at_++] : nullptr;
    }

  private:
    int count_;
    char** words_;
    bool slash_help_;
    int at_ = 0;
    bool options_ = true;
    const char* option_ = nullptr;
};

} // namespace grpdist
