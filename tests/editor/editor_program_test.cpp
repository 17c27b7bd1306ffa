// The editor's main on the headless front end: the drive form, the work files of a run,
// the model file read at start and written at quit, and the runs that stop before the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "editor/editor_program.h"
#include "editor/support/editor_run.h"
#include "editor/work_files.h"
#include "model/model_file.h"
#include "model/text_file.h"
#include "platform/cp932.h"

namespace kvx::editor {
namespace {

using test::EditorRunner;
using test::Fixture;
using test::U8;
namespace fs = std::filesystem;

// The tests write these bytes into a data directory of their own, so a run that rewrites its model
// leaves the fixture as it is.
const std::string kFull = "model/fixtures/full.kmd";

// Row r of a screen dump, padded to 80 columns.
std::string Row(const std::string& screen, int r) {
    // The read happens in the loop's condition, which is why the body is empty: row 0 takes one
    // getline, row r takes r + 1.
    std::istringstream in(screen);
    std::string line;
    for (int i = 0; i <= r && std::getline(in, line); ++i) {
    }
    // The 80 blanks are added whatever the line's length, so cells past the end of a short line
    // can still be cut out and read as blanks.
    return line + std::string(80, ' ');
}
// Inside the title window: column c, row r are screen column c + 1, row r + 2.
std::string TitleCells(const std::string& screen, int c, int r, int n) {
    // For example column 30, row 12 of the window is cell 31 of screen row 14.
    return test::Cells(Row(screen, r + 2), c + 1, n);
}

bool Has(const std::string& screen, std::u8string_view text) {
    return screen.find(U8(text)) != std::string::npos;
}

// What SaveWholeModel writes for the model in a file.
std::string Canonical(const std::string& bytes) {
    // Loading and saving may write the same values in another form than the input file has. A file
    // the editor has rewritten is therefore compared with this result and not with the bytes it
    // read.
    kvx::test::TempDir d;
    kvx::test::WriteBytes(d.File("in.kmd"), bytes);
    WholeModel m;
    LoadWholeModel(d.File("in.kmd"), m);
    SaveWholeModel(d.File("out.kmd"), m);
    return ReadWholeFile(d.File("out.kmd"));
}

// The drive form is left with an empty directory here, so the directory in DRIVE at the end can
// only come from the name window at quit.
TEST(EditorProgram, WithoutDriveTheModelIsTypedAndSavedUnderANewName) {
    EditorRunner r;
    const std::string data = r.DataDir("Models");
    // Each string is one step, typed when the editor waits for keys, and screens holds the screen
    // as it stood before the step of the same index. So screen 0 is the drive form, 1 the menu
    // after RETURN and 2 the name window after "q". The slash after the directory is dropped and
    // ".X" gives way to ".kmd".
    const int status = r.Run({"{RET}", "q", data + "/{RET}Portal.X{RET}"});
    ASSERT_EQ(status, 0) << r.end_message;
    // The drive form: an empty directory and " 0".
    EXPECT_EQ(TitleCells(r.screens.at(0), 30, 12, 47), std::string(47, ' '));
    EXPECT_EQ(TitleCells(r.screens.at(0), 40, 14, 5), " 0   ");
    EXPECT_TRUE(Has(r.screens.at(1), u8"入力 / 修正デ－タ"));
    // Typed from the keyboard: no question, straight to the name window.
    EXPECT_TRUE(Has(r.screens.at(2), u8"新ＦＩＬＥ名称"));
    EXPECT_FALSE(Has(r.screens.at(2), u8"元のデ－タ"));
    // Nothing was entered, so the file must equal what a default model saves as.
    WholeModel empty;
    kvx::test::TempDir d;
    SaveWholeModel(d.File("e.kmd"), empty);
    EXPECT_EQ(ReadWholeFile(data + "/Portal.kmd"), ReadWholeFile(d.File("e.kmd")));
    EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + data + "\",\"\"\r\n");
    EXPECT_TRUE(fs::exists(r.dir.File("FONTGDR.DAT")));
    EXPECT_TRUE(r.function_keys_on);
    // The run leaves a blank screen behind; only line ends and spaces may remain.
    EXPECT_EQ(r.end_screen.find_first_not_of("\n "), std::string::npos) << r.end_screen;
}

// One slash goes at each step, so " x// " shows "x/" after TAB and "x" after ESC. A lone "/" stays
// through both.
TEST(EditorProgram, TheDriveFormNormalisesTheDirectoryAfterEveryStep) {
    const struct {
        const char* typed; // into field 1, then TAB
        const char* shown;
        const char* again; // after one more step (ESC)
    } kCases[] = {
        {"  Data/Work/  ", "Data/Work", "Data/Work"},
        {"b", "b", "b"},
        {" x// ", "x/", "x"},
        {"/", "/", "/"},
    };
    for (const auto& c : kCases) {
        EditorRunner r;
        const std::string data = r.DataDir();
        // TAB and ESC are separate steps so that the field is seen after each. The quit names a
        // directory that exists, since the ones typed into the form matter only for what it shows.
        ASSERT_EQ(
            r.Run({std::string(c.typed) + "{TAB}", "{ESC}", "0{RET}", "q", data + "{RET}a{RET}"}),
            0)
            << c.typed << r.end_message;
        std::string shown = c.shown;
        // Filled to the full 47 cells, the comparison also fails when a rest of the typed text
        // stays behind the shorter result.
        shown.resize(47, ' ');
        EXPECT_EQ(TitleCells(r.screens.at(1), 30, 12, 47), shown) << c.typed;
        // ESC does not leave the form; the step it ended normalises again.
        std::string again = c.again;
        again.resize(47, ' ');
        EXPECT_EQ(TitleCells(r.screens.at(2), 30, 12, 47), again) << c.typed;
    }
}

// The field is read as a number: "x" counts as 0 and "1.4" as 1, while 2 keeps the form open until
// a valid device is typed.
TEST(EditorProgram, TheInputDeviceMustBe0Or1) {
    const struct {
        const char* typed;
        int steps_to_menu; // waits until the menu shows
        int device;
    } kCases[] = {
        {"{TAB}2{RET}", 2, -1}, // refused: the form stays; then 0 typed
        {"{TAB}x{RET}", 1, 0},
        {"{TAB}1.4{RET}", 1, 1},
    };
    for (const auto& c : kCases) {
        EditorRunner r;
        const std::string data = r.DataDir();
        // With a DRIVE file the form offers device 1, so an "x" that ends as device 0 shows that
        // the typed text counted and not the value offered.
        r.WriteDrive(data);
        kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
        std::vector<std::string> steps = {c.typed};
        // A device of -1 marks the refused case. It needs one more step to type 0, and the run
        // then ends with device 0.
        if (c.device == -1) steps.push_back("0{RET}");
        if (c.device == 1) steps.push_back("{RET}"); // the file selector
        steps.push_back("q");
        // The quit depends on the input. After a file was read the save question comes first, and
        // RIGHT with RETURN answers no, which rewrites that file. After keyboard input the name
        // window comes at once, and TAB keeps the directory shown.
        if (c.device == 1)
            steps.push_back("{RIGHT}{RET}");
        else
            steps.push_back("{TAB}a{RET}");
        ASSERT_EQ(r.Run(steps), 0) << c.typed << r.end_message;
        // This is the screen the typed device led to: the form again, the file selector or the
        // menu.
        const std::string& before = r.screens.at(1);
        if (c.device == -1) {
            EXPECT_EQ(TitleCells(before, 40, 14, 5), "2    ") << before;
        } else if (c.device == 1) {
            EXPECT_NE(before.find("full"), std::string::npos) << before;
        } else {
            EXPECT_TRUE(Has(before, u8"入力 / 修正デ－タ")) << before;
        }
        EXPECT_EQ(r.state->input_device, c.device == -1 ? 0 : c.device);
    }
}

// The start clears old work files by name without regard to case: LOAD7.TMP and Load50.tmp go,
// while LOADME.TMP has no number and stays. The three cases of the model then get Load1.tmp to
// Load3.tmp, which are gone again after the quit.
TEST(EditorProgram, AModelReadAndRewrittenInPlaceKeepsItsRecords) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data, "R");
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    // Stale work files of an earlier run, and a file that only looks like one.
    kvx::test::WriteBytes(data + "/LOAD7.TMP", "stale");
    kvx::test::WriteBytes(data + "/Load50.tmp", "stale");
    kvx::test::WriteBytes(data + "/LOADME.TMP", "mine");
    std::string at_menu;
    // The work files exist only during the run, so the directory has to be listed from inside it.
    // Step 2 is the "q", typed while the menu stands.
    r.on_step = [&](std::size_t step) {
        if (step == 2) at_menu = test::Names(data);
    };
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{RIGHT}{RET}"}), 0) << r.end_message;
    // The drive form shows " 1"; RETURN goes to the file selector.
    EXPECT_EQ(TitleCells(r.screens.at(0), 40, 14, 5), " 1   ");
    EXPECT_NE(r.screens.at(1).find("full"), std::string::npos);
    EXPECT_EQ(at_menu, "LOADME.TMP Load1.tmp Load2.tmp Load3.tmp full.kmd ");
    EXPECT_EQ(test::Names(data), "LOADME.TMP full.kmd ");
    EXPECT_TRUE(Has(r.screens.at(3), u8"元のデ－タＦＩＬＥを保存しますか"));
    EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Canonical(Fixture(kFull)));
    // The second string of DRIVE, here "R", passes through the run unchanged.
    EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + data + "\",\"R\"\r\n");
}

