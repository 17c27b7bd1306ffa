// Renumbering changes no result: a badly numbered model solved as it is and solved after
// the reordering program gives the same displacements, member forces and reactions once
// the records are read in user numbers through the node number map. Both programs run as
// their real executables on the headless front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/text_file.h"
#include "model/value_stream.h"
#include "solver/support/run_fixture.h"
#include "solver/support/spawn.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

// Nodes numbered against the members (the band of the model as written is 9, after the
// walk a few), with an inclined roller, a node tied to its master, an elastic support, a
// reference node for a member angle, a pin and node-load ranges and pairs.
const char kModel[] = "SCATTERED\n"
                      "10,1,1,12,1,1\n"
                      "10,0,0,0,111111,0\n"
                      "3,4,0,0,10000,0\n"
                      "7,4,3,0,0,0\n"
                      "1,0,3,0,0,0\n"
                      "9,0,3,3,0,0\n"
                      "2,4,3,3,1000,7\n"
                      "5,8,3,0,0,0\n"
                      "8,8,0,0,111000,0\n"
                      "4,8,3,3,0,0\n"
                      "6,4,6,0,0,0\n"
                      "1,2.05E+08,7.9E+07,1.2E-05\n"
                      "1,.01,.005,.005,2E-05,1E-05,2E-05\n"
                      "1,10,3,1,1,0,0\n"
                      "2,3,7,1,1,0,0\n"
                      "3,7,1,1,1,0,0\n"
                      "4,1,10,1,1,45,0\n"
                      "5,1,9,1,1,0,0\n"
                      "6,9,2,1,1,0,0\n"
                      "7,7,5,1,1,0,0\n"
                      "8,5,8,1,1,0,0\n"
                      "9,5,4,1,1,0,0\n"
                      "10,4,2,1,1,0,0\n"
                      "11,7,6,1,1,-5,0\n"
                      "12,9,4,1,1,20,1\n"
                      "9,1000,2000,500,10,20,30\n"
                      "3,9,5\n"
                      "2,1,0\n"
                      "LOADS\n"
                      "3,0,3,1,1\n"
                      "7,0,5,0,-3,0,1,0\n"
                      "1,4,0,-2,0,0,0,.5\n"
                      "6,-9,1,0,2,0,0,0\n"
                      "1,3,8,-2,0\n"
                      "11,0,17,1,0\n"
                      "4,-8,12,-5,1\n"
                      "9,0,10\n"
                      "12,0,5,5,1,1,1,1\n"
                      "SETTLEMENT\n"
                      "1,1,0,0,0\n"
                      "5,0,-10,0,0,0,0,0\n"
                      "10,.001,0,0,0,0,.0002\n"
                      "COMBINED\n"
                      "2\n"
                      "1,1.5\n"
                      "2,-.5\n";

using test::RunProgram;

class Renumbering : public test::TempDirTest {};

// Record values of one run, keyed by user node number (or member number) and component.
struct Results {
    std::map<std::pair<int, int>, std::vector<float>> disp, force, react;
};

Results Read(const fs::path& dir, const std::map<int, int>& user_of, int cases) {
    auto bytes = [&](const char* ext) {
        return kvx::ReadWholeFile((dir / "MODEL").string() + ext);
    };
    const std::string dsp = bytes(".DSP"), frc = bytes(".FRC"), rac = bytes(".RAC");
    Results r;
    for (int rec = 1; std::size_t(rec) * 1200 <= dsp.size(); ++rec)
        for (int k = 1; k <= 6; ++k)
            for (int c = 1; c <= cases; ++c)
                r.disp[{user_of.at(rec), k}].push_back(
                    test::ResultSlot(dsp, kDisplacementRecords, rec, k, c));
    for (int rec = 1; std::size_t(rec) * 2400 <= frc.size(); ++rec)
        for (int k = 1; k <= 12; ++k)
            for (int c = 1; c <= cases; ++c)
                r.force[{rec, k}].push_back(test::ResultSlot(frc, kMemberForceRecords, rec, k, c));
    for (int rec = 1; std::size_t(rec) * 1202 <= rac.size(); ++rec) {
        int16_t n;
        std::memcpy(&n, rac.data() + (rec - 1) * 1202, 2);
        for (int k = 1; k <= 6; ++k)
            for (int c = 1; c <= cases; ++c)
                r.react[{user_of.at(n), k}].push_back(
                    test::ResultSlot(rac, kReactionRecords, rec, k, c));
    }
    return r;
}

void ExpectSame(const std::map<std::pair<int, int>, std::vector<float>>& direct,
                const std::map<std::pair<int, int>, std::vector<float>>& renumbered,
                const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(direct.size(), renumbered.size());
    double scale = 0;
    for (const auto& [key, v] : direct)
        for (float f : v)
            scale = std::max(scale, double(std::fabs(f)));
    ASSERT_GT(scale, 0);
    for (const auto& [key, v] : direct) {
        const auto it = renumbered.find(key);
        ASSERT_NE(it, renumbered.end()) << "number " << key.first;
        for (std::size_t c = 0; c < v.size(); ++c)
            EXPECT_NEAR(it->second[c], v[c], 2e-5 * scale)
                << "number " << key.first << " component " << key.second << " case " << c + 1;
    }
}

TEST_F(Renumbering, ReorderedModelGivesTheResultsOfTheModelAsWritten) {
    const fs::path direct = dir_.path() / "direct", reordered = dir_.path() / "reordered";
    for (const fs::path& d : {direct, reordered}) {
        fs::create_directory(d);
        fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data" / "FORM.dat", d / "FORM.dat");
    }
    WriteCrLf((direct / "MODEL.CDT").string(), kModel);
    WriteCrLf((reordered / "MODEL.KMD").string(), kModel);

    ASSERT_EQ(RunProgram("reorder/krvxrnm", reordered), 0);
    ASSERT_TRUE(fs::exists(reordered / "MODEL.CDT"));
    ASSERT_EQ(RunProgram("solver/korvex", reordered), 0);
    ASSERT_EQ(RunProgram("solver/korvex", direct), 0);

    // The map: user number, internal number per line. It must really renumber.
    std::map<int, int> identity, user_of;
    kvx::ValueStream map = kvx::ValueStream::FromFile((reordered / "MODEL.RNM").string());
    int moved = 0;
    while (!map.AtEnd()) {
        const int u = map.ReadInt(), i = map.ReadInt();
        user_of[i] = u;
        identity[u] = u;
        moved += u != i;
    }
    ASSERT_EQ(user_of.size(), 10u);
    EXPECT_GE(moved, 6);

    const Results a = Read(direct, identity, 2), b = Read(reordered, user_of, 2);
    ExpectSame(a.disp, b.disp, "displacements");
    ExpectSame(a.force, b.force, "member end forces");
    ExpectSame(a.react, b.react, "reactions");

    // Blank lines after the map's last pair end it like its end: the same results.
    const std::string dsp = kvx::test::ReadBytes((reordered / "MODEL.DSP").string());
    const std::string rnm = kvx::test::ReadBytes((reordered / "MODEL.RNM").string());
    kvx::test::WriteBytes((reordered / "MODEL.RNM").string(), rnm + "\r\n \r\n");
    ASSERT_EQ(RunProgram("solver/korvex", reordered), 0);
    EXPECT_EQ(kvx::test::ReadBytes((reordered / "MODEL.DSP").string()), dsp);
}

} // namespace
} // namespace kvx::solver
