// The words of grpdist's command line after the program's name, one by
// one, as the command line and the setters' modes both walk them.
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

// The options that take a value, as the next word or after "=" in the
// same one.
inline bool takes_value(const char* option) {
    return same(option, "--accept") || same(option, "--seed") || same(option, "--make-suite");
}

// "--" ends the options, and every word after it is a FILE; "-" is a FILE,
// standard input. Where `slash_help` (Windows and DOS), "/?" where an
// option may stand is the option "--help".
class Words {
  public:
    Words(int count, const char* const* words, bool slash_help = false)
        : count_(count), words_(words), slash_help_(slash_help) {}

    // The next word, whether it is an option, and an option's value: the
    // word after it for one that takes a value (nullptr where there is
    // none), the text after its "=", or nullptr. False after the last.
    bool next(const char*& word, bool& option, const char*& value) {
        while (at_ < count_) {
            word = words_[at_++];
            value = nullptr;
            if (options_ && same(word, "--")) {
                options_ = false;
                continue;
            }
            option = options_ && word[0] == '-' && word[1] != '\0';
            if (options_ && slash_help_ && same(word, "/?")) {
                word = "--help";
                option = true;
            }
            if (option) {
                const char* equals = word;
                while (*equals != '\0' && *equals != '=') {
                    ++equals;
                }
                if (*equals == '=') {
                    value = equals + 1;
                } else if (takes_value(word)) {
                    value = at_ < count_ ? words_[at_++] : nullptr;
                }
            }
            return true;
        }
        return false;
    }

  private:
    int count_;
    const char* const* words_;
    bool slash_help_;
    int at_ = 0;
    bool options_ = true;
};

} // namespace grpdist