// Text after the model's last record is not read and a save cannot keep it: the user is told
// when the file is read, and the model is read as it stands.
TEST(EditorProgram, TextAfterTheLastRecordIsToldWhenTheFileIsRead) {
    for (const char* tail : {"NOTES OF THE LAST RUN\r\n", "1,2,3"}) {
        EditorRunner r;
        const std::string data = r.DataDir();
        r.WriteDrive(data, "R");
        kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull) + tail);
        ASSERT_EQ(r.Run({"{RET}", "{RET}", "{SPACE}", "q", "{RIGHT}{RET}"}), 0) << r.end_message;
        EXPECT_NE(r.screens.at(2).find(data + "/full.kmd"), std::string::npos) << r.screens.at(2);
        EXPECT_TRUE(Has(r.screens.at(2), u8"モデルの後の余分なデ－タは読まず、保存しません"))
            << r.screens.at(2);
        EXPECT_TRUE(Has(r.screens.at(3), u8"入力 / 修正デ－タ")) << r.screens.at(3);
        EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Canonical(Fixture(kFull)));
    }
    // Blank lines and blanks after it are no text: no word.
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data, "R");
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull) + "\r\n  \r\n\n");
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{RIGHT}{RET}"}), 0) << r.end_message;
    EXPECT_TRUE(Has(r.screens.at(2), u8"入力 / 修正デ－タ")) << r.screens.at(2);
}

