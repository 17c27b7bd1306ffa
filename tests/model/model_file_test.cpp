#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "model/model_file.h"
#include "model/text_file.h"
#include "platform/error_stop.h"

namespace kvx {
namespace {

const std::string kFixtures = std::string(KVX_TEST_DIR) + "/model/fixtures/";

using test::StopNumber;

// Reads the bytes as a whole model and returns what the writer makes of it. Only the collected
// bytes are taken, so the writer's name plays no part.
std::string Canonical(const std::string& bytes) {
    ValueStream in(bytes, "test");
    WholeModel model;
    ReadWholeModel(in, model);
    TextFileWriter out("unused");
    WriteWholeModel(out, model);
    return out.bytes();
}

// The fixture has to be in canonical form already, since the output is compared byte for byte. The
// field checks are still needed: a reader and a writer that swapped the same two fields would give
// back the same bytes.
TEST(ModelFile, EveryRecordKindReadsAndWritesBackByteForByte) {
    const std::string bytes = ReadWholeFile(kFixtures + "full.kmd");
    ValueStream in(bytes, "full.kmd");
    WholeModel model;
    ReadWholeModel(in, model);
    EXPECT_TRUE(in.AtEnd());
    const ModelData& m = model.data;

    // Names whole: Shift-JIS, quotes, commas, trailing blanks.
    EXPECT_EQ(m.frame_name.size(), 30u);
    // Lengths count bytes, not characters: in Shift-JIS the three katakana take 6 bytes and the
    // rest 5, which makes 11. The literal therefore has to reach the test as Shift-JIS too.
    EXPECT_EQ(m.frame_name.substr(0, 11), "ソフト\"T\",1");
    EXPECT_EQ(m.load_case_names(2), "wind, \"X\" dir            ");
    EXPECT_EQ(m.load_case_names(3), std::string(25, ' '));
    EXPECT_EQ(m.combinations(2).name.substr(0, 8), "組合せ２");

    EXPECT_EQ(m.node_count, 6);
    EXPECT_EQ(m.inclined_node_count, 1);
    EXPECT_EQ(m.nodes(6).master, 5);
    EXPECT_EQ(m.nodes(6).restraint, 11.0f);
    EXPECT_EQ(m.nodes(1).restraint, 111111.0f);
    EXPECT_EQ(m.materials(2).e, 2.05e8f);
    EXPECT_EQ(m.sections(1).ix, 1.5e-7f);
    // Member: material number before section number; angle; end code.
    EXPECT_EQ(m.members(2).material, 1);
    // Member 2 has material 1 and section 2, two different numbers, so reading them in the wrong
    // order would show here.
    EXPECT_EQ(m.members(2).section, 2);
    EXPECT_EQ(m.members(5).angle, 45.5f);
    EXPECT_EQ(m.members(3).angle, -5.0f);
    EXPECT_EQ(m.members(2).end_code, 1111);
    EXPECT_EQ(m.elastic_supports(2).k[3], 123.4567f);
    EXPECT_EQ(m.inclined_nodes(1).y_node, 3);
    EXPECT_EQ(m.load_case_count, 3);
    EXPECT_EQ(m.combination_count, 3);

    // load_cases is a vector counted from 0, so load_cases[0] is load case 1, while the tables
    // read with parentheses count from 1. The arrays inside a record, such as p and d, count from
    // 0 again.
    ASSERT_EQ(model.load_cases.size(), 3u);
    const LoadCase& lc = model.load_cases[0];
    EXPECT_EQ(lc.node_load_count, 2);
    EXPECT_EQ(lc.node_loads(2).b, -6);
    EXPECT_EQ(lc.node_loads(2).p[5], -2.25f);
    EXPECT_EQ(lc.prescribed_displacements(1).d[0], -0.001f);
    EXPECT_EQ(lc.member_loads(3).type, 22);
    EXPECT_EQ(lc.temperature_loads(1).change, 30.0f);
    EXPECT_EQ(lc.prestress_loads(1).p[1], 100.0f);
    EXPECT_EQ(model.load_cases[2].member_load_count, 0);
    EXPECT_EQ(m.combinations(2).terms(3).factor, 12345680.0f);
    EXPECT_EQ(m.combinations(3).term_count, 0);

    TextFileWriter out("unused");
    WriteWholeModel(out, model);
    EXPECT_EQ(out.bytes(), bytes);

    // And through a file: the same bytes and nothing else in the directory.
    test::TempDir dir;
    // The directory listing below would also show a temporary file left behind by the save.
    SaveWholeModel(dir.File("FRAME.KMD"), model);
    EXPECT_EQ(ReadWholeFile(dir.File("FRAME.KMD")), bytes);
    EXPECT_EQ(dir.Listing(), "FRAME.KMD\n");
    WholeModel again;
    LoadWholeModel(dir.File("FRAME.KMD"), again);
    EXPECT_EQ(again.data.members(6).angle, -2.0f);
}

TEST(ModelFile, NonCanonicalInputComesOutCanonical) {
    // Blanks after commas, "1.50", "3.0E+00", a record over two lines, LF line ends, an item
    // 1.6 in an integer field, trailing blanks after the last item.
    const std::string in = "Frame\n"
                           "2, 1,1, 1,0,0\n"
                           "1, 0.0,0,0, 111111,0\n"
                           "2,1.50,\n  -0.250, 3.0E+00 ,0,0   \n"
                           "1,2.1E7,81E5,1.2e-5\n"
                           "1,.01,0,0,1E-06,1E-6,0.000001\n"
                           "1,1,1.6,1,1,0,0\n"
                           "1,0,0\n"
                           "LC1\n"
                           "1,0,0,0,0\n"
                           "1,0,0,-10,0,0,0,0\n";
    // Seven digits are still written plainly, so 81E5 becomes 8100000, while 2.1E7 would need
    // eight and keeps an exponent. The 1.6 in the member record is rounded to 2, not cut to 1.
    const std::string expected = "Frame\r\n"
                                 "2,1,1,1,0,0\r\n"
                                 "1,0,0,0,111111,0\r\n"
                                 "2,1.5,-.25,3,0,0\r\n"
                                 "1,2.1E+07,8100000,.000012\r\n"
                                 "1,.01,0,0,.000001,.000001,.000001\r\n"
                                 "1,1,2,1,1,0,0\r\n"
                                 "1,0,0\r\n"
                                 "LC1\r\n"
                                 "1,0,0,0,0\r\n"
                                 "1,0,0,-10,0,0,0,0\r\n";
    EXPECT_EQ(Canonical(in), expected);
    // Canonical text must come out unchanged, or each further save would alter the file.
    EXPECT_EQ(Canonical(expected), expected);
}

TEST(ModelFile, EmptyGroupsHaveNoLines) {
    const std::string bytes = "F\r\n1,1,1,0,0,0\r\n1,0,0,0,0,0\r\n1,1,1,0\r\n1,1,0,0,0,0,0\r\n"
                              "0,0,0\r\n";
    EXPECT_EQ(Canonical(bytes), bytes);
    // Combinations follow the load control line directly when there is no load case.
    const std::string combos = "F\r\n0,0,0,0,0,0\r\n0,1,0\r\nC\r\n0\r\n";
    EXPECT_EQ(Canonical(combos), combos);
}

// Both sections are read into the same current_load_case, while the names go to separate places 4
// and 5. The second read replaces row 1 and sets the count to 1; row 2 keeps its 7 from the first.
// The writer goes by the count, so the kept row is not written.
TEST(ModelFile, LoadCaseSectionKeepsRowsBeyondTheNewCounts) {
    ModelData m;
    ValueStream first("A\r\n2,0,0,0,0\r\n1,0,1,2,3,4,5,6\r\n2,0,7,0,0,0,0,0\r\n");
    ReadLoadCaseSection(first, m, 4);
    ValueStream second("B  \r\n1,0,0,0,0\r\n3,0,9,0,0,0,0,0\r\n");
    ReadLoadCaseSection(second, m, 5);
    EXPECT_EQ(m.load_case_names(4), "A");
    EXPECT_EQ(m.load_case_names(5), "B  ");
    EXPECT_EQ(m.current_load_case.node_load_count, 1);
    EXPECT_EQ(m.current_load_case.node_loads(1).a, 3);
    EXPECT_EQ(m.current_load_case.node_loads(2).p[0], 7.0f); // kept
    TextFileWriter out("unused");
    WriteLoadCaseSection(out, m, 5);
    EXPECT_EQ(out.bytes(), "B  \r\n1,0,0,0,0\r\n3,0,9,0,0,0,0,0\r\n");
    // Place 51 is one past the table. The stream is used up by now, so getting this number and not
    // input past end shows that the place is checked before anything is read.
    EXPECT_EQ(StopNumber([&] { ReadLoadCaseSection(second, m, 51); }), kErrSubscriptOutOfRange);
}

TEST(ModelFile, BadInputEndsInTheErrorStop) {
    const std::string good = ReadWholeFile(kFixtures + "full.kmd");
    auto read = [](const std::string& bytes) {
        return StopNumber([&] {
            ValueStream in(bytes, "bad");
            WholeModel model;
            ReadWholeModel(in, model);
        });
    };
    // If the whole fixture did not read cleanly, the cuts below would prove nothing. The shortest
    // cut, 4 bytes, takes the closing 0 of combination 3, its line end and the LF before it;
    // cutting just the line end would leave the last item complete.
    ASSERT_EQ(read(good), 0);
    // Truncated anywhere before the last item: input past end.
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{10}, std::size_t{40}, good.size() / 2, good.size() - 4})
        EXPECT_EQ(read(good.substr(0, cut)), kErrInputPastEnd) << cut;
    const std::string head = "F\r\n";
    struct Case {
        std::string bytes;
        int number;
    };
    // The counts are one above their limits and no records follow, so the check has to come before
    // the first record is read; otherwise the stop would be input past end. 1E+39 overflows
    // because a 4-byte float ends near 3.4E+38.
    const Case cases[] = {
        {head + "201,0,0,0,0,0\r\n", kErrSubscriptOutOfRange}, // node count above 200
        {head + "0,11,0,0,0,0\r\n", kErrSubscriptOutOfRange},  // materials above 10
        {head + "0,0,0,201,0,0\r\n", kErrSubscriptOutOfRange},
        {head + "0,0,0,0,51,0\r\n", kErrSubscriptOutOfRange},
        {head + "0,0,0,0,0,21\r\n", kErrSubscriptOutOfRange},
        {head + "0,0,0,0,0,0\r\n51,0,0\r\n", kErrSubscriptOutOfRange},
        {head + "0,0,0,0,0,0\r\n1,0,0\r\nL\r\n201,0,0,0,0\r\n", kErrSubscriptOutOfRange},
        {head + "0,0,0,0,0,0\r\n0,1,0\r\nC\r\n51\r\n", kErrSubscriptOutOfRange},
        {head + "1,0,0,0,0,0\r\n40000,0,0,0,0,0\r\n", kErrOverflow}, // beyond 16 bits
        {head + "1,0,0,0,0,0\r\n1,0,x,0,0,0\r\n", kErrTypeMismatch},
        {head + "1,0,0,0,0,0\r\n1,0,0,0,0,1E+39\r\n", kErrOverflow},
        {head + "one,0,0,0,0,0\r\n", kErrTypeMismatch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.bytes), c.number) << c.bytes;
}

