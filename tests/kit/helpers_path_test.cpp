/*
 * Checks, from tables of literal cases, two helpers that split a path and swap a file name's
 * extension as plain text; no case needs a file on disk.
 */
#include <gtest/gtest.h>

#include "kit/helpers_path.h"

namespace kvx {
namespace {

TEST(SplitPath, AtTheLastSlash) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    };
    const Case cases[] = {
        {"/data/FRAME1.KMD", "/data", "FRAME1.KMD"},
        {"data/sub/FRAME1.KMD", "data/sub", "FRAME1.KMD"},
        {"/FRAME1.KMD", "", "FRAME1.KMD"},
        {"FRAME1.KMD", "", "FRAME1.KMD"},
        {"//FRAME1.KMD", "/", "FRAME1.KMD"},         // a file chosen in the root directory
        {"/my data/a b.kmd", "/my data", "a b.kmd"}, // blanks stay
        {"data/", "data", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // A non-empty start value shows that a path without a directory clears dir instead of
        // leaving the old one.
        std::string dir = "old";
        std::string path = c.path;
        // Both arguments are changed in place: path goes in whole and comes back as the name
        // alone. Only the last slash is dropped, so "/FRAME1.KMD" and "FRAME1.KMD" both give an
        // empty dir, while "//FRAME1.KMD" keeps "/".
        SplitPath(dir, path);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(path, c.name) << c.path;
    }
}

TEST(SetExtension, CutsAtTheLastPointOfTheName) {
    struct Case {
        const char* name;
        // Given without its point, which SetExtension adds itself.
        const char* ext;
        const char* result;
    };
    const Case cases[] = {
        {"FRAME.KMD", "CDT", "FRAME.CDT"},
        {"FRAME", "CDT", "FRAME.CDT"},
        {"a.1.kmd", "CDT", "a.1.CDT"},
        {"a.2.kmd", "CDT", "a.2.CDT"},
        {"FRAME  ", "CDT", "FRAME  .CDT"}, // trailing blanks kept
        {"frame.", "RNM", "frame.RNM"},
        {"my.dir/frame", "CDT", "my.dir/frame.CDT"}, // a point in a directory is no extension
        {"my.dir/frame.kmd", "CDT", "my.dir/frame.CDT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetExtension(c.name, c.ext), c.result) << c.name;
}

} // namespace
} // namespace kvx
