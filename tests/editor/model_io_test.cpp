// The model file written at quit, through whole editor runs: a work file the run wrote that
// is gone or does not read back stops the write and is named, the menu coming back; a name
// that holds another file is replaced only when the user agrees.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/support/editor_run.h"
#include "model/model_file.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using test::EditorRunner;
using test::Fixture;
using test::U8;
namespace fs = std::filesystem;

const std::string kFull = "model/fixtures/full.kmd"; // three load cases
const std::string kMenuTitle = U8(u8"入力 / 修正デ－タ");
const std::string kReplaceQuestion = U8(u8"既にあるＦＩＬＥを置き換えますか");

bool Has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

// What SaveWholeModel writes for the model in a file.
std::string Canonical(const std::string& bytes) {
    kvx::test::TempDir d;
    kvx::test::WriteBytes(d.File("in.kmd"), bytes);
    WholeModel m;
    LoadWholeModel(d.File("in.kmd"), m);
    SaveWholeModel(d.File("out.kmd"), m);
    return ReadWholeFile(d.File("out.kmd"));
}

// The full model with its load case count raised to n (the new cases empty).
std::string WithCases(int n) {
    kvx::test::TempDir d;
    kvx::test::WriteBytes(d.File("in.kmd"), Fixture(kFull));
    WholeModel m;
    LoadWholeModel(d.File("in.kmd"), m);
    m.data.load_case_count = n;
    m.load_cases.resize(static_cast<std::size_t>(n));
    SaveWholeModel(d.File("out.kmd"), m);
    return ReadWholeFile(d.File("out.kmd"));
}

