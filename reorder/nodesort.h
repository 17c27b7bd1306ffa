// Level numbering of the nodes of an element mesh over its distinct element sides.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/table.h"

namespace kvx::reorder {

inline constexpr int kNodesortElements = 3100;
inline constexpr int kNodesortNodes = 3000;
inline constexpr int kNodesortEdgeRows = 3200;
inline constexpr int kNodesortLevels = 3000; // the level table bounds the distinct sides

// The caller's tables, sized as the routine expects them.
struct NodesortTables {
    Table2<int32_t> JNODE{1, kNodesortElements, 1, 4}; // element, corner
    Table<int32_t> MTYP{1, kNodesortElements};         // nodes of each element (up to 4)
    Table<int32_t> KDX{1, kNodesortNodes};             // new number of each old node
    Table<int32_t> JDX{1, kNodesortNodes};             // old node of each new number
};

// Builds the list of distinct element sides (smaller node first), prints it on out (one
// line per side: a blank and the two nodes in fields of five), and numbers the nodes level
// by level from the first side; nodes on no side get the last numbers. KDX and JDX come
// back as inverse permutations of 1..NJO.
// Input outside the routine's requirements ends in the error stop: a node outside 1..NJO,
// more distinct sides than the level table holds (9); no side at all, a walk that would start
// from a side joining a node to itself (5).
void NODESORT(int32_t& NJO, int32_t& NELT, const Table2<int32_t>& JNODE, const Table<int32_t>& MTYP,
              Table<int32_t>& KDX, Table<int32_t>& JDX, std::ostream& out);

} // namespace kvx::reorder
