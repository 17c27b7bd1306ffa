#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "kit/file_select.h"
#include "kit/file_select_list.h"
#include "kit/form.h"
#include "support/form_fixture.h"

namespace kvx {
namespace {

using test::KitOnHeadless;
using test::TempDir;
using test::U8;

// Count empty files named from the pattern (one %d-style field) in dir.
void MakeNumberedFiles(TempDir& dir, const char* pattern, int count) {
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        dir.MakeFile(name);
    }
}

// A key script of one key typed n times.
std::string Typed(const char* key, int n) {
    std::string script;
    for (int i = 0; i < n; ++i)
        script += key;
    return script;
}

// The dialog lies over columns 10-70, rows 3-22; list rows are rows 5-19; in view mode 0
// entries stand at columns 11 and 41, in view mode 1 at 12, 27, 42 and 57.
class FileSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.MakeFile("FRAME1.KMD", 1234, 1999, 12, 31);
        dir_.MakeFile("frame2.kmd", 0, 2000, 5, 1);
        dir_.MakeFile("long_model_name.kmd", 56, 1985, 3, 4);
        dir_.MakeFile("x.cdt", 7, 2001, 1, 1);
        std::filesystem::create_directory(dir_.path() / "sub.kmd");
    }
    struct Outcome {
        int result = 0;
        std::string chosen = "(unchanged)";
    };
    // Runs the selector with the keys of script; at the first wait after them, look()
    // sees the screen and then more keys are typed.
    Outcome Select(const std::string& path, const std::string& wildcard, const std::string& script,
                   std::function<void()> look = nullptr, const std::string& more = "{ESC}") {
        k_.keys().AddKeys(script);
        if (look)
            k_.OnNextWait([this, look, more] {
                look();
                k_.keys().AddKeys(more);
            });
        Outcome o;
        int16_t result = 0;
        FileSelect(k_.kit(), path, wildcard, result, o.chosen);
        o.result = result;
        return o;
    }
    std::string Entry(int i, int view = 0) {
        int cols = view == 0 ? 2 : 4;
        static constexpr int kCol0[] = {11, 41};
        static constexpr int kCol1[] = {12, 27, 42, 57};
        int col = view == 0 ? kCol0[i % 2] : kCol1[i % 4];
        return k_.Cells(col, 5 + i / cols, view == 0 ? 29 : 12);
    }
    TempDir dir_;
    KitOnHeadless k_;
};

TEST_F(FileSelectTest, ListsTheMatchingFilesByNameAndReturnsTheWholeLongName) {
    std::vector<std::string> shown;
    std::string pattern, help, empty_slot;
    Outcome o = Select(
        dir_.str(), "*.KMD", "",
        [&] {
            for (int i = 0; i < 3; ++i)
                shown.push_back(Entry(i));
            empty_slot = Entry(3);
            pattern = k_.Cells(12, 4, 58);
            help = k_.Cells(12, 21, 58);
        },
        "{DOWN}{RET}");
    EXPECT_EQ(shown[0], "FRAME1  .KMD    1234 99/12/31");
    EXPECT_EQ(shown[1], "frame2  .kmd       0 00/05/01");
    EXPECT_EQ(shown[2], "long_mo~.kmd      56 85/03/04"); // shortened on screen only
    EXPECT_EQ(empty_slot, std::string(29, ' '));          // no x.cdt, no directory
    EXPECT_EQ(pattern.substr(0, dir_.str().size() + 6), dir_.str() + "/*.KMD");
    EXPECT_EQ(help.substr(0, 60 - 3),
              U8(u8"変更 : Pathname  Wildcard  Viewmode  Sortmode(ASCII/DATE)").substr(0, 57));
    EXPECT_EQ(k_.ColourAt(19, 21), 38); // the hot letters
    EXPECT_EQ(k_.ColourAt(49, 21), 38);
    EXPECT_EQ(k_.ColourAt(20, 21), 7);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.chosen, dir_.str() + "/long_model_name.kmd");
}

