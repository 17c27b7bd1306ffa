#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "model/drive_settings.h"
#include "model/text_file.h"
#include "platform/error_stop.h"

namespace kvx {
namespace {

using test::StopNumber;

TEST(TextFileWriter, LinesEndInCrLfAndReplaceTheTarget) {
    test::TempDir dir;
    const std::string path = dir.File("A.KMD");
    test::WriteBytes(path, "old contents");
    TextFileWriter w(path);
    w.WriteLine("frame  ");
    w.WriteValues({"1", "2.5", "-3"});
    w.WriteValues({});
    EXPECT_EQ(ReadWholeFile(path), "old contents"); // nothing before Commit
    w.Commit();
    EXPECT_EQ(ReadWholeFile(path), "frame  \r\n1,2.5,-3\r\n\r\n");
    EXPECT_EQ(dir.Listing(), "A.KMD\n"); // no temporary file left
}

TEST(TextFileWriter, NotCommittedWritesNothing) {
    test::TempDir dir;
    {
        TextFileWriter w(dir.File("B.CDT"));
        w.WriteLine("x");
    }
    EXPECT_EQ(dir.Listing(), "");
}

TEST(TextFileWriter, FailureLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    // Directory missing.
    TextFileWriter missing(dir.File("nodir/C.KMD"));
    missing.WriteLine("x");
    EXPECT_EQ(StopNumber([&] { missing.Commit(); }), kErrPathNotFound);
    // The target is a directory: the rename fails after the temporary was written.
    std::filesystem::create_directory(dir.File("D.KMD"));
    TextFileWriter onto_dir(dir.File("D.KMD"));
    onto_dir.WriteLine("x");
    EXPECT_NE(StopNumber([&] { onto_dir.Commit(); }), 0);
    EXPECT_EQ(dir.Listing(), "D.KMD\n");
    // A directory without write permission (skipped as root, who may write anyway).
    if (::geteuid() != 0) {
        const std::string ro = dir.File("ro");
        std::filesystem::create_directory(ro);
        test::WriteBytes(ro + "/E.KMD", "good");
        ::chmod(ro.c_str(), 0555);
        TextFileWriter w(ro + "/E.KMD");
        w.WriteLine("bad");
        EXPECT_EQ(StopNumber([&] { w.Commit(); }), kErrDiskWriteProtected);
        ::chmod(ro.c_str(), 0755);
        EXPECT_EQ(ReadWholeFile(ro + "/E.KMD"), "good");
    }
}

// A file written ahead in pieces takes its place with the others in one step; until then
// only its temporary file holds the pieces, and one never given to ReplaceFiles, or given
// with a file that cannot be written, leaves nothing behind.
TEST(PendingFile, PiecesTakeThePlaceWithTheOtherFiles) {
    test::TempDir dir;
    const std::string list = dir.File("F.RST"), other = dir.File("F.DSP");
    test::WriteBytes(list, "old");
    {
        PendingFile f(list);
        f.Append("one\r\n");
        f.Append("two\r\n");
        EXPECT_EQ(ReadWholeFile(list), "old");
        ReplaceFiles({{f, "three\r\n"}, {other, "dsp"}});
    }
    EXPECT_EQ(ReadWholeFile(list), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(ReadWholeFile(other), "dsp");
    EXPECT_EQ(dir.Listing(), "F.DSP\nF.RST\n");
    {
        PendingFile never(dir.File("G.RST"));
        never.Append("x");
    }
    {
        PendingFile f(list);
        f.Append("new");
        EXPECT_EQ(StopNumber([&] {
                      ReplaceFiles({{f, "x"}, {dir.File("nodir/H.DSP"), "y"}});
                  }),
                  kErrPathNotFound);
    }
    EXPECT_EQ(ReadWholeFile(list), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(dir.Listing(), "F.DSP\nF.RST\n");
    PendingFile missing(dir.File("nodir/I.RST"));
    EXPECT_EQ(StopNumber([&] { missing.Append("x"); }), kErrPathNotFound);
}

TEST(TextFileWriter, ReadWholeFileOfMissingFileIsErrorStop53) {
    test::TempDir dir;
    EXPECT_EQ(StopNumber([&] { ReadWholeFile(dir.File("none")); }), kErrFileNotFound);
}

// The limit is the largest size read; the size is tested before the file is read, and
// again as it is read (a file that grows past it while read).
TEST(TextFileWriter, AFileAboveTheSizeLimitIsRefusedByName) {
    test::TempDir dir;
    const std::string path = dir.File("F.RNM");
    const struct {
        std::size_t size;
        bool read;
    } cases[] = {{kSmallInputLimit, true}, {kSmallInputLimit + 1, false}, {0, true}};
    for (const auto& c : cases) {
        test::WriteBytes(path, "");
        std::filesystem::resize_file(path, c.size);
        if (c.read) {
            EXPECT_EQ(ReadWholeFile(path, kSmallInputLimit).size(), c.size);
            EXPECT_EQ(ReadFileIfPresent(path, kSmallInputLimit)->size(), c.size);
            continue;
        }
        try {
            ReadWholeFile(path, kSmallInputLimit);
            ADD_FAILURE() << c.size << " bytes read";
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), kErrFileNotFound);
            EXPECT_EQ(e.detail(), path + ": larger than any such file can be");
        }
        EXPECT_EQ(StopNumber([&] { ReadFileIfPresent(path, kSmallInputLimit); }), kErrFileNotFound);
    }
    // Only a missing file is no error for ReadFileIfPresent.
    EXPECT_FALSE(ReadFileIfPresent(dir.File("none"), kSmallInputLimit).has_value());
    EXPECT_EQ(StopNumber([&] { ReadFileIfPresent(dir.path().string(), kSmallInputLimit); }),
              kErrFileNotFound);
}

TEST(DriveSettings, MissingFileGivesEmptyTexts) {
    test::TempDir dir;
    const DriveSettings s = ReadDriveSettings(dir.File("DRIVE"));
    EXPECT_FALSE(s.existed);
    EXPECT_EQ(s.data_directory, "");
    EXPECT_EQ(s.reserved_setting, "");
}

TEST(DriveSettings, WriteAndReadBack) {
    test::TempDir dir;
    const std::string path = dir.File("DRIVE");
    WriteDriveSettings("A:", "", path);
    EXPECT_EQ(ReadWholeFile(path), "\"A:\",\"\"\r\n"); // seven characters and CR LF
    WriteDriveSettings("C:\\WORK", "", path);
    EXPECT_EQ(ReadWholeFile(path), "\"C:\\WORK\",\"\"\r\n");
    // A reserved setting written by hand survives a rewrite.
    test::WriteBytes(path, "\"/data/frames\",\"X\"\r\n");
    DriveSettings s = ReadDriveSettings(path);
    EXPECT_TRUE(s.existed);
    EXPECT_EQ(s.data_directory, "/data/frames");
    EXPECT_EQ(s.reserved_setting, "X");
    WriteDriveSettings("/other", s.reserved_setting, path);
    s = ReadDriveSettings(path);
    EXPECT_EQ(s.data_directory, "/other");
    EXPECT_EQ(s.reserved_setting, "X");
    EXPECT_EQ(dir.Listing(), "DRIVE\n");
}

TEST(DriveSettings, ItemForms) {
    test::TempDir dir;
    const std::string path = dir.File("DRIVE");
    struct Case {
        const char* bytes;
        const char* dir;
        const char* reserved;
    };
    const Case cases[] = {
        {"  \"A:\" , \"B\"\n", "A:", "B"},        // blanks around items, LF alone
        {"A:\\DATA,X Y\r\n", "A:\\DATA", "X Y"},  // unquoted items run to comma or line end
        {"\"a,b\",\"\"", "a,b", ""},              // a comma inside quotes; no line end
        {"\"one\"\r\n\"two\"\r\n", "one", "two"}, // two lines
        {"\"one\r\n\"two\"\r\n", "one", "two"},   // a quote left open ends at the line end
    };
    for (const Case& c : cases) {
        test::WriteBytes(path, c.bytes);
        const DriveSettings s = ReadDriveSettings(path);
        EXPECT_EQ(s.data_directory, c.dir) << c.bytes;
        EXPECT_EQ(s.reserved_setting, c.reserved) << c.bytes;
    }
    // Fewer than two items stops the program.
    for (const char* bad : {"", "\"A:\"\r\n", "\r\n"}) {
        test::WriteBytes(path, bad);
        EXPECT_EQ(StopNumber([&] { ReadDriveSettings(path); }), kErrInputPastEnd) << bad;
    }
}

} // namespace
} // namespace kvx
