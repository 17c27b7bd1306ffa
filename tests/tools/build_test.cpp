// The build must turn narrow string literals into CP932 bytes.
#include <gtest/gtest.h>

#include <string>

TEST(Build, LiteralsAreCp932) {
    const std::string dash = "－";
    const std::string so = "ソ";
    EXPECT_EQ(dash, "\x81\x7c");
    EXPECT_EQ(so, "\x83\x5c");
}