TEST_F(FileSelectTest, SortAndViewModesSwitchAndLastForTheRun) {
    std::vector<std::string> by_date, four;
    Outcome o = Select(dir_.str(), "*.KMD", "s", [&] {
        for (int i = 0; i < 3; ++i)
            by_date.push_back(Entry(i).substr(0, 12));
    });
    EXPECT_EQ(o.result, 2);
    EXPECT_EQ(o.chosen, "(unchanged)");
    // 00/05/01 before 85/03/04 before 99/12/31
    EXPECT_EQ(by_date, (std::vector<std::string>{"frame2  .kmd", "long_mo~.kmd", "FRAME1  .KMD"}));
    EXPECT_EQ(k_.kit().select_sort_mode, 0);
    o = Select(
        dir_.str(), "*.KMD", "sv",
        [&] {
            for (int i = 0; i < 3; ++i)
                four.push_back(Entry(i, 1));
        },
        "{RIGHT}{RET}");
    EXPECT_EQ(four, (std::vector<std::string>{"FRAME1  .KMD", "frame2  .kmd", "long_mo~.kmd"}));
    EXPECT_EQ(o.chosen, dir_.str() + "/frame2.kmd");
    EXPECT_EQ(k_.kit().select_view_mode, 1);
    EXPECT_EQ(k_.kit().select_sort_mode, 1);
}

TEST_F(FileSelectTest, PathAndWildcardDialogsChangeTheSearch) {
    TempDir other;
    other.MakeFile("inner.kmd");
    // The first typed character clears the path field.
    Outcome o = Select(dir_.str(), "*.KMD", "p" + other.str() + "{RET}{RET}");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.chosen, other.str() + "/inner.kmd");
    std::string title;
    o = Select(
        dir_.str(), "*.KMD", "w", [&] { title = k_.Cells(11, 6, 17); }, "*.CDT{RET}{RET}");
    EXPECT_EQ(title, U8(u8" Wildcardの変更 :"));
    EXPECT_EQ(o.chosen, dir_.str() + "/x.cdt");
    // ESC in the path dialog keeps what was typed there.
    o = Select(dir_.str(), "*.KMD", "p" + other.str() + "{ESC}{RET}");
    EXPECT_EQ(o.chosen, other.str() + "/inner.kmd");
}

TEST_F(FileSelectTest, EmptyListShowsTheMessageAndStillTakesTheLetters) {
    TempDir empty;
    std::string message;
    Outcome o = Select(
        empty.str(), "*.KMD", "", [&] { message = k_.Cells(11, 5, 24); }, "x{ESC}");
    EXPECT_EQ(message, U8(u8"該当ファイルがありません"));
    EXPECT_EQ(o.result, 2);
    o = Select(empty.str(), "*.KMD", "p" + dir_.str() + "{RET}{RET}");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.chosen, dir_.str() + "/FRAME1.KMD");
}

TEST_F(FileSelectTest, ReturnOnTheRowsAboveAndBelowTheListPicksNothing) {
    // TAB from the last entry is handed back as field 6; the next call wraps it to field 1,
    // the pattern row, which holds no list line.
    Outcome o = Select(dir_.str(), "*.KMD", "{DOWN}{RIGHT}{TAB}{RET}{ESC}");
    EXPECT_EQ(o.result, 2);
    EXPECT_EQ(o.chosen, "(unchanged)");
    // Still in the list afterwards: RETURN picks the line the cursor comes back to.
    o = Select(dir_.str(), "*.KMD", "{DOWN}{RIGHT}{TAB}{RET}{DOWN}{RET}");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.chosen.substr(0, dir_.str().size() + 1), dir_.str() + "/");
}

TEST_F(FileSelectTest, PagesScrollOneRowAtTheListEnds) {
    TempDir many;
    MakeNumberedFiles(many, "F%02d.KMD", 31);
    std::string top, bottom_left, bottom_right, after_up;
    const std::string down14 = Typed("{DOWN}", 14);
    const std::string up15 = Typed("{UP}", 15);
    Outcome o = Select(many.str(), "*.KMD", down14, [&] {
        top = Entry(0).substr(0, 3);
        bottom_right = Entry(29).substr(0, 3);
    });
    EXPECT_EQ(top, "F00");
    EXPECT_EQ(bottom_right, "F29"); // 30 of the 31 on the page
    EXPECT_EQ(o.result, 2);
    // Down from the bottom row: entries 3 to 31 are shown, and up from the top row goes
    // back; at the first entry nothing scrolls.
    o = Select(
        many.str(), "*.KMD", down14 + "{DOWN}",
        [&] {
            top = Entry(0).substr(0, 3);
            bottom_left = Entry(28).substr(0, 3);
            bottom_right = Entry(29).substr(0, 3);
        },
        up15 + "{UP}{RET}");
    EXPECT_EQ(top, "F02");
    EXPECT_EQ(bottom_left, "F30");
    EXPECT_EQ(bottom_right, "   ");
    EXPECT_EQ(o.chosen, many.str() + "/F00.KMD");
}