// RETURN on the save question answers yes: the file read stays and a new name is asked for.
// "Copy.Of.It" is cut at its last point only and becomes "Copy.Of.kmd".
TEST(EditorProgram, KeepingTheFileReadWritesTheNewNameElsewhere) {
    EditorRunner r;
    const std::string data = r.DataDir();
    const std::string other = r.DataDir("other");
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    // Raise the load case count to 5: cases 4 and 5 were never opened.
    ASSERT_EQ(
        r.Run({"{RET}", "{RET}", "8", "5{ESC}", "q", "{RET}", other + "{RET}Copy.Of.It{RET}"}), 0)
        << r.end_message;
    // Compared with the fixture itself and not with Canonical, because this file must not have
    // been written at all.
    EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Fixture(kFull));
    WholeModel written;
    LoadWholeModel(other + "/Copy.Of.kmd", written);
    EXPECT_EQ(written.data.load_case_count, 5);
    WholeModel original;
    LoadWholeModel(data + "/full.kmd", original);
    // The expected model is the one read with the count set to 5 and two default cases added,
    // which is what cases without a work file must be written as.
    original.data.load_case_count = 5;
    original.load_cases.resize(5);
    kvx::test::TempDir d;
    SaveWholeModel(d.File("x.kmd"), original);
    EXPECT_EQ(ReadWholeFile(other + "/Copy.Of.kmd"), ReadWholeFile(d.File("x.kmd")));
    // The two added cases appear as an empty name line followed by five zero counts, one after the
    // other.
    EXPECT_NE(ReadWholeFile(other + "/Copy.Of.kmd").find("\r\n\r\n0,0,0,0,0\r\n\r\n0,0,0,0,0\r\n"),
              std::string::npos);
    // DRIVE now names the directory saved to, not the one the model was read from.
    EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + other + "\",\"\"\r\n");
    EXPECT_EQ(test::Names(data), "full.kmd ");
    EXPECT_EQ(test::Names(other), "Copy.Of.kmd ");
}