// A count beyond its table (above it or below 0) is named at its own line, before a record
// is read by it.
TEST(ModelFile, ACountBeyondItsTableIsNamedAtItsLine) {
    const std::string head = "F\r\n";
    struct Case {
        std::string bytes;
        std::string location;
    };
    const Case cases[] = {
        {head + "0,0,0,201,0,0\r\n", "bad line 2: \"0,0,0,201,0,0\": count 201 above 200"},
        {head + "0,0,0,-4,0,0\r\n", "bad line 2: \"0,0,0,-4,0,0\": count -4"},
        {head + "0,0,0,0,0,0\r\n51,0,0\r\n", "bad line 3: \"51,0,0\": count 51 above 50"},
        {head + "0,0,0,0,0,0\r\n1,0,0\r\nL\r\n0,0,201,0,0\r\n",
         "bad line 5: \"0,0,201,0,0\": count 201 above 200"},
    };
    for (const Case& c : cases) {
        try {
            ValueStream in(c.bytes, "bad");
            WholeModel model;
            ReadWholeModel(in, model);
            ADD_FAILURE() << c.bytes << " was read";
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), kErrSubscriptOutOfRange) << c.bytes;
            EXPECT_EQ(e.location(), c.location) << c.bytes;
        }
    }
}

// The header is read as it stands; each count is checked against its table afterwards,
// the elastic supports only where their records are kept.
TEST(ModelFile, StructureHeaderIsReadThenChecked) {
    // The first case has every count exactly at its limit and must pass. A support count of 51
    // passes only with supports_checked false, which must not switch off the check of the last
    // count, 21.
    struct Case {
        const char* counts;
        bool supports_checked;
        int error;
    };
    constexpr int kOver = kErrSubscriptOutOfRange;
    const Case cases[] = {
        {"200,10,100,200,50,20", true, 0}, {"201,1,1,1,0,0", true, kOver},
        {"1,11,1,1,0,0", true, kOver},     {"1,1,101,1,0,0", true, kOver},
        {"1,1,1,201,0,0", true, kOver},    {"1,1,1,1,51,0", true, kOver},
        {"1,1,1,1,51,0", false, 0},        {"1,1,1,1,0,21", false, kOver},
    };
    for (const Case& c : cases) {
        ValueStream in(std::string("FRAME\r\n") + c.counts + "\r\n", "t");
        StructureHeader h;
        ReadStructureHeader(in, h);
        EXPECT_EQ(h.frame_name, "FRAME");
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(StopNumber([&] { CheckStructureCounts(in, h, c.supports_checked); }), c.error)
            << c.counts;
    }
    // Six different counts make any difference in order between the reader and the writer visible.
    ValueStream in("F\r\n1,2,3,4,5,6\r\n", "t");
    StructureHeader h;
    ReadStructureHeader(in, h);
    TextFileWriter out("unused");
    WriteStructureHeader(out, h);
    EXPECT_EQ(out.bytes(), "F\r\n1,2,3,4,5,6\r\n");
}

