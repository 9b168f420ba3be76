// testgen's failures to write a file, as Windows reports them.
#include "suite.h"

using namespace suite;

// Puts a folder where testgen must write file 07 and checks that the run fails with that one
// message yet still writes the other 49 files.
TEST(TestgenFaults, EachFailedFileIsReportedAndTheRestWritten) {
    auto dir = testing_support::fresh_folder();
    fs::create_directory(dir / "Varns.test.07");
    auto outcome = testing_support::run(TESTGEN, {}, "", dir);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // Windows says "Access is denied", Wine "Access denied".
    EXPECT_TRUE(outcome.err == "testgen: Varns.test.07: Access is denied\r\n" ||
                outcome.err == "testgen: Varns.test.07: Access denied\r\n")
        << outcome.err;
    Folder files = contents(dir);
    // The folder at 07 counts as an entry beside the 49 files.
    EXPECT_EQ(files.size(), 50U);
    files.erase("Varns.test.07");
    for (int i = 1; i <= 50; ++i) {
        // 07 was erased above, so there is no text whose ending could be checked.
        if (i != 7) {
            EXPECT_EQ(files[name_of(i)].substr(files[name_of(i)].size() - 2), "\r\n") << i;
        }
    }
    EXPECT_EQ(files[name_of(1)], "10\r\n1\r\n");
    EXPECT_EQ(files[name_of(50)], "99999\r\n9999\r\n");
    fs::remove_all(dir);
}