// The form is left with RETURN and no edit, so the directory must come from DRIVE whole and not
// from the cells shown.
TEST(EditorProgram, ADirectoryTheDriveFormCannotHoldWholeStaysUnlessEdited) {
    // Longer than the field's 47 bytes; a UTF-8 name shown in Shift-JIS.
    for (const std::string& sub :
         {std::string("a-directory-name-long-enough-for-the-field"), U8(u8"構造モデル")}) {
        EditorRunner r;
        const std::string data = r.DataDir(sub);
        r.WriteDrive(data);
        kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
        ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{RIGHT}{RET}"}), 0) << sub << r.end_message;
        // The selector can list the model only if it looked in the whole directory.
        EXPECT_NE(r.screens.at(1).find("full"), std::string::npos) << r.screens.at(1);
        EXPECT_EQ(r.state->data_directory, data);
        EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Canonical(Fixture(kFull))) << sub;
        EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + data + "\",\"\"\r\n");
    }
}

TEST(EditorProgram, ADirectoryLongerThanTheDriveFormsFieldIsTypedWhole) {
    EditorRunner r;
    // The last part of the path alone has 10 + 110 + 3 = 123 bytes, so the length holds wherever
    // the test's directory lies.
    const std::string data = r.DataDir("structures" + std::string(110, 'd') + "end");
    // The path has to outrun the field for its cut marks to show. Of the 47 cells, typing uses one
    // for "<", 45 for the end of the text and one for the cursor; once left, the field has 46
    // bytes and ">".
    ASSERT_GE(data.size(), 120u);
    // Typed in one step, then RETURN to the device field, then RETURN on it.
    ASSERT_EQ(r.Run({data, "{RET}", "{RET}", "q", "{TAB}Portal{RET}"}), 0) << r.end_message;
    // While typing the field shows the end of the text after a "<", the cursor's cell free.
    EXPECT_EQ(TitleCells(r.screens.at(1), 30, 12, 47), "<" + data.substr(data.size() - 45) + " ");
    // Left, it shows the start and a ">" where it is cut.
    EXPECT_EQ(TitleCells(r.screens.at(2), 30, 12, 47), data.substr(0, 46) + ">");
    EXPECT_EQ(r.state->data_directory, data);
    EXPECT_EQ(test::Names(data), "Portal.kmd ");
    EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + data + "\",\"\"\r\n");
}