// The analysis data file's member angle keeps its 8-byte value, the model file's its 4-byte.
TEST(ModelFile, MemberAngleOfEitherWidth) {
    // 30.1 has no exact binary form: as a 4-byte float it is about 30.1000004. A wide angle read
    // by way of a float would therefore fail the comparison with 30.1.
    ValueStream a("1,1,2,1,1,30.1,0\r\n", "t"), b("1,1,2,1,1,30.1,0\r\n", "t");
    AnalysisMemberRecord wide;
    MemberRecord narrow;
    ReadRecord(a, wide);
    ReadRecord(b, narrow);
    EXPECT_EQ(wide.angle, 30.1);
    EXPECT_EQ(narrow.angle, 30.1f);
    EXPECT_NE(double(narrow.angle), 30.1);
}

TEST(ModelFile, FailedWriteLeavesTheGoodFile) {
    test::TempDir dir;
    const std::string path = dir.File("FRAME.KMD");
    const std::string good = ReadWholeFile(kFixtures + "full.kmd");
    test::WriteBytes(path, good);
    WholeModel model;
    LoadWholeModel(path, model);
    model.data.nodes(3).x = INFINITY; // a value that has no number text
    EXPECT_EQ(StopNumber([&] { SaveWholeModel(path, model); }), kErrOverflow);
    model.data.nodes(3).x = 1;
    // The count in model.data still says 3 while two cases are left. Node 3 was given a finite x
    // first, so that this stop comes from the missing case and not from the overflow again.
    model.load_cases.pop_back(); // fewer load cases than the count
    EXPECT_EQ(StopNumber([&] { SaveWholeModel(path, model); }), kErrSubscriptOutOfRange);
    // Compared after both failed saves, so neither may have touched the file, even though the text
    // before the bad value could already be formed.
    EXPECT_EQ(ReadWholeFile(path), good);
    EXPECT_EQ(dir.Listing(), "FRAME.KMD\n");
}

} // namespace
} // namespace kvx
