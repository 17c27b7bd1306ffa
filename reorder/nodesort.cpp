/*
 * Numbers the nodes of an element mesh by walking its sides level by level. The elements are first
 * reduced to a list of distinct sides in IHEN, which is printed and then serves as the edge list.
 * JUN holds the level of each side, 0 while unreached, and KDX and JDX are filled together as
 * nodes are met. The order of the elements and their corners decides the first side and so the
 * whole numbering.
 */
#include "reorder/nodesort.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/error_stop.h"

namespace kvx::reorder {

void NODESORT(int32_t& NJO, int32_t& NELT, const Table2<int32_t>& JNODE, const Table<int32_t>& MTYP,
              Table<int32_t>& KDX, Table<int32_t>& JDX, std::ostream& out) {
    Table2<int32_t> IHEN(1, kNodesortEdgeRows, 1, 2);
    Table<int32_t> JUN(1, kNodesortLevels);
    int32_t NHEN = 0;

    // Distinct sides, corner J to J + 1, the last corner back to the first.
    for (int32_t I = 1; I <= NELT; ++I) {
        const int32_t corners = MTYP(I);
        if (corners > 4) RaiseErrorStop(kErrSubscriptOutOfRange, "element corners");
        for (int32_t J = 1; J <= corners; ++J) {
            int32_t J1 = JNODE(I, J);
            // The last corner closes the outline: corners 4, 9, 2 give the sides 4-9, 2-9 and 2-4.
            // An element with one corner gives a side from that node to itself.
            int32_t J2 = JNODE(I, J == corners ? 1 : J + 1);
            // With the smaller node first, a side shared by two elements compares equal whichever
            // way each runs through it. It also lets the range test below check only J1 at the
            // bottom and J2 at the top.
            if (J1 > J2) std::swap(J1, J2);
            if (J1 < 1 || J2 > NJO)
                RaiseErrorStop(kErrSubscriptOutOfRange, "element " + std::to_string(I) +
                                                            " names a node outside 1.." +
                                                            std::to_string(NJO));
            bool IEXST = false;
            for (int32_t k = 1; k <= NHEN && !IEXST; ++k)
                IEXST = IHEN(k, 1) == J1 && IHEN(k, 2) == J2;
            if (IEXST) continue;
            ++NHEN;
            IHEN(NHEN, 1) = J1;
            IHEN(NHEN, 2) = J2;
        }
    }
    if (NHEN < 1) RaiseErrorStop(kErrIllegalFunctionCall, "no element side");

    for (int32_t k = 1; k <= NHEN; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, " %5d%5d\n", static_cast<int>(IHEN(k, 1)),
                      static_cast<int>(IHEN(k, 2)));
        out << line;
    }

    // KDX must start at 0, since 0 is how the walk recognises a node without a number. JDX needs
    // no clearing: its entries 1..NJO are all written.
    for (int32_t i = 1; i <= NJO; ++i)
        KDX(i) = 0;
    // JUN has 3000 entries against 3200 rows in IHEN, so a list of 3001 sides stops here, after it
    // has been printed.
    for (int32_t k = 1; k <= NHEN; ++k)
        JUN(k) = 0;

    int32_t NEWJ = 0;
    auto give = [&](int32_t node) {
        ++NEWJ;
        KDX(node) = NEWJ;
        JDX(NEWJ) = node;
    };
    // A side of one node (a collapsed corner) is walked like any other; only a walk that
    // would start from one would give its node two numbers.
    auto start = [&](int32_t row) {
        if (IHEN(row, 1) == IHEN(row, 2))
            RaiseErrorStop(kErrIllegalFunctionCall, "the walk starts from a side of one node " +
                                                        std::to_string(IHEN(row, 1)));
        give(IHEN(row, 1));
        give(IHEN(row, 2));
    };
    int32_t JBN = 1;
    JUN(1) = 1;
    start(1);

    for (;;) {
        bool found = false;
        for (int32_t j = 1; j <= NHEN; ++j) {
            if (JUN(j) != JBN) continue;
            for (int32_t k = 1; k <= NHEN; ++k) {
                if (JUN(k) != 0) continue;
                int side = 0;
                if (IHEN(k, 1) == IHEN(j, 1) || IHEN(k, 1) == IHEN(j, 2)) {
                    side = 1;
                } else if (IHEN(k, 2) == IHEN(j, 1) || IHEN(k, 2) == IHEN(j, 2)) {
                    side = 2;
                }
                if (side == 0) continue;
                JUN(k) = JBN + 1;
                const int32_t far = IHEN(k, 3 - side);
                // A side that closes a loop has its far end numbered already; it gets a level but
                // does not keep the walk going.
                if (KDX(far) == 0) {
                    found = true;
                    give(far);
                }
            }
        }
        if (found) {
            ++JBN;
            continue;
        }
        int32_t fresh = 0;
        for (int32_t k = 1; k <= NHEN && fresh == 0; ++k)
            if (JUN(k) == 0) fresh = k;
        if (fresh == 0) break;
        ++JBN;
        JUN(fresh) = JBN;
        start(fresh);
    }
    // Nodes on no side follow in ascending order; the loop ends early once NJO numbers are given.
    for (int32_t i = 1; i <= NJO && NEWJ < NJO; ++i)
        if (KDX(i) == 0) give(i);
}

} // namespace kvx::reorder