// Both fields are narrower than what is typed, the name having 29 bytes for 10 cells, yet the file
// must get the full name in the full directory.
TEST(EditorProgram, TheNewFileNameWindowTakesALongDirectoryAndName) {
    EditorRunner r;
    const std::string data = r.DataDir("frames" + std::string(110, 'n') + "end");
    ASSERT_GE(data.size(), 120u);
    const std::string name = "portal_frame_with_a_long_name";
    // The directory is a step of its own, without RETURN, so that screen 3 catches the field while
    // it is being typed into: "<", the last 38 bytes and the cursor's cell make up its 40. The
    // ".dat" gives way to ".kmd".
    ASSERT_EQ(r.Run({"{RET}", "q", data, "{RET}" + name + ".dat{RET}"}), 0) << r.end_message;
    // The 40-cell path field scrolls: "<" and the end of the text while typing.
    EXPECT_NE(r.screens.at(3).find("<" + data.substr(data.size() - 38)), std::string::npos)
        << r.screens.at(3);
    EXPECT_EQ(test::Names(data), name + ".kmd ");
    EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + data + "\",\"\"\r\n");
}

TEST(EditorProgram, AModelWithoutLoadCasesPutsTheCombinationsAfterTheLoadControlLine) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    const std::string model = Fixture("editor/fixtures/no_cases.kmd");
    kvx::test::WriteBytes(data + "/no_cases.kmd", model);
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{RIGHT}{RET}"}), 0) << r.end_message;
    // The file is compared with its own bytes, not with Canonical, so the fixture must be kept in
    // exactly the form a save writes.
    EXPECT_EQ(ReadWholeFile(data + "/no_cases.kmd"), model);
}

// The device stays file input, but with no file chosen the run goes on like one typed from the
// keyboard, and the file in the directory is left alone.
TEST(EditorProgram, EscInTheFileSelectorStartsWithTheEmptyModel) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    ASSERT_EQ(r.Run({"{RET}", "{ESC}", "q", "{TAB}new{RET}"}), 0) << r.end_message;
    // No question: nothing was read; the name window comes at once.
    EXPECT_TRUE(Has(r.screens.at(3), u8"新ＦＩＬＥ名称"));
    // The first line of a model file is its name, so an empty model starts with a bare line end.
    EXPECT_EQ(ReadWholeFile(data + "/new.kmd").substr(0, 2), "\r\n");
    EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Fixture(kFull));
}

TEST(EditorProgram, AModelFileThatDoesNotReadStopsBeforeTheMenu) {
    const std::string full = Fixture(kFull);
    const struct {
        const char* what;
        std::string bytes;
        int err;
    } kCases[] = {
        {"cut short", full.substr(0, full.size() - 40), 62},
        {"count beyond capacity", "F\r\n201,1,1,1,0,0\r\n", 9},
        {"text where a number stands", "F\r\n1,1,1,1,0,0\r\n1,0,zero,0,0,0\r\n", 13},
    };
    for (const auto& c : kCases) {
        EditorRunner r;
        const std::string data = r.DataDir();
        r.WriteDrive(data, "R");
        kvx::test::WriteBytes(data + "/bad.kmd", c.bytes);
        EXPECT_EQ(r.Run({"{RET}", "{RET}", "{SPACE}"}), kEditorFailed) << c.what;
        const std::string err = "(ERR=" + std::to_string(c.err) + ")";
        EXPECT_NE(r.screens.at(2).find(data + "/bad.kmd"), std::string::npos) << c.what;
        EXPECT_NE(r.screens.at(2).find(err), std::string::npos) << c.what << r.screens.at(2);
        EXPECT_NE(r.end_message.find(data + "/bad.kmd"), std::string::npos) << c.what;
        // The closing line says, after the place, what the number means.
        EXPECT_NE(
            r.end_message.find("; ERR=" + std::to_string(c.err) + " is " + ErrorStopMeaning(c.err)),
            std::string::npos)
            << c.what << r.end_message;
        EXPECT_EQ(test::Names(data), "bad.kmd ") << c.what;
        EXPECT_EQ(ReadWholeFile(data + "/bad.kmd"), c.bytes) << c.what;
        EXPECT_EQ(ReadWholeFile(r.dir.File("DRIVE")), "\"" + data + "\",\"R\"\r\n");
    }
}