// A list that just fills the page has nothing below it: down from the bottom row keeps it.
TEST_F(FileSelectTest, AListThatJustFillsThePageDoesNotScroll) {
    TempDir thirty;
    MakeNumberedFiles(thirty, "F%02d.KMD", 30);
    const std::string down15 = Typed("{DOWN}", 15);
    std::string top, bottom_right;
    Outcome o = Select(thirty.str(), "*.KMD", down15, [&] {
        top = Entry(0).substr(0, 3);
        bottom_right = Entry(29).substr(0, 3);
    });
    EXPECT_EQ(top, "F00");
    EXPECT_EQ(bottom_right, "F29");
    EXPECT_EQ(o.result, 2);
}

TEST_F(FileSelectTest, LongPathsAreKeptWholeAndTheCurrentDirectoryGivesTheBareName) {
    std::string deep = dir_.str() + "/a_rather_long_directory_name_for_the_test/and_one_more";
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/deep model.kmd") << "x";
    ASSERT_GT(deep.size(), 45u);
    Outcome o = Select(deep, "*.KMD", "{RET}");
    EXPECT_EQ(o.chosen, deep + "/deep model.kmd"); // blanks inside a name stay
    // The path dialog left unchanged keeps the whole path.
    o = Select(deep, "*.KMD", "p{RET}{RET}");
    EXPECT_EQ(o.chosen, deep + "/deep model.kmd");
    // So does one with a character the screen cannot show.
    const std::string odd = dir_.str() + "/caf" + U8(u8"\u00e9");
    std::filesystem::create_directories(odd);
    std::ofstream(odd + "/A.KMD") << "x";
    o = Select(odd, "*.KMD", "p{RET}{RET}");
    EXPECT_EQ(o.chosen, odd + "/A.KMD");
    // Blanks around the path are trimmed.
    o = Select("  " + dir_.str() + "  ", " *.KMD ", "{RET}");
    EXPECT_EQ(o.chosen, dir_.str() + "/FRAME1.KMD");
    // A wildcard longer than its 12-byte field is searched whole, also after its dialog
    // was left unchanged.
    o = Select(dir_.str(), "long_model_*.kmd", "{RET}");
    EXPECT_EQ(o.chosen, dir_.str() + "/long_model_name.kmd");
    o = Select(dir_.str(), "long_model_*.kmd", "w{RET}{RET}");
    EXPECT_EQ(o.chosen, dir_.str() + "/long_model_name.kmd");
    // The dialog shows the end of a search name longer than its row.
    std::string pattern;
    std::string very_deep = deep + "/" + std::string(40, 'd');
    std::filesystem::create_directories(very_deep);
    Select(very_deep, "*.KMD", "", [&] { pattern = k_.Cells(12, 4, 58); });
    EXPECT_EQ(pattern, "~" + (very_deep + "/*.KMD").substr((very_deep + "/*.KMD").size() - 57));
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    o = Select("", "*.KMD", "{RIGHT}{RET}");
    std::filesystem::current_path(old);
    EXPECT_EQ(o.chosen, "frame2.kmd");
}

TEST_F(FileSelectTest, AJapaneseHostNameIsShownAndReturnedAsTheHostHasIt) {
    TempDir d;
    const std::string name = U8(u8"モデル.kmd");
    d.MakeFile(name);
    std::string shown;
    Outcome o = Select(
        d.str(), "*.KMD", "", [&] { shown = k_.Cells(11, 5, 12); }, "{RET}");
    EXPECT_EQ(shown, U8(u8"モデル  .kmd"));
    EXPECT_EQ(o.chosen, d.str() + "/" + name);
}

