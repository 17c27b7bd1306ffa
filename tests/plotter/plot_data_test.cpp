// The plot data readers: analysis data file and node number map into the plot model, one
// load case at a time from the result record files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "plotter/plot_data.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;

// Two members 1 -> 2 -> 3 along X at internal numbers 5, 2, 7 of a 7-node model (nodes 1,
// 3, 4, 6 fully fixed and unconnected); member 2 takes internal node 1 as its reference node;
// node 7 has a spring and is inclined.
// Load case 1 carries one record of every load kind, so the next case and the combination
// only line up when every kind is skipped with its own item count.
std::string Chain() {
    return "CHAIN                         \n"
           "7,1,1,2,1,1\n"
           "5,0,0,0,111111,0\n"
           "2,3,0,0,0,5\n"
           "7,6,0,0,0,0\n"
           "1,0,5,0,111111,0\n"
           "3,9,9,0,111111,0\n"
           "4,9,8,0,111111,0\n"
           "6,9,7,0,111111,0\n"
           "1,2.05E+08,7.9E+07,1.2E-05\n"
           "1,.01,0,0,2E-05,1E-05,1E-05\n"
           "1,5,2,1,1,30,0\n"
           "2,2,7,1,1,-1,1010\n"
           "7,0,1000,0,0,0,0\n"
           "7,5,1\n"
           "2,1,0\n"
           "ALL KINDS                \n"
           "1,1,1,1,1\n"
           "2,0,0,-10,0,0,0,0\n"
           "7,0,.001,0,0,0,0\n"
           "1,0,1,3,.5\n"
           "2,0,20\n"
           "2,0,1,1,0,0,0,0\n"
           "SECOND                   \n"
           "0,0,0,0,0\n"
           "BOTH                     \n"
           "2\n"
           "1,1.5\n"
           "2,-1\n";
}

class Readers : public test::PlotterTest {};

TEST_F(Readers, WithoutMapTheFileNumbersAreTheUserNumbers) {
    WriteCrLf("CHAIN.CDT", Chain());
    ASSERT_TRUE(ReadAnalysisData(*s_, "CHAIN.CDT"));
    const PlotModel& m = s_->model;
    EXPECT_EQ(s_->frame_name, "CHAIN                         ");
    EXPECT_EQ(m.node_count, 7);
    EXPECT_EQ(m.start(1), 5);
    EXPECT_EQ(m.end(1), 2);
    EXPECT_FLOAT_EQ(m.x(2), 3.0f);
    EXPECT_EQ(m.master(2), 5);
    EXPECT_EQ(m.master(7), 0);
    EXPECT_FLOAT_EQ(m.angle(1), 30.0f);
    EXPECT_EQ(m.reference(2), 1);
    EXPECT_EQ(m.end_code(2), 1010);
    // Eye and view point take their defaults: the view point is node 1 (user numbers).
    EXPECT_FLOAT_EQ(s_->view.eye.x, -500.0f);
    EXPECT_FLOAT_EQ(s_->view.view.y, 5.0f);
}

TEST_F(Readers, TheMapTurnsInternalNumbersIntoUserNumbers) {
    WriteCrLf("chain.cdt", Chain());
    // Found whatever the letter case: "chain.cdt" finds "CHAIN.RNM".
    WriteCrLf("CHAIN.RNM", "1,5\n2,2\n3,7\n4,1\n5,3\n6,4\n7,6\n");
    ASSERT_TRUE(ReadAnalysisData(*s_, "chain.cdt"));
    const PlotModel& m = s_->model;
    EXPECT_EQ(m.start(1), 1); // internal 5 is user node 1
    EXPECT_EQ(m.end(1), 2);
    EXPECT_EQ(m.end(2), 3);
    EXPECT_FLOAT_EQ(m.x(3), 6.0f);
    EXPECT_EQ(m.master(2), 1);
    EXPECT_EQ(m.master(3), 0); // master 0 stays 0
    EXPECT_EQ(m.reference(2), 4);
    EXPECT_EQ(m.inclined(1).node, 3);
    EXPECT_EQ(m.inclined(1).x_node, 1);
    EXPECT_EQ(m.inclined(1).y_node, 4);
    EXPECT_FLOAT_EQ(s_->view.view.x, 0.0f); // node 1 is internal 5 at the origin
}

