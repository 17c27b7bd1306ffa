// Structure input: node number map, restraint digits, member derived values, reaction
// nodes, page rule of the structure tables; and the file-name helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/drive_settings.h"
#include "platform/dos_find.h"
#include "solver/file_helpers.h"
#include "solver/input.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

// A new extension replaces only what follows the last point, so A.B.CDT becomes A.B.RNM. A name
// without a point gains one, and a bare trailing point is reused. Trailing blanks go when there is
// no extension, but blanks before a point stay, as in "FR AME .RST".
TEST(ChangeExtension, CutsAtTheLastPoint) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"FRAME.CDT", "RST", "FRAME.RST"}, {"FRAME", "DSP", "FRAME.DSP"},
        {"A.B.CDT", "RNM", "A.B.RNM"},     {"a.1.kmd", "CDT", "a.1.CDT"},
        {"FRAME  ", "RST", "FRAME.RST"},   {"FR AME .CDT", "RST", "FR AME .RST"},
        {"frame.", "RNM", "frame.RNM"}};
    for (const auto& [name, ext, expected] : cases)
        EXPECT_EQ(ChangeExtension(name, ext), expected) << name;
}

class FileLookup : public test::TempDirTest {};

TEST_F(FileLookup, DerivedNamesAreFoundWhateverTheirCase) {
    fs::create_directory("d");
    WriteBytes("d/FRAME.RNM", "1,1\r\n");
    // The lookup ignores case and returns the spelling found on disk, so the path opens the
    // existing file on a case-sensitive system.
    EXPECT_EQ(DosDataPath("d", "frame.rnm"), "d/FRAME.RNM");
    EXPECT_EQ(DosDataPath("d", "frame.DSP"), "d/frame.DSP"); // a new file keeps its name
    // An empty directory adds no slash, which would otherwise turn the name into a path from the
    // root.
    EXPECT_EQ(DosDataPath("", "x.RST"), "x.RST");
    EXPECT_EQ(DosFileExists("d/FRAME.RNM"), -1);
    // Only a file answers -1. A directory, a missing name and a name in a missing directory all
    // give 0 without an error stop.
    EXPECT_EQ(DosFileExists("d"), 0);
    EXPECT_EQ(DosFileExists("d/none"), 0);
    EXPECT_EQ(DosFileExists("nodir/none"), 0);
}

TEST_F(FileLookup, DriveSettingsKeepTheReservedSetting) {
    // No DRIVE file exists yet: reading it gives an empty directory, not an error stop.
    EXPECT_EQ(ReadDriveSettings("DRIVE").data_directory, "");
    // Blanks around the quoted items are skipped, while the comma and blank inside the quotes
    // belong to the second item.
    WriteCrLf("DRIVE", "  \"/home/u/work\" , \"X, Y\"\n");
    const DriveSettings drive = ReadDriveSettings("DRIVE");
    EXPECT_EQ(drive.data_directory, "/home/u/work");
    EXPECT_EQ(drive.reserved_setting, "X, Y");
    WriteDriveSettings("/data", drive.reserved_setting, "DRIVE");
    EXPECT_EQ(ReadBytes("DRIVE"), "\"/data\",\"X, Y\"\r\n");
    int drive_files = 0; // the temporary file is gone
    for (const auto& e : fs::directory_iterator("."))
        drive_files += e.path().filename().string().rfind("DRIVE", 0) == 0;
    EXPECT_EQ(drive_files, 1);
    // Both items are required once the file exists, so a single one ends in the error stop.
    WriteCrLf("DRIVE", "\"only one\"\n");
    EXPECT_THROW(ReadDriveSettings("DRIVE"), ErrorStop);
}

// Structure records read into a prepared state.
class StructureInput : public test::TempDirTest {
  protected:
    // Sets up what the record readers expect to find: the form strings, tables sized for nn nodes,
    // the number map and an open listing. The file name must be set before the map is read,
    // because the map file's name, FRAME.RNM, comes from it. The records start directly at the
    // node data.
    void Prepare(int nn, const std::string& records) {
        CopyForm();
        ReadFormFile(s_, "FORM.dat");
        s_.nn = nn;
        for (Table<float>* t : {&s_.x, &s_.y, &s_.z})
            t->Create(1, nn);
        s_.restraint_upper.Create(1, nn);
        s_.restraint_lower.Create(1, nn);
        s_.restraint.Create(1, 6 * nn);
        s_.cum_restrained.Create(1, 6 * nn);
        s_.user_number.Create(0, nn);
        s_.internal_number.Create(1, nn);
        s_.reaction_nodes.Create(1, nn);
        s_.master.Create(1, nn);
        s_.file_name = "FRAME.CDT";
        ReadNodeNumberMap(s_);
        s_.cdt = std::make_unique<kvx::ValueStream>(records, "structure");
        s_.rst.Open("FRAME.RST");
    }
    std::vector<std::string> Listing() {
        // The listing is closed first so that its whole text is in the file, which means no reader
        // may print after this call.
        s_.rst.Close();
        return test::CrLfLines(ReadBytes("FRAME.RST"));
    }
    SolverState s_;
    HeadlessSolverIo io_;
};