// Paths typed in the path dialog reach the host: longer than the 45-cell field (the text
// scrolls inside it), and with Japanese directory names typed as Shift-JIS keys.
TEST_F(FileSelectTest, TypedLongAndJapanesePathsReachTheFiles) {
    const std::string jp = U8(u8"構造モデル");
    std::string deep = dir_.str() + "/" + jp + "/" + std::string(60, 'd') + "/models";
    while (deep.size() < 120)
        deep += "_x";
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/frame.kmd") << "x";
    std::string field, shown_path;
    Outcome o = Select(
        dir_.str(), "*.KMD", "p" + deep, [&] { field = k_.Cells(12, 7, 45); }, "{RET}{RET}");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.chosen, deep + "/frame.kmd");
    // While typing, the field shows the end of the path after a "<".
    EXPECT_EQ(field.substr(0, 1), "<") << field;
    EXPECT_NE(field.find(deep.substr(deep.size() - 20)), std::string::npos) << field;
    // The search row shows the Japanese name in Shift-JIS (read back as UTF-8).
    const std::string jp_dir = dir_.str() + "/" + jp;
    std::ofstream(jp_dir + "/a.kmd") << "x";
    o = Select(
        dir_.str(), "*.KMD", "p" + jp_dir + "{RET}", [&] { shown_path = k_.Cells(12, 4, 58); },
        "{RET}");
    EXPECT_EQ(o.chosen, jp_dir + "/a.kmd");
    EXPECT_EQ(shown_path.substr(0, jp_dir.size()), jp_dir);
}

// More matching files than the list holds: the dialog says how many it shows.
TEST_F(FileSelectTest, AListCutAtItsCapacitySaysHowManyItShows) {
    TempDir many;
    MakeNumberedFiles(many, "M%03d.KMD", 521);
    std::string row20, row20_few;
    Select(many.str(), "*.KMD", "", [&] { row20 = k_.Cells(11, 20, 59); });
    EXPECT_NE(row20.find(" 478 of 521 shown "), std::string::npos) << row20;
    Select(dir_.str(), "*.KMD", "", [&] { row20_few = k_.Cells(11, 20, 59); });
    EXPECT_EQ(row20_few.find("shown"), std::string::npos) << row20_few;
}

TEST_F(FileSelectTest, WorksOnAStoreInExpandedMemory) {
    // 48 KB in three mapped pages: the work area crosses from page 0 into page 1.
    KitOnHeadless ems(48, 1);
    ASSERT_EQ(ems.kit().store().mode, 2);
    EXPECT_EQ(FileSelectCapacity(ems.kit()), 734);
    TempDir many;
    MakeNumberedFiles(many, "M%03d.KMD", 600);
    // Scroll a little: lines come from the store through the mapped pages.
    const std::string script = "{PGDN}" + Typed("{DOWN}", 16);
    ems.keys().AddKeys(script);
    std::string top;
    ems.OnNextWait([&] {
        top = ems.Cells(11, 5, 8);
        ems.keys().AddKeys("{RET}");
    });
    int16_t result = 0;
    std::string chosen;
    FileSelect(ems.kit(), many.str(), "*.KMD", result, chosen);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(top, "M004    ");                  // two rows further
    EXPECT_EQ(chosen, many.str() + "/M032.KMD"); // field 31 again, the last row's left entry
    // Slot 500 lies in the second 16 KB page: its line was laid there whole.
    StoreView s = ems.kit().StoreAccess();
    const uint32_t slot = 1024 + kSelectListAt + 500 * 32;
    ASSERT_GT(slot, 16384u);
    EXPECT_EQ(s.GetBytes(slot, 12), "M500    .KMD");
    ems.kit().StoreRelease();
}

TEST_F(FileSelectTest, ListCapacityAndFieldsAfterwards) {
    EXPECT_EQ(FileSelectCapacity(k_.kit()), 478);
    KitOnHeadless big(48);
    EXPECT_EQ(FileSelectCapacity(big.kit()), 734);
    KitOnHeadless small(16);
    EXPECT_EQ(FileSelectCapacity(small.kit()), 222);
}

TEST(FileExists, PlainFilesByDosWildcardWithoutCase) {
    TempDir d;
    d.MakeFile("FRAME.RNM");
    std::filesystem::create_directory(d.path() / "adir");
    struct Case {
        std::string name;
        int found;
    };
    const Case cases[] = {
        {d.str() + "/frame.rnm", -1},
        {d.str() + "/*.RNM", -1},
        {"  " + d.str() + "/FRAME.RNM  ", -1},
        {d.str() + "/frame.cdt", 0},
        {d.str() + "/adir", 0},
        {d.str() + "/missing/FRAME.RNM", 0},
        {"/no/such/drive/FRAME.RNM", 0},
    };
    for (const Case& c : cases) {
        int16_t found = 7;
        FileExists(c.name, found);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

} // namespace
} // namespace kvx
