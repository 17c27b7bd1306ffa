// The reordering program's tables: the structure records kept by their own numbers, the
// edge list of members and dependent-node links, and the maps between user and internal
// node numbers. The program's main owns one ReorderState for its run.
#pragma once

#include <string>

#include "model/model_data.h"
#include "platform/table.h"

namespace kvx::reorder {

inline constexpr int kEdgeCapacity = 200; // members plus dependent-node links

// The structure's tables hold the node, material, section and member records under their
// own numbers, the inclined node records in file order; elastic supports are copied
// through, not kept.
struct ReorderState : StructureData {
    // Files of the run.
    std::string data_directory;
    std::string model_file_name;
    std::string analysis_file_name;
    std::string map_file_name;
    std::string reserved_setting;

    // The record numbers in file order.
    Table<int> node_order{1, kMaxNodes};
    Table<int> material_order{1, kMaxMaterials};
    Table<int> section_order{1, kMaxSections};
    Table<int> member_order{1, kMaxMembers};

    // Edge list: rows 1..member_count are the members (start, end) under their numbers,
    // the rows after them the dependent-node links (node, master).
    Table2<int> edges{1, kEdgeCapacity, 1, 2};
    int edge_count = 0;
    Table<int> level{1, kEdgeCapacity}; // 0 = not reached yet

    Table<int> new_number{0, kMaxNodes}; // NEW: internal number of a user node, NEW(0) = 0
    Table<int> old_number{0, kMaxNodes}; // OLD: user node of an internal number

    int old_band_width = 0;
    int new_band_width = 0;
};

} // namespace kvx::reorder
