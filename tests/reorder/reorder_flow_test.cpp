#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "model/drive_settings.h"
#include "model/text_file.h"
#include "platform/dos_find.h"
#include "platform/error_stop.h"
#include "reorder/reorder_flow.h"

namespace kvx::reorder {
namespace {

const std::string kFixtures = std::string(KVX_TEST_DIR) + "/reorder/fixtures/";

using test::StopNumber;

struct ReorderRun {
    test::TempDir dir;
    HeadlessReorderScreen screen;
    ReorderState state;
    std::string drive;

    ReorderRun() : drive(dir.File("DRIVE")) {}
    void Model(const std::string& name, const std::string& bytes) {
        test::WriteBytes(dir.File(name), bytes);
        screen.choice = dir.File(name);
    }
    int Go() { return RunReorder(screen, state, drive); }
};

// A model numbered along its members (3,5), (5,1), (1,4), (4,2), node 6 dependent on 2,
// node 7 on no member: NEW = 3, 5, 1, 4, 2, 6, 7 (the walk: row 2 shares 5 with row 1 and
// gives 1 number 3, row 3 gives 4 number 4, row 4 gives 2 number 5, link row 5 = (6,2) gives
// 6 number 6; 7 is unreached, numbered last and fully fixed). Every node reference of the
// expected file was renumbered by hand from that map: node records in file order, the
// master 2 -> 5, member ends, the reference node of angle -2 -> -5 (2500.5 and 30 copied),
// springs, the inclined node (4,1,3) -> (4,3,1), node-load ranges (1,2) -> (3,5), (3,0) ->
// (1,0), (3,-7) -> (1,-7), prescribed nodes 2 -> 5 and -5 -> -2.
TEST(RunReorder, WorkedExample) {
    ReorderRun run;
    test::WriteBytes(run.drive, "\"/old\",\"X\"\r\n");
    run.Model("frame.kmd", ReadWholeFile(kFixtures + "frame.kmd"));
    run.screen.time_of_day = "09:30:15";
    EXPECT_EQ(run.Go(), 0);

    EXPECT_EQ(ReadWholeFile(run.dir.File("frame.CDT")),
              ReadWholeFile(kFixtures + "frame.cdt.expected"));
    EXPECT_EQ(ReadWholeFile(run.dir.File("frame.RNM")),
              ReadWholeFile(kFixtures + "frame.rnm.expected"));
    EXPECT_EQ(run.dir.Listing(), "DRIVE\nframe.CDT\nframe.RNM\nframe.kmd\n");

    // Drive settings: the selector started from the old directory; the new one is kept
    // with the reserved setting.
    EXPECT_EQ(run.screen.chosen_directory, "/old");
    EXPECT_EQ(run.screen.chosen_wildcard, "*.KMD");
    const DriveSettings d = ReadDriveSettings(run.drive);
    EXPECT_EQ(d.data_directory, run.dir.path().string());
    EXPECT_EQ(d.reserved_setting, "X");

    // Screen: title, four times, band widths (old max |start - end| = |5 - 1| = 4, new 1).
    EXPECT_EQ(run.screen.TextAt(1), " 立体骨組モデル応力解析プログラム（従属・傾斜接点考慮）");
    for (int row : {3, 4, 5, 6})
        EXPECT_EQ(run.screen.TextAt(row), "09:30:15") << row;
    EXPECT_EQ(run.screen.TextAt(8), "BAND WIDTH OLD =  4");
    EXPECT_EQ(run.screen.TextAt(9), "BAND WIDTH NEW =  1");
    for (const auto& p : run.screen.prints)
        EXPECT_EQ(p.col, 1);
    EXPECT_EQ(run.screen.progress, " 2 3 4 5K-NODE?   7");
    EXPECT_EQ(run.screen.events, (std::vector<std::string>{"open main", "choose", "open progress",
                                                           "close progress", "close main"}));
    EXPECT_EQ(run.state.old_band_width, 4);
    EXPECT_EQ(run.state.new_band_width, 1);
}

TEST(RunReorder, NumbersAlreadyBreadthFirstKeepTheModel) {
    // Members (1,2), (2,3), (2,4), (4,5): the walk keeps every number.
    const std::string model = "Frame\r\n5,1,1,4,0,0\r\n"
                              "1,0,0,0,111111,0\r\n2,0,3,0,0,0\r\n3,4,3,0,0,0\r\n"
                              "4,0,6,0,0,0\r\n5,4,6,0,0,0\r\n"
                              "1,2.1E+07,8100000,.000012\r\n1,.01,0,0,1,1,1\r\n"
                              "1,1,2,1,1,0,0\r\n2,2,3,1,1,0,0\r\n3,2,4,1,1,0,0\r\n"
                              "4,4,5,1,1,0,0\r\n"
                              "1,0,0\r\nL\r\n1,0,0,0,0\r\n2,5,0,-1,0,0,0,0\r\n";
    ReorderRun run;
    run.Model("A.KMD", model);
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(ReadWholeFile(run.dir.File("A.CDT")), model);
    EXPECT_EQ(ReadWholeFile(run.dir.File("A.RNM")), "1,1\r\n2,2\r\n3,3\r\n4,4\r\n5,5\r\n");
    EXPECT_EQ(run.screen.TextAt(8), "BAND WIDTH OLD =  2");
    EXPECT_EQ(run.screen.TextAt(9), "BAND WIDTH NEW =  2");
    // No drive settings file before: created after the choice, empty reserved setting.
    EXPECT_EQ(run.screen.chosen_directory, "");
    EXPECT_EQ(ReadWholeFile(run.drive), "\"" + run.dir.path().string() + "\",\"\"\r\n");
}

TEST(RunReorder, ModelAtTheCapacitiesIsReordered) {
    // 200 nodes on a chain of 199 members, node 200 dependent on node 199: 200 edge rows, the
    // edge list full. The numbers already run breadth-first from member 1, so every node
    // keeps its number; member 1 names the reference node 200, the last of the node table,
    // and member 2's angle -2.6 names node 3, the nearest.
    std::string model = "Chain\r\n200,1,1,199,0,0\r\n";
    for (int i = 1; i <= 200; ++i)
        model += std::to_string(i) + ",0,0,0,0," + (i == 200 ? "199" : "0") + "\r\n";
    model += "1,1,1,1\r\n1,1,1,1,1,1,1\r\n";
    for (int m = 1; m <= 199; ++m)
        model += std::to_string(m) + "," + std::to_string(m) + "," + std::to_string(m + 1) +
                 ",1,1," +
                 (m == 1   ? "-200"
                  : m == 2 ? "-2.6"
                           : "0") +
                 ",0\r\n";
    model += "0,0,0\r\n";
    ReorderRun run;
    run.Model("C.KMD", model);
    EXPECT_EQ(run.Go(), 0);
    std::string expected = model;
    expected.replace(expected.find("-2.6"), 4, "-3");
    EXPECT_EQ(ReadWholeFile(run.dir.File("C.CDT")), expected);
    std::string map;
    for (int i = 1; i <= 200; ++i)
        map += std::to_string(i) + "," + std::to_string(i) + "\r\n";
    EXPECT_EQ(ReadWholeFile(run.dir.File("C.RNM")), map);
    EXPECT_EQ(run.screen.TextAt(8), "BAND WIDTH OLD =  1");
    EXPECT_EQ(run.screen.TextAt(9), "BAND WIDTH NEW =  1");
}

TEST(RunReorder, RecordsOfTheSameNumberCarryTheLaterValues) {
    // The tables hold one row per number: both material lines and both section lines are
    // written from the later record.
    const std::string model = "F\r\n2,2,2,1,0,0\r\n1,0,0,0,0,0\r\n2,1,0,0,0,0\r\n"
                              "1,100,40,0\r\n1,200,80,0\r\n"
                              "3,1,1,1,1,1,1\r\n3,2,2,2,2,2,2\r\n"
                              "1,1,2,1,3,0,0\r\n0,0,0\r\n";
    ReorderRun run;
    run.Model("D.KMD", model);
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(ReadWholeFile(run.dir.File("D.CDT")),
              "F\r\n2,2,2,1,0,0\r\n1,0,0,0,0,0\r\n2,1,0,0,0,0\r\n"
              "1,200,80,0\r\n1,200,80,0\r\n"
              "3,2,2,2,2,2,2\r\n3,2,2,2,2,2,2\r\n"
              "1,1,2,1,3,0,0\r\n0,0,0\r\n");
    EXPECT_EQ(run.screen.TextAt(8), "BAND WIDTH OLD =  1");
}

TEST(RunReorder, CopiedGroupsAreNotHeldToTableCapacities) {
    // Elastic supports, load rows and combination terms pass straight through: counts
    // above the other programs' capacities (50 supports, 50 terms) are copied as they come.
    std::string model = "F\r\n2,0,0,1,51,0\r\n1,0,0,0,0,0\r\n2,0,0,0,0,0\r\n"
                        "1,1,2,1,1,0,0\r\n";
    for (int i = 1; i <= 51; ++i)
        model += "2,1,0,0,0,0,0\r\n";
    model += "0,1,0\r\nC\r\n51\r\n";
    for (int i = 1; i <= 51; ++i)
        model += "1,.5\r\n";
    ReorderRun run;
    run.Model("S.KMD", model);
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(ReadWholeFile(run.dir.File("S.CDT")), model);
}

TEST(RunReorder, EscInTheSelectorWritesNothing) {
    ReorderRun run;
    run.screen.choice.reset();
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(run.dir.Listing(), "");
    EXPECT_EQ(run.screen.events, (std::vector<std::string>{"open main", "choose", "close main"}));
}

TEST(RunReorder, ExistingFilesOfOtherCaseAreReplaced) {
    ReorderRun run;
    test::WriteBytes(run.dir.File("FRAME.cdt"), "old");
    test::WriteBytes(run.dir.File("Frame.Rnm"), "old");
    run.Model("frame.kmd", ReadWholeFile(kFixtures + "frame.kmd"));
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(run.dir.Listing(), "DRIVE\nFRAME.cdt\nFrame.Rnm\nframe.kmd\n");
    EXPECT_EQ(ReadWholeFile(run.dir.File("FRAME.cdt")),
              ReadWholeFile(kFixtures + "frame.cdt.expected"));
}

TEST(RunReorder, BadInputStopsAndLeavesTheOldFiles) {
    const std::string good = ReadWholeFile(kFixtures + "frame.kmd");
    // 200 nodes on a ring of 200 members, and one dependent node: 201 edge rows.
    std::string ring = "Ring\r\n200,1,1,200,0,0\r\n";
    for (int i = 1; i <= 200; ++i)
        ring += std::to_string(i) + ",0,0,0,0," + (i == 7 ? "3" : "0") + "\r\n";
    ring += "1,1,1,1\r\n1,1,1,1,1,1,1\r\n";
    for (int i = 1; i <= 200; ++i)
        ring += std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i % 200 + 1) +
                ",1,1,0,0\r\n";
    ring += "0,0,0\r\n";
    struct Case {
        const char* what;
        std::string model;
        int number;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 10), kErrInputPastEnd},
        {"truncated in the structure", good.substr(0, 200), kErrInputPastEnd},
        {"node numbers do not run 1..N",
         "F\r\n2,0,0,1,0,0\r\n1,0,0,0,0,0\r\n3,0,0,0,0,0\r\n1,1,3,1,1,0,0\r\n0,0,0\r\n",
         kErrIllegalFunctionCall},
        {"node number above 200", "F\r\n1,0,0,0,0,0\r\n201,0,0,0,0,0\r\n", kErrSubscriptOutOfRange},
        {"members and links above the edge list", ring, kErrSubscriptOutOfRange},
        {"node load on a node above 200",
         "F\r\n2,0,0,1,0,0\r\n1,0,0,0,0,0\r\n2,0,0,0,0,0\r\n1,1,2,1,1,0,0\r\n1,0,0\r\n"
         "L\r\n1,0,0,0,0\r\n1,250,0,0,0,0,0,0\r\n",
         kErrSubscriptOutOfRange},
        {"reference node above 200 in a member angle",
         "F\r\n2,0,0,1,0,0\r\n1,0,0,0,0,0\r\n2,0,0,0,0,0\r\n1,1,2,1,1,-300,0\r\n0,0,0\r\n",
         kErrSubscriptOutOfRange},
        {"text in a value line", "F\r\n2,0,0,1,0,0\r\n1,0,0,0,0,0\r\n2,0,zero,0,0,0\r\n",
         kErrTypeMismatch},
    };
    for (const Case& c : cases) {
        ReorderRun run;
        test::WriteBytes(run.dir.File("M.CDT"), "good cdt");
        test::WriteBytes(run.dir.File("M.RNM"), "good rnm");
        run.Model("M.KMD", c.model);
        EXPECT_EQ(StopNumber([&] { run.Go(); }), c.number) << c.what;
        EXPECT_EQ(ReadWholeFile(run.dir.File("M.CDT")), "good cdt") << c.what;
        EXPECT_EQ(ReadWholeFile(run.dir.File("M.RNM")), "good rnm") << c.what;
        EXPECT_EQ(run.dir.Listing(), "DRIVE\nM.CDT\nM.KMD\nM.RNM\n") << c.what;
    }
    // A model file that is not there.
    ReorderRun run;
    run.screen.choice = run.dir.File("none.kmd");
    EXPECT_EQ(StopNumber([&] { run.Go(); }), kErrFileNotFound);
    EXPECT_EQ(run.dir.Listing(), "DRIVE\n");
}

TEST(RunReorder, FileNameSteps) {
    EXPECT_EQ(DosJoinPath("", "A.CDT"), "A.CDT");
    EXPECT_EQ(DosJoinPath("d", "A.CDT"), "d/A.CDT");
}

} // namespace
} // namespace kvx::reorder
