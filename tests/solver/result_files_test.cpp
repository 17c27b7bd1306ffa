// Byte layout of the result record files the solver writes, read back through the model readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "solver/load_case.h"
#include "solver/result_files.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

class ResultFiles : public test::TempDirTest {
  protected:
    // A state with 5 nodes, 3 members and reaction nodes 2 and 4, and a case's tables.
    CaseTables Prepare(SolverState& s, int nn, int nmem) {
        s.file_name = "Frame.CDT";
        s.nn = nn;
        s.nmem = nmem;
        s.dof_disp.Create(1, 6 * nn + 1);
        s.reaction_nodes.Create(1, nn);
        s.nreac = 2;
        s.reaction_nodes(1) = 2;
        s.reaction_nodes(2) = 4;
        CaseTables lc;
        NewCaseTables(s, lc);
        return lc;
    }
};

TEST_F(ResultFiles, SlotOfCaseCInBlockKAndExactSizes) {
    SolverState s;
    CaseTables lc = Prepare(s, 5, 3);
    CreateResultFiles(s);
    for (int c : {1, 3, 50}) {
        for (int k = 1; k <= 30; ++k)
            s.dof_disp(k) = 1000.0 * c + k;
        for (int m = 1; m <= 3; ++m)
            for (int k = 1; k <= 12; ++k)
                lc.end_force(m, k) = -(100.0 * m + k) - 1e-9;
        for (int k = 1; k <= 30; ++k)
            lc.dof_force(k) = 0.5 * k + c;
        WriteDisplacements(s, c);
        WriteMemberForces(s, c, lc.end_force);
        WriteReactions(s, c, lc.dof_force);
    }
    EXPECT_FALSE(fs::exists("Frame.DSP")); // written once, when the run ends
    FinishRunFiles(s);
    EXPECT_EQ(fs::file_size("Frame.DSP"), 5u * 1200);
    EXPECT_EQ(fs::file_size("Frame.FRC"), 3u * 2400);
    EXPECT_EQ(fs::file_size("Frame.RAC"), 2u * 1202);
    const std::string dsp = ReadBytes("Frame.DSP");
    const std::string frc = ReadBytes("Frame.FRC");
    const std::string rac = ReadBytes("Frame.RAC");
    // Case 3, component 2 (y) of node 5: byte 200 + 8 of record 5.
    EXPECT_EQ(test::ResultSlot(dsp, kDisplacementRecords, 5, 2, 3), 3000.0f + 26);
    float v;
    std::memcpy(&v, dsp.data() + 4 * 1200 + 208, 4);
    EXPECT_EQ(v, 3026.0f);
    EXPECT_EQ(test::ResultSlot(dsp, kDisplacementRecords, 1, 6, 50), 50006.0f);
    EXPECT_EQ(test::ResultSlot(dsp, kDisplacementRecords, 1, 1, 2),
              0.0f); // an unsolved case stays 0
    // Member 2, component 12, case 50: rounded from the 8-byte value to the nearest real.
    EXPECT_EQ(test::ResultSlot(frc, kMemberForceRecords, 2, 12, 50), -212.0f);
    EXPECT_EQ(test::ResultSlot(frc, kMemberForceRecords, 3, 7, 1), -307.0f);
    // Reaction records: node number, then node 4's DOFs 19..24.
    EXPECT_EQ(static_cast<unsigned char>(rac[0]), 2);
    EXPECT_EQ(static_cast<unsigned char>(rac[1202]), 4);
    EXPECT_EQ(rac[1203], 0);
    EXPECT_EQ(test::ResultSlot(rac, kReactionRecords, 2, 1, 3), 0.5f * 19 + 3);
    EXPECT_EQ(test::ResultSlot(rac, kReactionRecords, 1, 6, 50), 0.5f * 12 + 50);
    // Read back into the tables.
    s.nlc = 3;
    s.disp_table.Create(1, 30, 1, 3);
    s.react_table.Create(1, 30, 1, 3);
    ReadDisplacements(s);
    ReadReactions(s);
    EXPECT_EQ(s.disp_table(26, 3), 3026.0f);
    EXPECT_EQ(s.react_table(20, 1), 0.5f * 20 + 1);
    EXPECT_EQ(s.react_table(1, 1), 0.0f); // node 1 is no reaction node
}

TEST_F(ResultFiles, RunAgainWithFewerRecordsGivesExactSizeAndZeroColumns) {
    SolverState s;
    Prepare(s, 5, 3);
    CreateResultFiles(s);
    for (int k = 1; k <= 30; ++k)
        s.dof_disp(k) = 7.0;
    WriteDisplacements(s, 2);
    FinishRunFiles(s);
    SolverState t;
    Prepare(t, 2, 1);
    t.nreac = 0;
    CreateResultFiles(t);
    FinishRunFiles(t);
    EXPECT_EQ(fs::file_size("Frame.DSP"), 2u * 1200); // old records 3..5 are gone
    EXPECT_EQ(fs::file_size("Frame.RAC"), 0u);        // no reaction nodes: no records
    EXPECT_EQ(test::ResultSlot(ReadBytes("Frame.DSP"), kDisplacementRecords, 1, 1, 2), 0.0f);
}

TEST_F(ResultFiles, MissingRecordIsTheErrorStop) {
    SolverState s;
    Prepare(s, 5, 3);
    CreateResultFiles(s);
    s.nn = 6; // one record more than the file holds: an index beyond its table
    s.dof_disp.Create(1, 37);
    try {
        WriteDisplacements(s, 1);
        FAIL();
    } catch (const ErrorStop& e) {
        EXPECT_EQ(e.number(), kErrSubscriptOutOfRange);
    }
}

// A value beyond the 4-byte range or not a number stops the run before a file is written.
TEST_F(ResultFiles, ValueThatIsNotFiniteIsTheOverflowStop) {
    for (double bad : {1e39, -1e300, std::nan("")}) {
        SolverState s;
        CaseTables lc = Prepare(s, 5, 3);
        CreateResultFiles(s);
        lc.end_force(2, 7) = bad;
        try {
            WriteMemberForces(s, 1, lc.end_force);
            FAIL() << bad;
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), kErrOverflow);
        }
    }
    EXPECT_FALSE(fs::exists("Frame.FRC"));
}

} // namespace
} // namespace kvx::solver
