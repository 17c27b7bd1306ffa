// Work files: which names are removed, the round trip of one case, and the directory lock
// that keeps two editors apart.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_dir.h"
#include "editor/work_files.h"
#include "model/model_data.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

// Each name is created as a real file, so the test checks both the count returned and what is left
// on disk. The refused names cover numbers just outside the range, a leading zero, a missing or
// non-numeric number, and extra text before or after the extension.
TEST(WorkFiles, OnlyLoad1To50AreRemovedInAnyLetterCase) {
    test::TempDir dir;
    const struct {
        const char* name;
        bool removed;
    } kCases[] = {
        {"Load1.tmp", true},   {"LOAD50.TMP", true}, {"load7.Tmp", true},
        {"Load51.tmp", false}, {"Load0.tmp", false}, {"Load01.tmp", false},
        {"LOADX.TMP", false},  {"Load.tmp", false},  {"Load1.tmp.bak", false},
        {"Load1a.tmp", false}, {"other.tmp", false}, {"LOAD123.TMP", false},
    };
    for (const auto& c : kCases)
        test::WriteBytes(dir.File(c.name), "x");
    std::filesystem::create_directory(dir.File("Load2.tmp")); // a directory stays too

    // The three are Load1.tmp, LOAD50.TMP and load7.Tmp; the directory Load2.tmp has a fitting
    // name but is not counted.
    EXPECT_EQ(RemoveWorkFiles(dir.path().string()), 3);
    for (const auto& c : kCases)
        EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("Load2.tmp")));
}

// Checks the exact text first and then reads it into a fresh model, so an error made alike in
// writing and reading cannot cancel out.
TEST(WorkFiles, ACaseComesBackAsWritten) {
    test::TempDir dir;
    ModelData written;
    written.load_case_names(3) = "ab" + std::string(23, ' ');
    LoadCase& lc = written.current_load_case;
    lc.member_load_count = 2;
    lc.member_loads(1) = {1, 4, 8, -2.5f, 0};
    lc.member_loads(2) = {3, 0, 2, 10, 1.5f};
    lc.prestress_load_count = 1;
    lc.prestress_loads(1) = {2, -5, {1, 2, 3, 4, 5, 6}};
    WriteWorkFile(dir.path().string(), written, 3);
    // The line after the name holds the five counts: 2 member loads stand third and 1 prestress
    // load fifth, and their rows follow in that order.
    EXPECT_EQ(ReadWholeFile(dir.File("Load3.tmp")),
              "ab" + std::string(23, ' ') +
                  "\r\n0,0,2,0,1\r\n1,4,8,-2.5,0\r\n3,0,2,10,1.5\r\n2,-5,1,2,3,4,5,6\r\n");

    ModelData read;
    read.current_load_case.member_loads(3).type = 99; // a row beyond the count is kept
    ReadWorkFile(dir.path().string(), read, 3);
    EXPECT_EQ(read.load_case_names(3), written.load_case_names(3));
    EXPECT_EQ(read.current_load_case.member_load_count, 2);
    EXPECT_EQ(read.current_load_case.member_loads(2).al, 1.5f);
    EXPECT_EQ(read.current_load_case.prestress_loads(1).p[5], 6.0f);
    EXPECT_EQ(read.current_load_case.member_loads(3).type, 99);
}

// An existing file is returned under the name it has on disk; when there is none, the path falls
// back to the Load5.tmp spelling.
TEST(WorkFiles, AWorkFileIsFoundWhateverItsLetterCase) {
    test::TempDir dir;
    test::WriteBytes(dir.File("LOAD4.TMP"), "x");
    EXPECT_TRUE(WorkFileExists(dir.path().string(), 4));
    EXPECT_EQ(WorkFilePath(dir.path().string(), 4), dir.File("LOAD4.TMP"));
    EXPECT_FALSE(WorkFileExists(dir.path().string(), 5));
    EXPECT_EQ(WorkFilePath(dir.path().string(), 5), dir.File("Load5.tmp"));
}

// Both locks live in one process, so this passes only with a lock that conflicts between two
// objects and not just between processes.
TEST(WorkDirectoryLockTest, ASecondEditorFindsTheDirectoryBusyUntilTheFirstLetsGo) {
    using R = WorkDirectoryLock::Result;
    test::TempDir dir;
    const std::string other = dir.File("other");
    std::filesystem::create_directory(other);
    WorkDirectoryLock first, second;
    ASSERT_EQ(first.Acquire(dir.path().string()), R::kHeld);
    EXPECT_EQ(second.Acquire(dir.path().string()), R::kBusy);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.Acquire(other), R::kHeld);
    // Moving the first lock to the other directory frees the first one.
    EXPECT_EQ(first.Acquire(other), R::kBusy);
    // This succeeds only because the failed move above had already given up first's hold on dir.
    // It also takes second off other, which lets first have it next.
    EXPECT_EQ(second.Acquire(dir.path().string()), R::kHeld);
    EXPECT_EQ(first.Acquire(other), R::kHeld);
    // A failed Acquire leaves nothing held, even though first held other until this call.
    EXPECT_EQ(first.Acquire(dir.File("missing")), R::kNoDirectory);
    EXPECT_FALSE(first.held());
}

} // namespace
} // namespace kvx::editor