TEST_F(Readers, TheMapNameIsCutAtTheLastPoint) {
    WriteCrLf("a.1.cdt", Chain());
    WriteCrLf("A.RNM", "1,6\n2,2\n3,7\n4,1\n5,3\n6,4\n7,5\n"); // another model's map
    WriteCrLf("A.1.RNM", "1,5\n2,2\n3,7\n4,1\n5,3\n6,4\n7,6\n");
    ASSERT_TRUE(ReadAnalysisData(*s_, "a.1.cdt"));
    EXPECT_EQ(s_->model.start(1), 1);
    EXPECT_EQ(s_->model.end(2), 3);
}

TEST_F(Readers, AnInternalNumberTheMapDoesNotNameIsRefused) {
    WriteCrLf("CHAIN.CDT", Chain());
    WriteCrLf("CHAIN.RNM", "1,5\n2,2\n4,1\n5,3\n6,4\n7,6\n"); // no user number for 7
    TypeAtWaits({}, true);
    EXPECT_FALSE(ReadAnalysisData(*s_, "CHAIN.CDT"));
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find("CHAIN.CDT"), std::string::npos) << screens_[0];
    EXPECT_EQ(s_->model.node_count, 0);
    EXPECT_EQ(s_->frame_name, "UNTITLED");
}

TEST_F(Readers, AMapGivingOneUserNumberToTwoInternalNodesIsRefused) {
    WriteCrLf("CHAIN.CDT", Chain());
    WriteCrLf("CHAIN.RNM", "1,5\n2,2\n3,7\n4,1\n5,3\n6,4\n3,6\n"); // user 3 twice, no 7
    TypeAtWaits({}, true);
    EXPECT_FALSE(ReadAnalysisData(*s_, "CHAIN.CDT"));
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find("CHAIN.CDT"), std::string::npos) << screens_[0];
    EXPECT_EQ(s_->model.node_count, 0);
}

TEST_F(Readers, AnInternalNodeWithoutRecordMustStillMapIntoTheTables) {
    // Internal node 3 has no node record (4 is given twice), and the map makes it user node
    // 9 of a 7-node model: its displacement record would land beyond the table.
    std::string cdt = Chain();
    cdt.replace(cdt.find("3,9,9,0"), 7, "4,9,9,0");
    WriteCrLf("CHAIN.CDT", cdt);
    WriteCrLf("CHAIN.RNM", "1,5\n2,2\n3,7\n4,1\n9,3\n6,4\n7,6\n");
    TypeAtWaits({}, true);
    EXPECT_FALSE(ReadAnalysisData(*s_, "CHAIN.CDT"));
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find("CHAIN.CDT"), std::string::npos) << screens_[0];
    EXPECT_EQ(s_->model.node_count, 0);
}

TEST_F(Readers, LoadRecordsOfEveryKindAreSkippedWithTheirOwnItemCounts) {
    WriteCrLf("CHAIN.CDT", Chain());
    ASSERT_TRUE(ReadAnalysisData(*s_, "CHAIN.CDT"));
    const PlotModel& m = s_->model;
    ASSERT_EQ(m.load_case_count, 2);
    EXPECT_EQ(m.case_name(1), "ALL KINDS                ");
    EXPECT_EQ(m.case_name(2), "SECOND                   ");
    ASSERT_EQ(m.combination_count, 1);
    EXPECT_EQ(m.combination_name(1), "BOTH                     ");
    ASSERT_EQ(m.term_count(1), 2);
    EXPECT_EQ(m.term_case(1, 2), 2);
    EXPECT_FLOAT_EQ(m.term_factor(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(m.term_factor(1, 2), -1.0f);
}

// Each case: the lines of Chain() to change, and whether the file is still taken.
struct Refusal {
    const char* what;
    const char* from;
    const char* to;
};

class Refused : public Readers, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, TheFileIsRefusedWithAMessageAndTheModelBeforeStays) {
    WriteCrLf("GOOD.CDT", Chain());
    ASSERT_TRUE(ReadAnalysisData(*s_, "GOOD.CDT"));
    std::string bad = Chain();
    const std::size_t at = bad.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, std::string(GetParam().from).size(), GetParam().to);
    WriteCrLf("BAD.CDT", bad);
    TypeAtWaits({}, true);
    EXPECT_FALSE(ReadAnalysisData(*s_, "BAD.CDT"));
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find("BAD.CDT"), std::string::npos) << screens_[0];
    EXPECT_EQ(s_->frame_name, "CHAIN                         ");
    EXPECT_EQ(s_->model.node_count, 7);
    EXPECT_EQ(s_->model.end(2), 7);
}

