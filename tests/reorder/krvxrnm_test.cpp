// The program's main routine on the headless front end: keys in, screen, files and exit
// status out.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "common/temp_dir.h"
#include "model/text_file.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/program.h"
#include "reorder/kit_reorder_screen.h"

namespace kvx::reorder {
namespace {

const std::string kFixtures = std::string(KVX_TEST_DIR) + "/reorder/fixtures/";

// Runs the program in dir as the current directory; at the selector's first wait the
// screen is kept and keys are typed.
struct Program {
    test::TempDir dir;
    std::string at_selector; // screen while the selector waits
    std::string at_end;      // screen after the program's last step
    bool function_keys_on = false;
    std::vector<std::string> times;

    int Run(const std::string& keys) {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        auto front = std::make_unique<HeadlessFrontEnd>();
        HeadlessFrontEnd* f = front.get();
        bool typed = false;
        f->SetOnWait([&](Machine& m) {
            if (typed) return;
            typed = true;
            at_selector = ScreenDump(m.text());
            f->AddKeys(keys);
        });
        Machine* machine = nullptr;
        const int status = RunProgram(std::move(front), [&](Machine& m) {
            machine = &m;
            m.SetTimeOfDay([&] {
                times.push_back("10:00:0" + std::to_string(times.size()));
                return times.back();
            });
            KrvxrnmMain(m);
            at_end = ScreenDump(m.text());
        });
        function_keys_on = machine && machine->function_key_line();
        std::filesystem::current_path(old);
        return status;
    }
};

TEST(Krvxrnm, ChoosesTheModelWritesTheFilesAndRestoresTheScreen) {
    Program p;
    const std::string data = p.dir.File("data");
    std::filesystem::create_directory(data);
    test::WriteBytes(data + "/frame.kmd", ReadWholeFile(kFixtures + "frame.kmd"));
    test::WriteBytes(p.dir.File("DRIVE"), "\"" + data + "\",\"R\"\r\n");

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(p.Run("{RET}"), 0);
    // The closing line names both files, their directory and the band widths old -> new.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(program_invocation_short_name) +
                                                            ": frame.CDT, frame.RNM written in " +
                                                            data + "; band width 4 -> 1\n");