TEST_F(StructureInput, RestraintDigitsMasterNodesAndFreeDofs) {
    // The records come out of node order on purpose: values are stored by node number, while the
    // listing rows keep the order of input. The fifth item holds the restraint digits and the
    // sixth the master node.
    Prepare(3, "2,1,2,3,111111,0\n"
               "1,0,0,0,101,3\n"
               "3,0,0,0,11,0\n");
    ReadNodes(s_, io_);
    // Leading zeros are lost in the number, so 101 stands for 000101 and restrains the fourth and
    // sixth directions. Node n owns the entries 6(n-1)+1 to 6n.
    const std::vector<int> digits = {0, 0, 0, 1, 0, 1, // node 1: 101
                                     1, 1, 1, 1, 1, 1, // node 2
                                     0, 0, 0, 0, 1, 1};
    for (int k = 1; k <= 18; ++k)
        EXPECT_EQ(s_.restraint(k), digits[k - 1]) << k;
    // The six digits are also kept as two halves of three: 111111 gives 111 and 111, and 101 gives
    // 0 and 101.
    EXPECT_EQ(s_.restraint_upper(2), 111);
    EXPECT_EQ(s_.restraint_lower(1), 101);
    EXPECT_EQ(s_.master(1), 3);
    EXPECT_EQ(s_.x(2), 1.0f);
    CountFreeDofs(s_);
    EXPECT_EQ(s_.ndof, 18);
    // Restrained directions are 2 + 6 + 2 = 10 of 18, leaving 8 free. The running count is
    // therefore 2 after node 1 and 2 + 6 = 8 after node 2.
    EXPECT_EQ(s_.nfree, 18 - 10);
    EXPECT_EQ(s_.cum_restrained(6), 2);
    EXPECT_EQ(s_.cum_restrained(12), 8);
    const auto lines = Listing();
    // One form feed, six heading lines and three rows, so node 2, read first, is at index 7.
    ASSERT_EQ(lines.size(), 1u + 6 + 3);
    EXPECT_EQ(lines[0], "\f");
    EXPECT_TRUE(lines[7].ends_with("1 1 1 1 1 1      0")) << lines[7];
    EXPECT_TRUE(lines[8].ends_with("0 0 0 1 0 1      3")) << lines[8];
}

TEST_F(StructureInput, ReactionNodesFollowInternalOrderOnceEach) {
    Prepare(5, "1,0,0,0,0,0\n2,0,0,0,0,0\n3,0,0,0,0,0\n4,0,0,0,0,0\n5,0,0,0,1,0\n");
    // The restraints must be in place before the reaction nodes are collected, since both they and
    // the springs make a node a reaction node.
    ReadNodes(s_, io_);
    s_.nspring = 3;
    s_.spring_node.Create(0, 3);
    s_.spring_node(1) = 5; // also restrained
    s_.spring_node(2) = 2;
    s_.spring_node(3) = 2;
    CollectReactionNodes(s_);
    // Node 2 has two springs and node 5 has a spring and a restraint, yet each is counted once, in
    // ascending order rather than spring order.
    EXPECT_EQ(s_.nreac, 2);
    EXPECT_EQ(s_.reaction_nodes(1), 2);
    EXPECT_EQ(s_.reaction_nodes(2), 5);
}

TEST_F(StructureInput, MembersGetLengthEndPairsAndShearFactors) {
    Prepare(2, "1,0,0,0,111111,0\n2,3,4,0,0,0\n"
               "1,2E+08,8E+07,1E-05\n"
               "1,.01,.005,0,1E-05,2E-05,4E-05\n"
               "1,1,2,1,1,-2,1010\n");
    // All records share one stream, so nodes, materials, sections and members must be read in this
    // order. Member lengths also need the coordinates read here.
    ReadNodes(s_, io_);
    s_.nmat = 1;
    s_.nsec = 1;
    s_.nmem = 1;
    for (Table<float>* t : {&s_.e, &s_.g, &s_.alpha})
        t->Create(1, 1);
    for (Table<float>* t : {&s_.area, &s_.asy, &s_.asz, &s_.ix, &s_.iy, &s_.iz})
        t->Create(1, 1);
    for (Table<int16_t>* t :
         {&s_.start_node, &s_.end_node, &s_.material, &s_.section, &s_.end_code})
        t->Create(1, 1);
    for (Table<double>* t : {&s_.angle, &s_.length, &s_.phi_z, &s_.phi_y})
        t->Create(1, 1);
    ReadMaterials(s_, io_);
    ReadSections(s_, io_);
    ReadMembers(s_, io_);
    // The ends differ by 3 and 4, so the length is sqrt(9 + 16) = 5 and its square in phi_z is 25.
    // That makes phi_z 96000 / 1E+07 = 0.0096.
    EXPECT_DOUBLE_EQ(s_.length(1), 5.0);
    EXPECT_EQ(s_.angle(1), -2.0);
    // phi_z = 12 E Iz / (G Asy L^2); Asz = 0 gives phi_y = 0.
    EXPECT_NEAR(s_.phi_z(1), 12.0 * 2e8 * 4e-5 / (8e7 * 0.005 * 25.0), 1e-9);
    EXPECT_EQ(s_.phi_y(1), 0.0);
    const auto lines = Listing();
    // The member row: end pairs 10 and 10.
    EXPECT_TRUE(lines.back().ends_with("     10     10")) << lines.back();
}

