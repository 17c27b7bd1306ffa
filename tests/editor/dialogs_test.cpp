// The menu, the yes/no question, the new file name window and the name helpers.
#include <gtest/gtest.h>

#include "editor/dialogs.h"
#include "editor/support/editor_run.h"
#include "kit/colours.h"
#include "support/table_driver.h"

namespace kvx::editor {
namespace {

using test::KitRig;
using test::U8;

// SplitExtension cuts the name in place and hands the rest out. A name without a point gets the
// extension KMD, while "x." has a point and so gets an empty one. "a.1.kmd" gives "a.1" and "kmd",
// and ".kmd" leaves an empty base.
TEST(SplitExtensionTest, CutsAtTheLastPoint) {
    const struct {
        const char* name;
        const char* base;
        const char* extension;
    } kCases[] = {
        {"frame", "frame", "KMD"},       {"ab.c", "ab", "c"}, {"a.1.kmd", "a.1", "kmd"},
        {"Frame1.XYZ", "Frame1", "XYZ"}, {".kmd", "", "kmd"}, {"x.", "x", ""},
    };
    for (const auto& c : kCases) {
        std::string name = c.name, extension;
        SplitExtension(name, extension);
        EXPECT_EQ(name, c.base) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
    }
}

// The blanks go first and the slash after them, or "  /home/Work/  " would keep its slash. A lone
// "/" stays because it is the root, "data//" loses one slash only, and the backslash of "a:\" does
// not count as a slash.
TEST(NormaliseDirectoryTest, TrimsAndDropsOneTrailingSlashKeepingCase) {
    const struct {
        const char* typed;
        const char* dir;
    } kCases[] = {
        {"  /home/Work/  ", "/home/Work"},
        {"/", "/"},
        {" / ", "/"},
        {"b", "b"},
        {"data//", "data/"},
        {"", ""},
        {"   ", ""},
        {"a:\\", "a:\\"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(NormaliseDirectory(c.typed), c.dir) << c.typed;
}

// The number chosen comes back twice, in item and in remembered, which the next call opens on. A
// remembered 0 opens entry 1. From Quit (15) the first UP skips the empty row to 14, and the
// second reaches 13.
TEST(EditorMenuTest, OpensOnTheEntryLastChosenAndTakesHotLetters) {
    const struct {
        const char* keys;
        int16_t remembered_before;
        int16_t chosen;
    } kCases[] = {
        {"{RET}", 0, 1},             // first call: entry 1
        {"{RET}", 9, 9},             // after item 9
        {"{ESC}{DOWN}{RET}", 9, 10}, // ESC does not leave
        {"b", 1, 11},                // B 線形データ
        {"q", 3, 15},                // Quit
        {"d", 1, 12},                // Draw Skeleton
        {"{UP}{UP}{RET}", 15, 13},   // row 14 is empty: Editor, then MS-DOS
    };
    for (const auto& c : kCases) {
        KitRig rig(c.keys);
        int16_t remembered = c.remembered_before, item = 0;
        EditorMenu(rig.kit, remembered, item);
        EXPECT_EQ(item, c.chosen) << c.keys;
        EXPECT_EQ(remembered, c.chosen) << c.keys;
    }
}

TEST(EditorMenuTest, ShowsTheFifteenEntriesWithAGapBeforeTheTools) {
    KitRig rig;
    std::string screen;
    // The screen has to be copied while the menu waits for a key. The "q" added afterwards lets
    // EditorMenu return.
    rig.keys().SetOnWait([&](Machine& m) {
        screen = ScreenDump(m.text());
        rig.keys().AddKeys("q");
    });
    int16_t remembered = 0, item = 0;
    EditorMenu(rig.kit, remembered, item);
    for (const char8_t* text :
         {u8"入力 / 修正デ－タ", u8"1 コントロ－ル  デ－タ", u8"7 傾斜節点　データ",
          u8"A 組合せ荷重デ－タ", u8"B 線形データ", u8"Draw Skeleton", u8"MS-DOS (COMMAND.COM)",
          u8"Editor (MIFES)", u8"Quit"})
        EXPECT_NE(screen.find(U8(text)), std::string::npos) << U8(text) << "\n" << screen;
}

// The inside of the wait message and of the question is one column wider than their text:
// " Just a moment!" wraps after a message shorter than 14 bytes.
TEST(WaitMessageTest, StaysOpenOneColumnWiderInsideThanItsMessage) {
    const struct {
        std::string message;
        const char* row1;
        const char* row2;
    } kCases[] = {
        {"ABCDEFGHIJKLMN", " Just a moment!", ""},
        {"ABCDEFGHIJKLM", " Just a moment", "!"},
        {std::string(36, 'x'), " Just a moment!", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        test::ScreenDriver d;
        WaitMessage(d.kit(), c.message);
        const WindowRecord& w = d.kit().current_window();
        const test::Snapshot s{d.headless().machine().text(), w.origin_col, w.origin_row};
        const int frame_col = static_cast<int>(c.message.size()) + 1;
        EXPECT_EQ(s.Colour(frame_col, 0), colour::kPopupFrame);
        EXPECT_NE(s.Colour(frame_col - 1, 0), colour::kPopupFrame);
        EXPECT_EQ(s.Row(0), c.message);
        EXPECT_EQ(s.Row(1), c.row1);
        EXPECT_EQ(s.Row(2), c.row2);
    }
}

TEST(AskYesNoTest, TheWindowIsOneColumnWiderInsideThanTheQuestion) {
    test::ScreenDriver d;
    int16_t answer = 0;
    auto s = d.Run([&] { AskYesNo(d.kit(), "QUESTION?", answer); }, {"", "{RET}"});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Row(0), "QUESTION?");
    EXPECT_EQ(s[0].Colour(10, 0), colour::kPopupFrame);
    EXPECT_NE(s[0].Colour(9, 0), colour::kPopupFrame);
}

// The first answer comes back as -1 and the second as 0. ESC neither answers nor moves, so RIGHT
// after it still reaches the second.
TEST(AskYesNoTest, OnlyReturnAnswers) {
    const struct {
        const char* keys;
        int16_t answer;
    } kCases[] = {
        {"{RET}", -1},
        {"{ESC}{RIGHT}{RET}", 0},
        {"{RIGHT}{LEFT}{RET}", -1},
        {"x{TAB}{RET}", 0},
    };
    for (const auto& c : kCases) {
        KitRig rig(c.keys);
        // 5 is neither answer, so a call that leaves the variable alone fails.
        int16_t answer = 5;
        AskYesNo(rig.kit, "Q?", answer);
        EXPECT_EQ(answer, c.answer) << c.keys;
    }
}

// The extension typed is dropped for ".kmd": "a.1.txt" is cut at its last point to "a.1" and
// becomes "a.1.kmd". The path goes through the trimming and slash rule too, so " /tmp/New/ " gives
// "/tmp/New". Typing in a field replaces the text it showed.
TEST(NewFileNameWindowTest, KeepsTheUsersCaseAndGivesKmd) {
    const struct {
        const char* keys;
        const char* path;
        const char* name;
    } kCases[] = {
        // RETURN on the name field with the names shown.
        {"{TAB}{RET}", "/d/Data", "Frame.kmd"},
        {" /tmp/New/ {RET}ab.c{RET}", "/tmp/New", "ab.kmd"},
        {"{TAB}a.1.txt{RET}", "/d/Data", "a.1.kmd"},
        // An empty name and ESC keep the window open.
        {"{TAB}{SPACE}{RET}{ESC}x{RET}", "/d/Data", "x.kmd"},
    };
    for (const auto& c : kCases) {
        KitRig rig(c.keys);
        std::string path, name;
        NewFileNameWindow(rig.kit, "/d/Data", "Frame.KMD", path, name);
        EXPECT_EQ(path, c.path) << c.keys;
        EXPECT_EQ(name, c.name) << c.keys;
    }
}

TEST(NewFileNameWindowTest, HostNamesTheFieldsCannotHoldWholeStayUnlessEdited) {
    // Longer than the fields (40 and 10 bytes), and UTF-8 names, shown in Shift-JIS.
    const std::string long_dir = "/home/someone/structures/projects/2026/frames/portal";
    const std::string jp_dir = "/d/" + U8(u8"構造モデル");
    const struct {
        std::string dir, name;
        const char* keys;
        std::string path, result;
    } kCases[] = {
        {long_dir, "portal_frame_a.kmd", "{TAB}{RET}", long_dir, "portal_frame_a.kmd"},
        {long_dir, "portal_frame_a.kmd", "/x{RET}{RET}", "/x", "portal_frame_a.kmd"},
        {long_dir, "portal_frame_a.kmd", "{TAB}b{RET}", long_dir, "b.kmd"},
        {jp_dir, U8(u8"骨組.kmd"), "{TAB}{RET}", jp_dir, U8(u8"骨組.kmd")},
    };
    for (const auto& c : kCases) {
        KitRig rig(c.keys);
        std::string path, name;
        NewFileNameWindow(rig.kit, c.dir, c.name, path, name);
        EXPECT_EQ(path, c.path) << c.keys;
        EXPECT_EQ(name, c.result) << c.keys;
    }
    // The UTF-8 names are shown as the characters they are.
    KitRig rig;
    std::string screen;
    rig.keys().SetOnWait([&](Machine& m) {
        if (screen.empty()) rig.keys().AddKeys("{TAB}{RET}");
        screen = ScreenDump(m.text());
    });
    std::string path, name;
    NewFileNameWindow(rig.kit, jp_dir, U8(u8"骨組.kmd"), path, name);
    EXPECT_NE(screen.find(jp_dir), std::string::npos) << screen;
    EXPECT_NE(screen.find(U8(u8"骨組.kmd")), std::string::npos) << screen;
}

TEST(FileErrorWindowTest, ShowsTheEndOfALongPathAndTheCauseUntilAKey) {
    KitRig rig;
    std::string screen;
    rig.keys().SetOnWait([&](Machine& m) {
        screen = ScreenDump(m.text());
        rig.keys().AddKeys("{SPACE}");
    });
    // The path is 1 + 90 + 8 = 99 bytes, more than the 80 columns of the screen, so it has to be
    // cut.
    const std::string path = "/" + std::string(90, 'a') + "/end.kmd";
    FileErrorWindow(rig.kit, path, "cause");
    EXPECT_NE(screen.find("aaaa/end.kmd"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("/aaaa"), std::string::npos) << screen; // the front is cut
    EXPECT_NE(screen.find("cause"), std::string::npos);
    // The one SPACE was taken by the window and is not left for whatever reads keys next.
    EXPECT_EQ(rig.keys().keys_left(), 0u);
    EXPECT_EQ(rig.Screen().find("cause"), std::string::npos); // closed again
}

// Both lines hold 76 bytes; a longer path loses its start, a longer cause its end.
TEST(FileErrorWindowTest, LinesHoldSeventySixBytes) {
    const std::string a75(75, 'a');
    const struct {
        std::string what, cause;
        std::string shown, not_shown;
    } kCases[] = {
        {"/" + a75, "c", "/" + a75, "//"},
        {"/b" + a75, "c", "b" + a75, "/b"},
        {"/m.kmd", a75 + "Z", a75 + "Z", "?"},
        {"/m.kmd", a75 + "YZ", a75 + "Y", "YZ"},
    };
    for (const auto& c : kCases) {
        KitRig rig;
        std::string screen;
        rig.keys().SetOnWait([&](Machine& m) {
            screen = ScreenDump(m.text());
            rig.keys().AddKeys("{SPACE}");
        });
        FileErrorWindow(rig.kit, c.what, c.cause);
        EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
        EXPECT_EQ(screen.find(c.not_shown), std::string::npos) << screen;
    }
}

// A cause longer than the window keeps its start, the Japanese message, cut at its end
// between characters.
TEST(FileErrorWindowTest, ALongCauseIsCutAtItsEnd) {
    KitRig rig;
    std::string screen;
    rig.keys().SetOnWait([&](Machine& m) {
        screen = ScreenDump(m.text());
        rig.keys().AddKeys("{SPACE}");
    });
    const std::string cause =
        ErrorStopMessage(kErrDiskWriteProtected) + ": /" + std::string(70, 'b') + "/TAIL";
    FileErrorWindow(rig.kit, "/m/a.kmd", cause);
    const std::u8string start = u8"ディスクが書き込み禁止です (ERR=70): /bbb";
    EXPECT_NE(screen.find(std::string(start.begin(), start.end())), std::string::npos) << screen;
    EXPECT_EQ(screen.find("TAIL"), std::string::npos) << screen;
}

} // namespace
} // namespace kvx::editor
