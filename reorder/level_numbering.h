// Internal node numbers by a breadth-first walk over the members and dependent-node links,
// level by level from member 1, so that joined nodes get close numbers.
#pragma once

#include "reorder/reorder_screen.h"
#include "reorder/reorder_state.h"

namespace kvx::reorder {

// Appends the dependent-node links to the edge list, fills NEW and OLD for nodes 1 to
// node_count and gives the nodes that no member and no link reaches the last numbers and
// the full restraint code. Shows the reached rows in the progress popup.
// Input the walk is not defined for ends in the error stop before anything is numbered:
// node or member numbers that do not run 1..count, a member or link joining a node to
// itself or naming a node without record (5), more rows than the edge list holds or a
// reference above 200 (9), a model with neither members nor links (5).
void NumberNodesByLevel(ReorderState& s, ReorderScreen& screen);

} // namespace kvx::reorder
