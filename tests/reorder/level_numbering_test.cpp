#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "common/stop_number.h"
#include "platform/error_stop.h"
#include "reorder/level_numbering.h"

namespace kvx::reorder {
namespace {

using test::StopNumber;

// Nodes 1..n in file order, members 1..m from the pairs, masters (node, master).
void Build(ReorderState& s, int n, const std::vector<std::pair<int, int>>& members,
           const std::vector<std::pair<int, int>>& masters = {}) {
    s.node_count = n;
    for (int i = 1; i <= n; ++i) {
        s.nodes(i).number = i;
        s.node_order(i) = i;
    }
    s.member_count = static_cast<int>(members.size());
    for (int k = 1; k <= s.member_count; ++k) {
        // The state's tables count from 1 and the vector from 0, hence k - 1 on the right.
        s.members(k).number = k;
        s.members(k).start = members[k - 1].first;
        s.members(k).end = members[k - 1].second;
        s.member_order(k) = k;
    }
    for (auto [node, master] : masters)
        s.nodes(node).master = master;
}

// Entry i - 1 holds the new number of old node i: {3, 5, 1, 4, 2} means that old node 1 becomes 3
// and old node 3 becomes 1.
std::vector<int> News(const ReorderState& s) {
    std::vector<int> v;
    for (int i = 1; i <= s.node_count; ++i)
        v.push_back(s.new_number(i));
    return v;
}

// Passing for each old node also proves that no two nodes share a new number, since one entry of
// old_number cannot give back two different nodes.
void ExpectInverse(const ReorderState& s) {
    for (int i = 1; i <= s.node_count; ++i)
        EXPECT_EQ(s.old_number(s.new_number(i)), i);
}

TEST(NumberNodesByLevel, Chain) {
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 4, {{1, 2}, {2, 3}, {3, 4}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{1, 2, 3, 4}));
    // Row 1 starts the walk, giving its start node 1 and its end node 2, and is not shown; rows 2
    // and 3 appear as they are reached.
    EXPECT_EQ(screen.progress, " 2 3");
    EXPECT_EQ(screen.events, (std::vector<std::string>{"open progress", "close progress"}));
}

TEST(NumberNodesByLevel, OneNodePerLevel) {
    // Members (3,5), (5,1), (1,4), (4,2): 3 -> 1, 5 -> 2, then 1, 4, 2 one per level.
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 5, {{3, 5}, {5, 1}, {1, 4}, {4, 2}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{3, 5, 1, 4, 2}));
    EXPECT_EQ(screen.progress, " 2 3 4");
    ExpectInverse(s);
    EXPECT_EQ(s.edge_count, 4);
}

TEST(NumberNodesByLevel, SharedEndNodeNumbersTheStartNode) {
    // Row 2 shares its end node 2 with row 1: its start node 3 is the far end.
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 3, {{1, 2}, {3, 2}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{1, 2, 3}));
}