TEST(ModelFileAtQuit, AWorkFileTheRunWroteThatIsLostIsNamedAndNothingIsWritten) {
    const struct {
        const char* what;
        int cases;
        std::function<void(const std::string& data)> lose;
        std::string file; // named on the window's first line
        std::string told;
    } kCases[] = {
        {"Load2.tmp deleted", 3, [](const std::string& d) { fs::remove(d + "/Load2.tmp"); },
         "/Load2.tmp", U8(u8"荷重ケ－ス 2 の作業ＦＩＬＥが読めないため保存しません")},
        {"every work file deleted", 3,
         [](const std::string& d) {
             for (const char* f : {"/Load1.tmp", "/Load2.tmp", "/Load3.tmp"})
                 fs::remove(d + f);
         },
         "/Load1.tmp", U8(u8"荷重ケ－ス 1,2,3 の作業ＦＩＬＥが")},
        {"Load3.tmp cut short", 3,
         [](const std::string& d) { kvx::test::WriteBytes(d + "/Load3.tmp", "CUT\r\n1,0"); },
         "/Load3.tmp", U8(u8"荷重ケ－ス 3 の作業ＦＩＬＥが")},
        {"twenty cases, all deleted", 20,
         [](const std::string& d) {
             for (int c = 1; c <= 20; ++c)
                 fs::remove(d + "/Load" + std::to_string(c) + ".tmp");
         },
         "/Load1.tmp", U8(u8"荷重ケ－ス 1,2,3,4,5,6,7,8,9,10,... の作業ＦＩＬＥが")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EditorRunner r;
        const std::string data = r.DataDir();
        r.WriteDrive(data);
        const std::string model = c.cases == 3 ? Fixture(kFull) : WithCases(c.cases);
        kvx::test::WriteBytes(data + "/m.kmd", model);
        std::string saved, at_message;
        r.on_step = [&](std::size_t step) {
            if (step == 2) {
                // At the menu: the work files as the run wrote them, then lost.
                saved = data + "/../saved";
                fs::create_directory(saved);
                for (const auto& e : fs::directory_iterator(data))
                    fs::copy(e.path(), saved);
                c.lose(data);
            }
            if (step == 3) at_message = ReadWholeFile(data + "/m.kmd");
            if (step == 4) {
                // Put back from the shell, say: the second quit writes the whole model.
                for (const auto& e : fs::directory_iterator(saved))
                    fs::copy(e.path(), data, fs::copy_options::overwrite_existing);
            }
        };
        ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{SPACE}", "q", "{RIGHT}{RET}"}), 0)
            << r.end_message;
        const std::string& told = r.screens.at(3);
        EXPECT_TRUE(Has(told, data + c.file)) << told;
        EXPECT_TRUE(Has(told, c.told)) << told;
        // Told before anything is asked or written.
        EXPECT_FALSE(Has(told, U8(u8"元のデ－タＦＩＬＥを保存しますか"))) << told;
        EXPECT_EQ(at_message, model);
        EXPECT_TRUE(Has(r.screens.at(4), kMenuTitle)) << r.screens.at(4);
        EXPECT_EQ(ReadWholeFile(data + "/m.kmd"), Canonical(model));
        EXPECT_EQ(test::Names(data), "m.kmd ");
    }
}

// Not only the cases read at start: one first written from the load-case selector too.
TEST(ModelFileAtQuit, ALostWorkFileOfACaseTypedInThisRunIsNamed) {
    EditorRunner r;
    const std::string data = r.DataDir();
    const std::string work = r.dir.File("Load1.tmp"), aside = r.dir.File("aside");
    std::string told;
    r.on_step = [&](std::size_t step) {
        if (step == 7) fs::rename(work, aside);
        if (step == 8) fs::rename(aside, work);
    };
    // Keyboard input: one load case, case 1 opened and left (its work file written), quit.
    ASSERT_EQ(r.Run({"{RET}", "8", "1{ESC}", "9", "{RET}", "{ESC}", "{ESC}", "q", "{SPACE}", "q",
                     data + "{RET}x{RET}"}),
              0)
        << r.end_message;
    ASSERT_EQ(r.screens.size(), 11u);
    EXPECT_TRUE(Has(r.screens.at(8), " Load1.tmp\n")) << r.screens.at(8); // in the current one
    EXPECT_TRUE(Has(r.screens.at(8), U8(u8"荷重ケ－ス 1 の作業ＦＩＬＥが読めないため保存しません")))
        << r.screens.at(8);
    EXPECT_TRUE(Has(r.screens.at(9), kMenuTitle)) << r.screens.at(9);
    WholeModel written;
    LoadWholeModel(data + "/x.kmd", written);
    EXPECT_EQ(written.data.load_case_count, 1);
}

// A case never opened whose work file was put there from outside and does not read: told,
// and written empty.
TEST(ModelFileAtQuit, AForeignWorkFileThatDoesNotReadIsToldAndTheCaseWrittenEmpty) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.on_step = [&](std::size_t step) {
        if (step == 3) kvx::test::WriteBytes(r.dir.File("Load1.tmp"), "CUT\r\n1,0");
    };
    ASSERT_EQ(r.Run({"{RET}", "8", "1{ESC}", "q", "{SPACE}", data + "{RET}x{RET}"}), 0)
        << r.end_message;
    ASSERT_EQ(r.screens.size(), 6u);
    EXPECT_TRUE(Has(r.screens.at(4), " Load1.tmp\n")) << r.screens.at(4);
    EXPECT_TRUE(Has(r.screens.at(4), "(ERR=")) << r.screens.at(4);
    WholeModel written;
    LoadWholeModel(data + "/x.kmd", written);
    ASSERT_EQ(written.load_cases.size(), 1u);
    EXPECT_EQ(written.load_cases[0].node_load_count, 0);
    EXPECT_EQ(written.data.load_case_names(1), "");
}