// Case 2's work file cannot be written (a directory has its name): the run stops, and the
// work file of case 1 written before it is gone again.
TEST(EditorProgram, AWorkFileThatCannotBeWrittenAtStartLeavesNoneBehind) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    fs::create_directory(data + "/Load2.tmp");
    EXPECT_EQ(r.Run({"{RET}", "{RET}", "{SPACE}"}), kEditorFailed);
    ASSERT_EQ(r.screens.size(), 3u);
    EXPECT_NE(r.screens.at(2).find(data + "/Load2.tmp"), std::string::npos) << r.screens.at(2);
    EXPECT_EQ(r.end_message.rfind(data + "/Load2.tmp: ", 0), 0u) << r.end_message;
    EXPECT_EQ(test::Names(data), "Load2.tmp full.kmd ");
    EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Fixture(kFull));
}

TEST(EditorProgram, AFileErrorNamesAPathInUtf8AsTheHostCallsIt) {
    EditorRunner r;
    const std::string data = r.DataDir(U8(u8"構造モデル"));
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/bad.kmd", "F\r\n201,1,1,1,0,0\r\n");
    EXPECT_EQ(r.Run({"{RET}", "{RET}", "{SPACE}"}), kEditorFailed);
    EXPECT_NE(r.screens.at(2).find(data + "/bad.kmd"), std::string::npos) << r.screens.at(2);
    // The end message is in CP932 and has to be converted before it can be compared with the
    // host's UTF-8 path. The screen dump is UTF-8 already.
    EXPECT_NE(Cp932ToUtf8(r.end_message).find(data + "/bad.kmd: "), std::string::npos)
        << Cp932ToUtf8(r.end_message);
}

TEST(EditorProgram, ASecondEditorOnTheSameDirectoryEndsWithoutTouchingIt) {
    EditorRunner r;
    const std::string data = r.DataDir();
    kvx::test::WriteBytes(data + "/Load1.tmp", "the first editor's");
    WorkDirectoryLock first;
    ASSERT_EQ(first.Acquire(data), WorkDirectoryLock::Result::kHeld);
    EXPECT_EQ(r.Run({data + "{RET}{RET}", "{SPACE}"}), kEditorBusy);
    EXPECT_NE(r.screens.at(1).find(data), std::string::npos);
    EXPECT_NE(r.end_message.find(data), std::string::npos);
    EXPECT_EQ(ReadWholeFile(data + "/Load1.tmp"), "the first editor's");
    EXPECT_FALSE(fs::exists(r.dir.File("DRIVE")));
    EXPECT_EQ(r.end_screen.find_first_not_of("\n "), std::string::npos) << r.end_screen;
}

// The model file is written; DRIVE cannot keep a directory with '"' in its name: told, and
// the run ends with a failure status.
TEST(EditorProgram, ADriveFileThatCannotBeWrittenEndsTheRunAsFailed) {
    EditorRunner r;
    const std::string data = r.DataDir("a\"b");
    const int status = r.Run({"{RET}", "q", data + "{RET}x{RET}", "{SPACE}"});
    EXPECT_EQ(status, kEditorFailed) << r.end_message;
    ASSERT_EQ(r.screens.size(), 4u);
    EXPECT_TRUE(Has(r.screens.at(3), u8"DRIVE")) << r.screens.at(3);
    EXPECT_EQ(r.end_message.rfind("DRIVE: ", 0), 0u) << r.end_message;
    EXPECT_TRUE(fs::exists(data + "/x.kmd"));
    EXPECT_FALSE(fs::exists(r.dir.File("DRIVE")));
}

// An empty data directory is the current one, and it is claimed like any other.
TEST(EditorProgram, ASecondEditorOnTheCurrentDirectoryEndsToo) {
    EditorRunner r;
    kvx::test::WriteBytes(r.dir.File("Load1.tmp"), "the first editor's");
    WorkDirectoryLock first;
    ASSERT_EQ(first.Acquire(r.dir.path().string()), WorkDirectoryLock::Result::kHeld);
    EXPECT_EQ(r.Run({"{RET}", "{SPACE}"}), kEditorBusy);
    EXPECT_EQ(ReadWholeFile(r.dir.File("Load1.tmp")), "the first editor's");
    EXPECT_FALSE(fs::exists(r.dir.File("DRIVE")));
}