TEST(NumberNodesByLevel, EndNodeSharedWithTheStartNodeOfTheExpandedRow) {
    // Row 2's end node 1 is row 1's start node: side 2, its start node 3 the far end.
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 3, {{1, 2}, {3, 1}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(screen.progress, " 2");
}

TEST(NumberNodesByLevel, MasterOnNoMemberIsReachedThroughItsLink) {
    // Node 2 follows node 3, which no member touches: link row 2 = (2, 3).
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 3, {{1, 2}}, {{2, 3}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.edge_count, 2);
    EXPECT_EQ(s.edges(2, 1), 2);
    EXPECT_EQ(s.edges(2, 2), 3);
    EXPECT_EQ(s.nodes(3).restraint, 0.0f); // reached: not fixed
    EXPECT_EQ(screen.progress, " 2");
}

TEST(NumberNodesByLevel, SeparateFramesOpenANewLevel) {
    // (1,2), (2,3), (4,5) and node 6 dependent on 5 keep their numbers; row 4 is (6,5).
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 6, {{1, 2}, {2, 3}, {4, 5}}, {{6, 5}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Row 3 shares no node with rows 1 and 2, so it starts afresh as row 1 did: nodes 4 and 5 take
    // the next numbers and the row is not shown. Row 4 is then reached through node 5 and numbers
    // node 6.
    EXPECT_EQ(screen.progress, " 2 4");
}

TEST(NumberNodesByLevel, UnreachedNodesComeLastFullyFixed) {
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 5, {{2, 3}, {3, 1}});
    // One node starts partly restrained and the other free, to show that the full fixing replaces
    // whatever was there.
    s.nodes(4).restraint = 100000;
    s.nodes(5).restraint = 0;
    NumberNodesByLevel(s, screen);
    // Row 1 = (2,3) gives node 2 number 1 and node 3 number 2, row 2 = (3,1) gives node 1 number
    // 3, and nodes 4 and 5, on no row, follow in ascending order.
    EXPECT_EQ(News(s), (std::vector<int>{3, 1, 2, 4, 5}));
    EXPECT_EQ(screen.progress, " 2K-NODE?   4 5");
    EXPECT_EQ(s.nodes(4).restraint, 111111.0f);
    EXPECT_EQ(s.nodes(5).restraint, 111111.0f);
    EXPECT_EQ(s.nodes(1).restraint, 0.0f);
}

TEST(NumberNodesByLevel, RowReachedFromTwoRowsIsMarkedOnce) {
    // Row 4 (3,4) touches rows 2 and 3 of level 2: marked by row 2 alone, shown once.
    ReorderState s;
    HeadlessReorderScreen screen;
    Build(s, 4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}});
    NumberNodesByLevel(s, screen);
    EXPECT_EQ(News(s), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(screen.progress, " 2 3 4");
    // Row 1 is level 1, rows 2 and 3 touch its nodes 1 and 2 and form level 2, so row 4 falls in
    // level 3.
    EXPECT_EQ(s.level(4), 3);
}

TEST(NumberNodesByLevel, InputOutsideTheRequirementsStops) {
    struct Case {
        const char* what;
        std::function<void(ReorderState&)> build;
        int number;
    };
    // Numbers that break the model's own rules give the illegal call stop; a node number or row
    // count beyond the tables' 200 gives the subscript stop. Node 5 in a model of 3 nodes is
    // therefore the first kind, master 201 the second.
    const Case cases[] = {
        {"node numbers skip a value",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}});
             s.node_order(3) = 4;
         },
         kErrIllegalFunctionCall},
        {"a node number twice",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}});
             s.node_order(3) = 2;
         },
         kErrIllegalFunctionCall},
        {"member numbers skip a value",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}, {2, 3}});
             s.member_order(2) = 3;
         },
         kErrIllegalFunctionCall},
        {"member on a node without record",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}, {2, 5}});
         },
         kErrIllegalFunctionCall},
        {"member joining a node to itself",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}, {3, 3}});
         },
         kErrIllegalFunctionCall},
        {"node its own master",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}}, {{3, 3}});
         },
         kErrIllegalFunctionCall},
        {"master above 200",
         [](ReorderState& s) {
             Build(s, 3, {{1, 2}}, {{3, 201}});
         },
         kErrSubscriptOutOfRange},
        {"no member and no link", [](ReorderState& s) { Build(s, 3, {}); },
         kErrIllegalFunctionCall},
        {"members and links above 200",
         [](ReorderState& s) {
             std::vector<std::pair<int, int>> chain;
             for (int i = 1; i <= 200; ++i)
                 chain.push_back({i, i % 200 + 1});
             // The ring closes with member 200 = (200,1) and fills 200 edge rows by itself; the
             // single link makes row 201.
             Build(s, 200, chain, {{7, 3}});
         },
         kErrSubscriptOutOfRange},
    };
    for (const Case& c : cases) {
        ReorderState s;
        HeadlessReorderScreen screen;
        c.build(s);
        EXPECT_EQ(StopNumber([&] { NumberNodesByLevel(s, screen); }), c.number) << c.what;
        EXPECT_TRUE(screen.events.empty()) << c.what; // stopped before the popup opened
    }
}

TEST(NumberNodesByLevel, RunsTwiceOnFreshState) {
    // A second run in the same process must give the same numbers, so nothing may carry over
    // outside the state and the screen.
    for (int run = 0; run < 2; ++run) {
        ReorderState s;
        HeadlessReorderScreen screen;
        Build(s, 5, {{3, 5}, {5, 1}, {1, 4}, {4, 2}});
        NumberNodesByLevel(s, screen);
        EXPECT_EQ(News(s), (std::vector<int>{3, 5, 1, 4, 2}));
    }
}

} // namespace
} // namespace kvx::reorder
