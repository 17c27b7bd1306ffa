#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "common/temp_dir.h"
#include "common/tmux.h"
#include "model/text_file.h"
#include "platform/error_stop.h"
#include "reorder/nodesort.h"

namespace kvx::reorder {
namespace {

struct Result {
    std::string printed;
    std::vector<int> kdx; // new number of old nodes 1..NJO
    std::vector<int> jdx; // old node of new numbers 1..NJO
};

Result Sort(int njo, const std::vector<std::vector<int>>& elements) {
    NodesortTables t;
    int32_t NELT = static_cast<int32_t>(elements.size());
    int32_t NJO = njo;
    for (int i = 1; i <= NELT; ++i) {
        const auto& e = elements[i - 1];
        t.MTYP(i) = static_cast<int32_t>(e.size());
        for (std::size_t j = 0; j < e.size(); ++j)
            t.JNODE(i, static_cast<long>(j) + 1) = e[j];
    }
    std::ostringstream out;
    NODESORT(NJO, NELT, t.JNODE, t.MTYP, t.KDX, t.JDX, out);
    Result r{out.str(), {}, {}};
    for (int i = 1; i <= njo; ++i) {
        r.kdx.push_back(t.KDX(i));
        r.jdx.push_back(t.JDX(i));
    }
    return r;
}

TEST(NODESORT, TwoQuadrilateralsSharingASide) {
    const Result r = Sort(6, {{1, 2, 5, 4}, {2, 3, 6, 5}});
    EXPECT_EQ(r.printed, "     1    2\n"
                         "     2    5\n"
                         "     4    5\n"
                         "     1    4\n"
                         "     2    3\n"
                         "     3    6\n"
                         "     5    6\n");
    // 1, 2 from the first side; pass 1: 5 (2,5), 4 (1,4), 3 (2,3); pass 2: 6 (5,6).
    EXPECT_EQ(r.kdx, (std::vector<int>{1, 2, 5, 4, 3, 6}));
    EXPECT_EQ(r.jdx, (std::vector<int>{1, 2, 5, 4, 3, 6}));
}

TEST(NODESORT, RepeatedSideListedOnceAndUntouchedNodeLast) {
    const Result r = Sort(4, {{3, 1}, {1, 3}, {2, 3}});
    EXPECT_EQ(r.printed, "     1    3\n"
                         "     2    3\n");
    EXPECT_EQ(r.kdx, (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(r.jdx, (std::vector<int>{1, 3, 2, 4}));
}

TEST(NODESORT, SecondNodeSharedWithTheFirstNodeOfTheExpandedRow) {
    // Sides (3,4), (1,3): row 2's second node 3 is row 1's first; its first node 1 is the far
    // end. Node 2 is on no side.
    const Result r = Sort(4, {{3, 4}, {1, 3}});
    EXPECT_EQ(r.printed, "     3    4\n     1    3\n");
    EXPECT_EQ(r.kdx, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(r.jdx, (std::vector<int>{3, 4, 1, 2}));
}

// The driver program: the element list on standard input; the side list, then each old node
// and its new number on standard output. Input it cannot take ends with status 1 and prints
// nothing on standard output.
TEST(NodesortProgram, PrintsTheSidesAndTheNewNumberOfEachNode) {
    test::TempDir dir;
    auto run = [&](const std::string& input, std::string& out) {
        test::WriteBytes(dir.File("in"), input);
        const std::string command =
            test::ShellQuote(std::string(KVX_BIN_DIR) + "/reorder/nodesort") + " < " +
            test::ShellQuote(dir.File("in")) + " > " + test::ShellQuote(dir.File("out")) + " 2> " +
            test::ShellQuote(dir.File("err"));
        const int status = std::system(command.c_str());
        out = ReadWholeFile(dir.File("out"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // A line, a line and a quadrilateral: sides (2,3), (1,3), (3,5), (4,5), (2,4). Row 1
    // numbers 2 and 3; its pass reaches (1,3) (1 gets 3), (3,5) (5 gets 4), (2,4) (4 gets 5).
    std::string out;
    EXPECT_EQ(run("5 3\n2 2 3\n2 1 3\n4 2 3 5 4\n", out), 0);
    EXPECT_EQ(out, "     2    3\n     1    3\n     3    5\n     4    5\n     2    4\n"
                   "     1    3\n     2    1\n     3    2\n     4    5\n     5    4\n");
    const char* refused[] = {
        "5 1\n5 1 2 3 4 5\n", // an element of five nodes
        "3001 1\n2 1 2\n",    // more nodes than the tables hold
        "3 2\n2 1 2\n",       // the list ends early
        "3 1\n2 1 x\n",       // not a number
    };
    for (const char* input : refused) {
        EXPECT_EQ(run(input, out), 1) << input;
        EXPECT_EQ(out, "") << input;
    }
}

TEST(NODESORT, UntouchedNodesInAscendingOrder) {
    const Result r = Sort(6, {{4, 2}, {5, 6, 4}});
    // Sides (2,4), (5,6), (4,6), (4,5); 2 -> 1, 4 -> 2; pass 1 reaches (4,6): 6 -> 3 and
    // (4,5): 5 -> 4; then the untouched 1 and 3.
    EXPECT_EQ(r.printed, "     2    4\n     5    6\n     4    6\n     4    5\n");
    EXPECT_EQ(r.kdx, (std::vector<int>{5, 1, 6, 2, 4, 3}));
    EXPECT_EQ(r.jdx, (std::vector<int>{2, 4, 6, 5, 1, 3}));
}

TEST(NODESORT, CollapsedCornerIsASideLikeAnyOther) {
    // A triangle given as a quadrilateral with its last corner repeated: sides (1,2), (2,3),
    // (3,3), (1,3) in that order. Row 1 numbers 1 and 2; the first pass reaches (2,3) (3
    // gets 3) and (1,3); the second reaches (3,3) through (2,3), its far end already numbered.
    const Result r = Sort(3, {{1, 2, 3, 3}});
    EXPECT_EQ(r.printed, "     1    2\n     2    3\n     3    3\n     1    3\n");
    EXPECT_EQ(r.kdx, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.jdx, (std::vector<int>{1, 2, 3}));
}

TEST(NODESORT, InputOutsideTheRequirementsStops) {
    auto stop = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorStop& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(stop([] { Sort(3, {{1, 4}}); }), kErrSubscriptOutOfRange); // node above NJO
    EXPECT_EQ(stop([] { Sort(3, {{0, 2}}); }), kErrSubscriptOutOfRange);
    EXPECT_EQ(stop([] { Sort(3, {{2}}); }), kErrIllegalFunctionCall); // one-node element
    EXPECT_EQ(stop([] { Sort(3, {}); }), kErrIllegalFunctionCall);    // no side
    // A node only on a side of itself: the walk would open a level on it.
    EXPECT_EQ(stop([] { Sort(3, {{1, 2}, {3, 3}}); }), kErrIllegalFunctionCall);
    // More distinct sides than the level table holds: a chain over 3000 nodes (2999 sides)
    // and two more.
    std::vector<std::vector<int>> chain;
    for (int i = 1; i < 3000; ++i)
        chain.push_back({i, i + 1});
    chain.push_back({1, 3});
    chain.push_back({1, 4});
    EXPECT_EQ(stop([&] { Sort(3000, chain); }), kErrSubscriptOutOfRange);
}

} // namespace
} // namespace kvx::reorder