// A failed save loses nothing: the editor tells the cause, opens the name window again with what
// was typed, and removes the work files only after a save has worked.
TEST(EditorProgram, AModelFileThatCannotBeWrittenIsToldAndAnotherPlaceAsked) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    // This directory is never created, so writing x.kmd into it fails with error 76.
    const std::string missing = r.dir.File("missing");
    // While the cause is shown, the file read and the work files are still there.
    std::string at_error;
    r.on_step = [&](std::size_t step) {
        // Step 5 is the SPACE that closes the error window, so the listing is taken after the
        // write failed and before the second try.
        if (step == 5) at_error = test::Names(data);
    };
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{RET}", missing + "{RET}x{RET}", "{SPACE}",
                     data + "{RET}y{RET}"}),
              0)
        << r.end_message;
    EXPECT_NE(r.screens.at(5).find(missing + "/x.kmd"), std::string::npos) << r.screens.at(5);
    EXPECT_NE(r.screens.at(5).find("(ERR=76)"), std::string::npos) << r.screens.at(5);
    // The retry shows what was typed.
    EXPECT_NE(r.screens.at(6).find(missing), std::string::npos) << r.screens.at(6);
    EXPECT_EQ(at_error, "Load1.tmp Load2.tmp Load3.tmp full.kmd ");
    EXPECT_EQ(ReadWholeFile(data + "/y.kmd"), Canonical(Fixture(kFull)));
    EXPECT_EQ(test::Names(data), "full.kmd y.kmd ");
}

// The case has to be kept in memory when its work file fails, or the name "Kept" would be lost at
// quit.
TEST(EditorProgram, ACaseWhoseWorkFileCannotBeWrittenStillReachesTheModelFile) {
    EditorRunner r;
    const std::string saved = r.DataDir("saved");
    const std::string gone = r.dir.File("gone"); // the directory typed does not exist
    // The load control gets one case and no combinations, RETURN opens case 1, and leaving it with
    // ESC tries to write Load1.tmp. SPACE closes the error that follows, ESC leaves the case list,
    // and the quit saves to a directory that exists.
    ASSERT_EQ(r.Run({gone + "{RET}{RET}", "8", "1{RET}0{RET}0{RET}", "9", "{RET}", "Kept{RET}{ESC}",
                     "{SPACE}", "{ESC}", "q", saved + "{RET}m{RET}"}),
              0)
        << r.end_message;
    EXPECT_NE(r.screens.at(6).find(gone + "/Load1.tmp"), std::string::npos) << r.screens.at(6);
    const std::string model = ReadWholeFile(saved + "/m.kmd");
    EXPECT_NE(model.find("\r\n1,0,0\r\nKept" + std::string(21, ' ') + "\r\n0,0,0,0,0\r\n"),
              std::string::npos)
        << model;
}

TEST(EditorProgram, DrawSkeletonShowsTheModelReadAndKeepsItsSettingsForTheRun) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    // The lines outside the window kit (the picture's first row, status and key lines) in
    // the console's cyan (attribute A1h), as the start-up set it.
    std::vector<uint8_t> console_attrs;
    r.on_step = [&](std::size_t step) {
        if (step != 4) return;
        for (int row : {0, 22, 23})
            console_attrs.push_back(r.machine->text().AttrAt(1, row));
    };
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "d", "{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}3{PGDN}", "{ESC}", "d",
                     "{ESC}", "q", "{RIGHT}{RET}"}),
              0)
        << r.end_message;
    // The closing line names the model file written and its directory.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string(program_invocation_short_name) + ": full.kmd written in " + data + "\n");
    EXPECT_EQ(console_attrs, (std::vector<uint8_t>{0xA1, 0xA1, 0xA1}));
    EXPECT_NE(r.screens.at(3).find("EYE  POINT X,Y,Z"), std::string::npos) << r.screens.at(3);
    EXPECT_NE(r.screens.at(4).find("HIT KEY TO MENU"), std::string::npos) << r.screens.at(4);
    EXPECT_TRUE(Has(r.screens.at(5), u8"入力 / 修正デ－タ")) << r.screens.at(5);
    EXPECT_NE(r.screens.at(6).find("SCALE FACTOR         :  3"), std::string::npos)
        << r.screens.at(6);
    EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Canonical(Fixture(kFull)));
}