    const std::u8string title = u8"立体骨組モデル応力解析プログラム（従属・傾斜接点考慮）";
    EXPECT_NE(p.at_selector.find(std::string(title.begin(), title.end())), std::string::npos)
        << p.at_selector;
    EXPECT_NE(p.at_selector.find("frame"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(data + "/frame.CDT"), ReadWholeFile(kFixtures + "frame.cdt.expected"));
    EXPECT_EQ(ReadWholeFile(data + "/frame.RNM"), ReadWholeFile(kFixtures + "frame.rnm.expected"));
    EXPECT_EQ(ReadWholeFile(p.dir.File("DRIVE")), "\"" + data + "\",\"R\"\r\n");
    // The frame is closed right after the band widths: the cleared screen is back.
    EXPECT_EQ(p.at_end.find("BAND WIDTH"), std::string::npos);
    EXPECT_EQ(p.at_end.find_first_not_of("\n "), std::string::npos) << p.at_end;
    EXPECT_TRUE(p.function_keys_on);
    EXPECT_EQ(p.times.size(), 4u); // rows 3 to 6
}

TEST(Krvxrnm, AModelInTheCurrentDirectoryIsNamedInItsClosingLine) {
    Program p;
    test::WriteBytes(p.dir.File("frame.kmd"), ReadWholeFile(kFixtures + "frame.kmd"));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(p.Run("{RET}"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string(program_invocation_short_name) + ": frame.CDT, frame.RNM written in " +
                  p.dir.path().string() + "; band width 4 -> 1\n");
}

TEST(Krvxrnm, EscInTheSelectorEndsWithoutWriting) {
    Program p;
    test::WriteBytes(p.dir.File("a.kmd"), ReadWholeFile(kFixtures + "frame.kmd"));
    EXPECT_EQ(p.Run("{ESC}"), 2);          // ended early, as ESC in every program's first selector
    EXPECT_EQ(p.dir.Listing(), "a.kmd\n"); // no DRIVE, no CDT
    EXPECT_TRUE(p.function_keys_on);
}

TEST(Krvxrnm, TruncatedModelIsAFailureStop) {
    Program p;
    const std::string good = ReadWholeFile(kFixtures + "frame.kmd");
    test::WriteBytes(p.dir.File("a.kmd"), good.substr(0, good.size() / 2));
    test::WriteBytes(p.dir.File("a.CDT"), "good");
    EXPECT_EQ(p.Run("{RET}"), 1);
    EXPECT_EQ(ReadWholeFile(p.dir.File("a.CDT")), "good");
    EXPECT_EQ(p.dir.Listing(), "DRIVE\na.CDT\na.kmd\n");
    EXPECT_TRUE(p.function_keys_on);
}

// A stop's closing line names the file, the record (a member and its node beyond the node
// table, or the line read) and what the error number means; nothing is written.
TEST(Krvxrnm, AStopNamesTheFileTheRecordAndWhatItsNumberMeans) {
    struct Case {
        const char* what;
        std::string from, to; // the model's text changed
        std::string drive;    // DRIVE's bytes ("" none)
        std::string said;     // the closing line after "(ERR=n)"
    };
    const Case cases[] = {
        {"member to a node beyond the table", "1,3,5,1,1,0,0", "1,3,12,1,1,0,0", "",
         "(ERR=5): a.kmd: member 1: end node 12 beyond the 7 nodes; ERR=5 is a call with a "
         "value it cannot take\n"},
        {"member to the node just beyond the table", "1,3,5,1,1,0,0", "1,3,8,1,1,0,0", "",
         "(ERR=5): a.kmd: member 1: end node 8 beyond the 7 nodes; ERR=5 is a call with a "
         "value it cannot take\n"},
        {"reference node beyond the table", "2,5,1,1,1,-2,1111", "2,5,1,1,1,-9,1111", "",
         "(ERR=5): a.kmd: member 2: reference node 9 beyond the 7 nodes; ERR=5 is a call with "
         "a value it cannot take\n"},
        {"reference node 0 (an angle above -0.5)", "2,5,1,1,1,-2,1111", "2,5,1,1,1,-.4,1111", "",
         "(ERR=9): a.kmd: member 2: reference node 0 beyond the 200 nodes a model holds; ERR=9 "
         "is an index or count beyond a table\n"},
        {"start node beyond every model", "3,1,4,1,1,2500.5,11", "3,250,4,1,1,2500.5,11", "",
         "(ERR=9): a.kmd: member 3: start node 250 beyond the 200 nodes a model holds; ERR=9 "
         "is an index or count beyond a table\n"},
        {"node number beyond the table", "7,9,9,9,0,0", "201,9,9,9,0,0", "",
         "(ERR=9): a.kmd line 9: \"201,9,9,9,0,0\": index 201; ERR=9 is an index or count "
         "beyond a table\n"},
        {"count beyond the table", "7,1,1,4,2,1", "7,1,1,400,2,1", "",
         "(ERR=9): a.kmd line 2: \"7,1,1,400,2,1\": count 400 above 200; ERR=9 is an index or "
         "count beyond a table\n"},
        {"count below 0", "7,1,1,4,2,1", "7,1,1,-4,2,1", "",
         "(ERR=9): a.kmd line 2: \"7,1,1,-4,2,1\": count -4; ERR=9 is an index or count beyond "
         "a table\n"},
        {"DRIVE without its items", "", "", " \r\n",
         "(ERR=62): DRIVE: fewer than its two items (data directory, setting); ERR=62 is a file "
         "that ends too early\n"},
    };
    for (const Case& c : cases) {
        Program p;
        std::string model = ReadWholeFile(kFixtures + "frame.kmd");
        if (!c.from.empty()) model.replace(model.find(c.from), c.from.size(), c.to);
        test::WriteBytes(p.dir.File("a.kmd"), model);
        if (!c.drive.empty()) test::WriteBytes(p.dir.File("DRIVE"), c.drive);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(p.Run("{RET}"), 1) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::size_t err = said.find(" (ERR=");
        ASSERT_NE(err, std::string::npos) << c.what << said;
        EXPECT_EQ(said.substr(0, said.find(": ")), program_invocation_short_name) << c.what;
        EXPECT_EQ(said.substr(err + 1), c.said) << c.what;
        EXPECT_FALSE(std::filesystem::exists(p.dir.File("a.CDT"))) << c.what;
    }
}

} // namespace
} // namespace kvx::reorder
