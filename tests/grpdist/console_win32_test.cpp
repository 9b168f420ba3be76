// What grpdist's Windows console makes of what no test can provoke from
// outside under Wine: error codes above 999, and Ctrl-Break.
#include "console-win32.h"

#include <gtest/gtest.h>

TEST(Win32Console, ErrorCodesAreHeldToThreeDigits) {
    struct Case {
        DWORD code;
        long reported;
    };
    for (const Case& c : {Case{5, -5}, Case{998, -998}, Case{999, -999}, Case{1000, -999},
                          Case{1816, -999}, Case{0xFFFFFFFFUL, -999}}) {
        EXPECT_EQ(grpdist::win32::failure(c.code), c.reported) << c.code;
    }
}

TEST(Win32Console, KeyboardBreaksEndTheProcessWith255) {
    EXPECT_EXIT(grpdist::win32::keyboard_break(CTRL_C_EVENT), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(grpdist::win32::keyboard_break(CTRL_BREAK_EVENT), testing::ExitedWithCode(255), "");
    // Closing the console or logging off is no keyboard break.
    EXPECT_EQ(grpdist::win32::keyboard_break(CTRL_CLOSE_EVENT), FALSE);
}