TEST(ModelFileAtQuit, ALostCaseOpenedAgainIsWrittenAsEnteredThen) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/m.kmd", Fixture(kFull));
    r.on_step = [&](std::size_t step) {
        if (step == 2) fs::remove(data + "/Load2.tmp");
    };
    // Quit, told; case 2 opened (empty now), named "AGAIN" and left; quit again.
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{SPACE}", "9", "{DOWN}{RET}", "AGAIN{ESC}", "{ESC}",
                     "q", "{RIGHT}{RET}"}),
              0)
        << r.end_message;
    WholeModel original, written;
    kvx::test::WriteBytes(r.dir.File("orig.kmd"), Fixture(kFull));
    LoadWholeModel(r.dir.File("orig.kmd"), original);
    LoadWholeModel(data + "/m.kmd", written);
    ASSERT_EQ(written.load_cases.size(), 3u);
    EXPECT_EQ(written.data.load_case_names(2).substr(0, 6), "AGAIN ");
    EXPECT_EQ(written.load_cases[1].node_load_count, 0);
    EXPECT_EQ(written.load_cases[1].member_load_count, 0);
    for (int c : {1, 3}) {
        EXPECT_EQ(written.data.load_case_names(c), original.data.load_case_names(c)) << c;
        EXPECT_EQ(written.load_cases[static_cast<std::size_t>(c - 1)].node_load_count,
                  original.load_cases[static_cast<std::size_t>(c - 1)].node_load_count)
            << c;
    }
}

TEST(ModelFileAtQuit, ANameThatHoldsAnotherFileIsReplacedOnlyWhenTheUserAgrees) {
    const std::string other = "OTHER MODEL\r\n";
    const struct {
        const char* what;
        bool read_first; // the model comes from full.kmd ("yes": keep it, a new name)
        const char* answer;
        const char* written; // the name the model is written to
    } kCases[] = {
        {"typed, no: another name", false, "{RIGHT}{RET}", "Other.kmd"},
        {"typed, yes", false, "{RET}", "Frame.kmd"},
        {"read and kept, no: another name", true, "{RIGHT}{RET}", "Other.kmd"},
        {"read and kept, yes", true, "{RET}", "Frame.kmd"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EditorRunner r;
        const std::string data = r.DataDir();
        const std::string elsewhere = r.DataDir("elsewhere");
        kvx::test::WriteBytes(elsewhere + "/Frame.kmd", other);
        std::vector<std::string> steps;
        if (c.read_first) {
            r.WriteDrive(data);
            kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
            steps = {"{RET}", "{RET}", "q", "{RET}"};
        } else {
            steps = {data + "{RET}{RET}", "q"};
        }
        const std::size_t named = steps.size();
        steps.push_back(elsewhere + "{RET}Frame{RET}");
        steps.push_back(c.answer);
        const bool again = std::string(c.written) == "Other.kmd";
        if (again) steps.push_back(elsewhere + "{RET}Other{RET}");
        ASSERT_EQ(r.Run(steps), 0) << r.end_message;
        EXPECT_TRUE(Has(r.screens.at(named + 1), kReplaceQuestion)) << r.screens.at(named + 1);
        if (again) {
            // The name window again, on the name refused.
            EXPECT_TRUE(Has(r.screens.at(named + 2), "Frame.kmd")) << r.screens.at(named + 2);
            EXPECT_FALSE(Has(r.screens.at(named + 2), kReplaceQuestion));
            EXPECT_EQ(ReadWholeFile(elsewhere + "/Frame.kmd"), other);
        }
        WholeModel empty;
        kvx::test::TempDir d;
        SaveWholeModel(d.File("e.kmd"), empty);
        const std::string model =
            c.read_first ? Canonical(Fixture(kFull)) : ReadWholeFile(d.File("e.kmd"));
        EXPECT_EQ(ReadWholeFile(elsewhere + "/" + c.written), model);
        if (c.read_first) EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Fixture(kFull));
    }
}

TEST(ModelFileAtQuit, TheFileReadIsRewrittenWithoutAQuestion) {
    EditorRunner r;
    const std::string data = r.DataDir();
    r.WriteDrive(data);
    kvx::test::WriteBytes(data + "/full.kmd", Fixture(kFull));
    // "No" to keeping it: the file read is the target; no question follows.
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "q", "{RIGHT}{RET}"}), 0) << r.end_message;
    EXPECT_EQ(r.screens.size(), 4u);
    EXPECT_EQ(ReadWholeFile(data + "/full.kmd"), Canonical(Fixture(kFull)));
}

} // namespace
} // namespace kvx::editor