INSTANTIATE_TEST_SUITE_P(
    BeyondTheTables, Refused,
    ::testing::Values(
        Refusal{"node count above 200", "7,1,1,2,1,1", "201,1,1,2,1,1"},
        Refusal{"user node above the node count", "6,9,7,0,111111,0", "8,9,7,0,111111,0"},
        Refusal{"internal node above 200", "2,2,7,1,1,-1,1010", "2,2,201,1,1,-1,1010"},
        Refusal{"member number above 200", "2,2,7,1,1,-1,1010", "201,2,7,1,1,-1,1010"},
        Refusal{"member number above the member count", "2,2,7,1,1,-1,1010", "3,2,7,1,1,-1,1010"},
        Refusal{"reference node not a node", "2,2,7,1,1,-1,1010", "2,2,7,1,1,-9,1010"},
        Refusal{"reference node far beyond any integer", "2,2,7,1,1,-1,1010",
                "2,2,7,1,1,-3E+24,1010"},
        Refusal{"reference node just beyond the nodes", "2,2,7,1,1,-1,1010", "2,2,7,1,1,-201,1010"},
        Refusal{"reference node rounding to 0", "2,2,7,1,1,-1,1010", "2,2,7,1,1,-.4,1010"},
        Refusal{"more than 20 inclined nodes", "7,1,1,2,1,1", "7,1,1,2,1,21"},
        Refusal{"more than 50 load cases", "2,1,0\n", "51,1,0\n"},
        Refusal{"more than 50 terms", "BOTH                     \n2\n",
                "BOTH                     \n51\n"},
        Refusal{"inclined node without a plane", "7,5,1\n", "7,2,5\n"},
        Refusal{"inclined node on its X-node", "7,5,1\n", "7,7,1\n"}),
    [](const auto& info) {
        std::string n;
        for (char c : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// A negative member angle names its reference node as the solver reads it: rounded to the
// nearest internal number (then turned into the user number like every node reference).
TEST_F(Readers, AReferenceNodeIsTheNearestNumberAsTheSolverReadsIt) {
    struct Case {
        const char* angle;
        int reference;
    };
    const Case cases[] = {{"-1", 1}, {"-1.4", 1}, {"-.6", 1}, {"-3.3", 3}, {"-5.7", 6}};
    for (const Case& c : cases) {
        std::string cdt = Chain();
        cdt.replace(cdt.find("2,2,7,1,1,-1,1010"), 17,
                    std::string("2,2,7,1,1,") + c.angle + ",1010");
        WriteCrLf("CHAIN.CDT", cdt);
        ASSERT_TRUE(ReadAnalysisData(*s_, "CHAIN.CDT")) << c.angle;
        EXPECT_EQ(s_->model.reference(2), c.reference) << c.angle;
    }
}

// A one-member model of 2 nodes, node 2 inclined with the X-node and Y-node given.
std::string Inclined(const char* x_node, const char* y_node) {
    return std::string("INCLINED\n4,1,1,1,0,1\n1,0,0,0,111111,0\n2,1,0,0,0,0\n") + "3," + x_node +
           ",111111,0\n4," + y_node + ",111111,0\n" +
           "1,1,1,1\n1,1,1,1,1,1,1\n1,1,2,1,1,0,0\n2,3,4\n1,0,0\nCASE\n0,0,0,0,0\n";
}

TEST_F(Readers, DisplacementsOfInclinedNodesComeBackInGlobalAxes) {
    struct Case {
        const char* x_node;
        const char* y_node;
        double expect[7]; // global dx, dy, dz, rx, ry, rz of node 2 for own (1, 2, 3, 4, 5, 6)
    };
    const Case cases[] = {
        // Own axes are the global axes: unchanged.
        {"5,0,0", "1,3,0", {0, 1, 2, 3, 4, 5, 6}},
        // Local x along global +z (X-node above in z), local y along global +y.
        {"1,0,4", "1,5,0", {0, -3, 2, 1, -6, 5, 4}},
    };
    for (const Case& c : cases) {
        WriteCrLf("F.CDT", Inclined(c.x_node, c.y_node));
        ASSERT_TRUE(ReadAnalysisData(*s_, "F.CDT"));
        WriteRecords("F.DSP", kDisplacementRecords, 4);
        for (int k = 1; k <= 6; ++k)
            PutResult("F.DSP", kDisplacementRecords, 2, k, 3, static_cast<float>(k));
        DisplacementTable d = MakeDisplacementTable(s_->model);
        ASSERT_TRUE(ReadDisplacementCase(*s_, "F.DSP", 3, d));
        for (int k = 1; k <= 6; ++k)
            EXPECT_NEAR(d(2, k), c.expect[k], 1e-6) << c.x_node << " component " << k;
    }
}

TEST_F(Readers, CaseColumnsLieAtTheirByteOffsets) {
    WriteCrLf("F.CDT", Inclined("5,0,0", "1,3,0"));
    ASSERT_TRUE(ReadAnalysisData(*s_, "F.CDT"));
    // Load case column 3 of result block 2 lies at byte offset 208 of the record.
    ResultRecord rec(2400, 0);
    const float v = -12.5f;
    std::memcpy(rec.data() + 208, &v, 4);
    const float w = 7.25f;
    std::memcpy(rec.data() + 200 * 8 + 8, &w, 4); // component 9 (end j, Fz), case 3
    {
        RecordFile f("F.FRC", kMemberForceRecords, RecordFile::Mode::kCreate);
        f.Write(1, rec);
    }
    ASSERT_TRUE(ReadForceCase(*s_, "F.FRC", 3));
    EXPECT_EQ(s_->forces.end_i(1, 2), -12.5);
    EXPECT_EQ(s_->forces.end_j(1, 3), 7.25);
    EXPECT_EQ(s_->forces.end_i(1, 1), 0.0);
}

// Load case 50 is read from the last slot of each record; a case beyond the slots gives a
// message naming the file and no values.
TEST_F(Readers, TheLastCaseSlotIsReadAndOneBeyondIsRefused) {
    WriteCrLf("F.CDT", Inclined("5,0,0", "1,3,0"));
    ASSERT_TRUE(ReadAnalysisData(*s_, "F.CDT"));
    WriteRecords("F.DSP", kDisplacementRecords, 4);
    PutResult("F.DSP", kDisplacementRecords, 2, 1, 50, 0.25f);
    WriteRecords("F.FRC", kMemberForceRecords, 1);
    PutResult("F.FRC", kMemberForceRecords, 1, 12, 50, -3.5f);
    DisplacementTable d = MakeDisplacementTable(s_->model);
    ASSERT_TRUE(ReadDisplacementCase(*s_, "F.DSP", 50, d));
    EXPECT_EQ(d(2, 1), 0.25);
    ASSERT_TRUE(ReadForceCase(*s_, "F.FRC", 50));
    EXPECT_EQ(s_->forces.end_j(1, 6), -3.5);
    TypeAtWaits({}, true);
    EXPECT_FALSE(ReadForceCase(*s_, "F.FRC", 51));
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find(test::U("F.FRC：荷重ケ－ス番号が範囲外です")), std::string::npos)
        << screens_[0];
}

TEST_F(Readers, AMissingOrShortResultFileGivesAMessageAndNoValues) {
    WriteCrLf("F.CDT", Inclined("5,0,0", "1,3,0"));
    ASSERT_TRUE(ReadAnalysisData(*s_, "F.CDT"));
    TypeAtWaits({}, true);
    const std::vector<std::string>& shown = screens_;
    DisplacementTable d = MakeDisplacementTable(s_->model);
    EXPECT_FALSE(ReadDisplacementCase(*s_, "F.DSP", 1, d));
    EXPECT_FALSE(fs::exists("F.DSP"));              // never created by reading
    WriteRecords("F.DSP", kDisplacementRecords, 3); // one record short of 4 nodes
    EXPECT_FALSE(ReadDisplacementCase(*s_, "F.DSP", 1, d));
    EXPECT_EQ(fs::file_size("F.DSP"), 3u * 1200);
    EXPECT_FALSE(ReadForceCase(*s_, "F.FRC", 1));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find("F.DSP"), std::string::npos) << shown[0];
    EXPECT_NE(shown[2].find("F.FRC"), std::string::npos) << shown[2];
}

TEST_F(Readers, AResultFileFarAboveAnySuchFileIsRefusedByName) {
    WriteCrLf("F.CDT", Inclined("5,0,0", "1,3,0"));
    ASSERT_TRUE(ReadAnalysisData(*s_, "F.CDT"));
    WriteRecords("F.FRC", kMemberForceRecords, 1);
    fs::resize_file("F.FRC", std::uintmax_t(100) << 30); // sparse: no disk taken
    TypeAtWaits({}, true);
    EXPECT_FALSE(ReadForceCase(*s_, "F.FRC", 1));
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find("F.FRC"), std::string::npos) << screens_[0];
}

} // namespace
} // namespace kvx::plotter
