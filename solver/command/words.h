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

// "--" ends the options, and every word after it is a FILE; "-" is a FILE,
// standard input.
class Words {
  public:
    Words(int count, const char* const* words) : count_(count), words_(words) {}

    // The next word, and whether it is an option; false after the last.
    bool next(const char*& word, bool& option) {
        while (at_ < count_) {
            word = words_[at_++];
            if (options_ && same(word, "--")) {
                options_ = false;
                continue;
            }
            option = options_ && word[0] == '-' && word[1] != '\0';
            return true;
        }
        return false;
    }

  private:
    int count_;
    const char* const* words_;
    int at_ = 0;
    bool options_ = true;
};

} // namespace grpdist