TEST_F(StructureInput, DuplicateNodeRecordOverwritesAndLeavesZeros) {
    // Two records are read for two nodes, but both name node 1. The later one wins, and node 2
    // keeps the zeros its tables were created with.
    Prepare(2, "1,5,0,0,0,0\n1,7,0,0,0,0\n");
    ReadNodes(s_, io_);
    EXPECT_EQ(s_.x(1), 7.0f);
    EXPECT_EQ(s_.x(2), 0.0f);
}

TEST_F(StructureInput, MapLineOutsideTheNodesIsTheIndexError) {
    // The map must be on disk before Prepare, which reads it. Its second line names node 3 of only
    // 2, so the stop comes from within Prepare.
    WriteCrLf("FRAME.RNM", "1,2\n3,1\n");
    try {
        Prepare(2, "");
        FAIL();
    } catch (const ErrorStop& e) {
        EXPECT_EQ(e.number(), kErrSubscriptOutOfRange);
    }
}

class StructureRun : public test::TempDirTest {};

TEST_F(StructureRun, LongNodeTableRepeatsItsHeadingsOnTheNextPage) {
    CopyForm();
    // 70 nodes on a line, node 1 fixed, 69 members.
    std::string t = "LINE                          \n70,1,1,69,0,0\n";
    // Nodes stand one unit apart along x, and member m below joins nodes m and m + 1.
    for (int n = 1; n <= 70; ++n)
        t += std::to_string(n) + "," + std::to_string(n) + ",0,0," + (n == 1 ? "111111" : "0") +
             ",0\n";
    t += "1,2.05E+08,7.9E+07,1.2E-05\n1,.01,0,0,2E-05,1E-05,1E-05\n";
    for (int m = 1; m <= 69; ++m)
        t += std::to_string(m) + "," + std::to_string(m) + "," + std::to_string(m + 1) +
             ",1,1,0,0\n";
    t += "1,0,0\nNONE                     \n0,0,0,0,0\n";
    WriteCrLf("LINE.CDT", t);
    SolverState s;
    test::RunResult r;
    test::RunSolver(s, r, "LINE.CDT");
    ASSERT_EQ(r.status, kRunDone) << (r.io.error_stops.empty() ? "" : r.io.error_stops[0]);
    // Page 2: 6 heading lines and rows while 5 or more lines are left: 66 - 6 - 4 = 56 rows.
    ASSERT_GE(r.pages.size(), 3u);
    // After the headings 60 lines are left, and rows are printed at 60 down to 5 left, which is
    // 56. The other 14 of the 70 nodes go to the next page.
    EXPECT_EQ(r.pages[1].size(), 6u + 56u);
    EXPECT_EQ(r.pages[2][1], "    NODE DATA");
    EXPECT_EQ(r.pages[2].size(), 6u + 14u);
    EXPECT_EQ(r.pages[3][1], "    MATERIAL DATA");
    // Displacement tables: a case page of 8 lines, rows while at least 9 lines are left.
    std::size_t first = 0;
    for (std::size_t i = 0; i < r.pages.size(); ++i)
        if (r.pages[i].size() > 1 && r.pages[i][1].rfind("    DISPLACEMENTS", 0) == 0) {
            first = i;
            break;
        }
    ASSERT_GT(first, 0u);
    // 66 - 8 leaves 58 lines, and rows at 58 down to 9 left make 50, so 20 nodes remain for the
    // next page.
    EXPECT_EQ(r.pages[first].size(), 8u + 50u);
    EXPECT_EQ(r.pages[first + 1][1], r.pages[first][1]);
    EXPECT_EQ(r.pages[first + 1].size(), 8u + 20u);
}

} // namespace
} // namespace kvx::solver
