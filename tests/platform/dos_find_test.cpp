/*
 * Runs the DOS-style file search at two levels. DosWildcardMatch is tried alone on a table of
 * patterns and names, then DosFind is run on real files in a temporary directory that the fixture
 * makes before each test and removes afterwards. The directory tests go through All, which turns a
 * FindFirst and FindNext sequence into a vector, so order, filtering and entry fields can be
 * compared directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

#include "platform/dos_find.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

TEST(DosWildcard, MatchesHalvesApartWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.KMD", "FRAME1.KMD", true},
        {"*.KMD", "frame2.kmd", true},
        {"*.KMD", "long_model_name.kmd", true},
        {"*.KMD", "x.cdt", false},
        {"*.KMD", "FRAME", false},
        {"*.KMD", "a.1.kmd", true}, // the extension is what follows the last "."
        {"*", "FRAME", true},       // no "." in the pattern: no extension
        {"*", "FRAME.KMD", false},
        {"*.*", "FRAME", true},
        {"*.*", "a.b.c", true},
        {"FRAME?.KMD", "FRAME.KMD", true}, // "?" at the end matches nothing
        {"FRAME?.KMD", "frame7.kmd", true},
        {"FRAME?.KMD", "FRAME12.KMD", false},
        {"F*X.KMD", "FOO.KMD", true}, // after "*" the rest of the half is ignored
        {"A?C", "A", false},
        {"Load3.tmp", "LOAD3.TMP", true},
        {"frame.rnm", "FRAME.RNM", true},
        {"*.KM", "a.kmd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class DosFindDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() /
               ("dos_find_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& name, std::size_t bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << std::string(bytes, 'x');
    }
    // The DosFind object carries the search position, so one object must serve the whole loop. A
    // failed FindFirst gives an empty vector.
    std::vector<DosFindEntry> All(const std::string& search) {
        std::vector<DosFindEntry> out;
        DosFind f;
        DosFindEntry e;
        for (bool ok = f.FindFirst(search, e); ok; ok = f.FindNext(e))
            out.push_back(e);
        return out;
    }
    fs::path dir_;
};

TEST_F(DosFindDir, PlainFilesOnlyInNameOrderWithSizeAndDate) {
    Write("frame2.kmd", 0);
    Write("FRAME1.KMD", 123);
    Write("x.cdt", 5);
    Write(".hidden.kmd", 5);
    // A directory whose name fits the pattern, so only its kind can keep it out of the results.
    fs::create_directory(dir_ / "sub.kmd");
    // 1999-12-31 12:00 local time
    std::tm t{};
    t.tm_year = 99;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 12;
    // -1 lets mktime work out whether daylight saving applies, so noon stays noon in the local
    // zone.
    t.tm_isdst = -1;
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    ASSERT_EQ(utime((dir_ / "FRAME1.KMD").c_str(), &times), 0);

    auto found = All(dir_.string() + "/*.KMD");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "FRAME1.KMD");
    EXPECT_EQ(found[0].size, 123u);
    // Year since 1980, month and day are packed into one word: 19 << 9 | 12 << 5 | 31 = 10143.
    EXPECT_EQ(found[0].date, ((1999 - 1980) << 9) | (12 << 5) | 31);
    EXPECT_EQ(found[0].time, 12 << 11);
    EXPECT_EQ(found[1].name, "frame2.kmd");
    EXPECT_EQ(found[1].size, 0u);

    // The two .kmd files and x.cdt; the dot file and the directory stay out.
    EXPECT_EQ(All(dir_.string() + "/*.*").size(), 3u);
    EXPECT_TRUE(All(dir_.string() + "/nothing/*.*").empty());
    EXPECT_TRUE(All(dir_.string() + "/").empty());
}

TEST_F(DosFindDir, NoDirectoryPartSearchesTheCurrentDirectory) {
    Write("Load3.tmp", 1);
    fs::path old = fs::current_path();
    fs::current_path(dir_);
    auto found = All("LOAD3.TMP");
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // whole process in dir_.
    fs::current_path(old);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Load3.tmp");
}

} // namespace
} // namespace kvx