TEST(EditorProgram, MenuItemsWithNothingToShowReturnToTheMenuOnTheirEntry) {
    EditorRunner r;
    ASSERT_EQ(r.Run({"{RET}", "6", "7", "b", "{RET}", "q", "{TAB}m{RET}"}), 0) << r.end_message;
    // Each item came back to the menu at once, which reopened on it: the RETURN after
    // "b" chose item 11 again.
    for (int s = 2; s <= 5; ++s)
        EXPECT_TRUE(Has(r.screens.at(static_cast<std::size_t>(s)), u8"入力 / 修正デ－タ")) << s;
    // Quit is an entry like the others and is remembered as item 15.
    EXPECT_EQ(r.state->menu_item, 15);
    // Seven steps gave seven screens, one for each.
    EXPECT_EQ(r.screens.size(), 7u);
}

TEST(EditorProgram, ACommandIsSplitAtBlanksAndAnEmptyValueGivesTheFallback) {
    using Argv = std::vector<std::string>;
    const struct {
        const char* value;
        Argv argv;
    } kCases[] = {
        {nullptr, {"vi"}},
        {"", {"vi"}},
        {"   ", {"vi"}},
        {"code", {"code"}},
        {" emacs  -nw ", {"emacs", "-nw"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CommandOf(c.value, "vi"), c.argv) << (c.value ? c.value : "(unset)");
}

// $VISUAL set but empty counts as unset: $EDITOR is the text editor, else vi.
TEST(EditorProgram, TheTextEditorIsVisualElseEditorElseVi) {
    const struct {
        const char* visual; // nullptr: unset
        bool editor;        // $EDITOR set
        const char* ran;    // the script that ran, with its argument
    } kCases[] = {
        {"visual --v", true, "visual --v\n"},
        {"", true, "editor --e\n"},
        {nullptr, true, "editor --e\n"},
        {"", false, "vi\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.visual ? c.visual : "(unset)");
        EditorRunner r;
        const std::string data = r.DataDir();
        // "vi" too, found first on the path: the fallback, should it run.
        for (const char* name : {"visual", "editor", "vi"}) {
            const std::string path = r.dir.File(name);
            kvx::test::WriteBytes(path, "#!/bin/sh\necho " + std::string(name) + " \"$@\" >> " +
                                            r.dir.File("ran") + "\n");
            fs::permissions(path, fs::perms::owner_all);
        }
        const std::string visual = c.visual && *c.visual ? r.dir.File(c.visual) : "";
        if (c.visual)
            ::setenv("VISUAL", visual.c_str(), 1);
        else
            ::unsetenv("VISUAL");
        if (c.editor)
            ::setenv("EDITOR", (r.dir.File("editor") + " --e").c_str(), 1);
        else
            ::unsetenv("EDITOR");
        const std::string path = std::getenv("PATH");
        ::setenv("PATH", (r.dir.path().string() + ":" + path).c_str(), 1);
        const int status = r.Run({"{RET}", "e", "q", data + "{RET}x{RET}"});
        ::setenv("PATH", path.c_str(), 1);
        ::unsetenv("VISUAL");
        ::unsetenv("EDITOR");
        ASSERT_EQ(status, 0) << r.end_message;
        EXPECT_EQ(ReadWholeFile(r.dir.File("ran")), c.ran);
    }
}

} // namespace
} // namespace kvx::editor
