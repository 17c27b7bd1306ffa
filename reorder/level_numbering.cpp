#include "reorder/level_numbering.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"
#include "platform/error_stop.h"

namespace kvx::reorder {

namespace {

[[noreturn]] void Unfit(const std::string& what) {
    RaiseErrorStop(kErrIllegalFunctionCall, what);
}

// Every number 1..count exactly once among the records in file order.
void CheckRunsFromOne(const Table<int>& order, int count, const char* group) {
    Table<int> seen(1, std::max(count, 0));
    for (int r = 1; r <= count; ++r) {
        const int n = order(r);
        // The range test must come first, as n then indexes seen. With count records, all in range
        // and none repeated, no number can be missing.
        if (n < 1 || n > count || seen(n))
            Unfit(std::string(group) + " numbers do not run from 1 to " + std::to_string(count));
        seen(n) = 1;
    }
}

// A node that a record names: within the node table, else the stop names the record
// ("member 3") and the node ("end node 12").
void CheckNodeReference(const ReorderState& s, double n, const std::string& record,
                        const char* what, int lowest = 0) {
    const auto named = [&](double shown, const std::string& beyond) {
        return record + ": " + what + " " + std::to_string(static_cast<long long>(shown)) +
               " beyond the " + beyond;
    };
    if (n > kMaxNodes || n < lowest)
        RaiseErrorStop(
            kErrSubscriptOutOfRange,
            named(std::clamp(n, -1e9, 1e9), std::to_string(kMaxNodes) + " nodes a model holds"));
    if (n < 1 || n > s.node_count) Unfit(named(n, std::to_string(s.node_count) + " nodes"));
}

void CheckInput(const ReorderState& s) {
    CheckRunsFromOne(s.node_order, s.node_count, "node");
    CheckRunsFromOne(s.member_order, s.member_count, "member");
    int links = 0;
    for (int i = 1; i <= s.member_count; ++i) {
        const MemberRecord& m = s.members(i);
        const std::string member = "member " + std::to_string(i);
        CheckNodeReference(s, m.start, member, "start node");
        CheckNodeReference(s, m.end, member, "end node");
        // A negative angle names the node that fixes the member's x-y plane.
        if (m.angle < 0)
            CheckNodeReference(s, std::nearbyint(-static_cast<double>(m.angle)), member,
                               "reference node", 1);
        if (m.start == m.end) Unfit(member + " joins a node to itself");
    }
    for (int i = 1; i <= s.node_count; ++i) {
        const int master = s.nodes(i).master;
        if (master == 0) continue;
        CheckNodeReference(s, master, "node " + std::to_string(i), "master node");
        if (master == i) Unfit("node " + std::to_string(i) + " is its own master");
        ++links;
    }
    if (s.member_count + links > kEdgeCapacity)
        RaiseErrorStop(kErrSubscriptOutOfRange,
                       "members and dependent-node links above " + std::to_string(kEdgeCapacity));
    if (s.member_count + links < 1) Unfit("no member and no dependent node");
}

// The only place that hands out numbers; it keeps new_number and old_number inverse to each other.
// The node must not have a number yet.
void Give(ReorderState& s, int& c, int node) {
    ++c;
    s.new_number(node) = c;
    s.old_number(c) = node;
}

} // namespace

void NumberNodesByLevel(ReorderState& s, ReorderScreen& screen) {
    CheckInput(s);
    screen.OpenProgress();
    const int n_nodes = s.node_count;

    // Links after the members.
    s.edge_count = s.member_count;
    for (int k = 1; k <= s.member_count; ++k) {
        s.edges(k, 1) = s.members(k).start;
        s.edges(k, 2) = s.members(k).end;
    }
    for (int i = 1; i <= n_nodes; ++i) {
        const int master = s.nodes(i).master;
        if (master > 0) {
            ++s.edge_count;
            s.edges(s.edge_count, 1) = i;
            s.edges(s.edge_count, 2) = master;
        }
    }
    const int ne = s.edge_count;
    s.new_number.Clear();
    s.old_number.Clear();
    // Level 0 marks a row the walk has not reached.
    for (int k = 1; k <= ne; ++k)
        s.level(k) = 0;

    int c = 0;
    int l = 1;
    s.level(1) = 1;
    Give(s, c, s.edges(1, 1));
    Give(s, c, s.edges(1, 2));

    // Example with rows 5-2, 2-7 and 7-5: row 1 gives node 5 number 1 and node 2 number 2. Row 2
    // touches node 2, so its far end 7 gets number 3. Row 3 touches node 5 with its second end;
    // its far end 7 already has a number, so the row only gets its level.
    for (;;) {
        bool numbered = false;
        for (int j = 1; j <= ne; ++j) {
            if (s.level(j) != l) continue;
            for (int k = 1; k <= ne; ++k) {
                if (s.level(k) != 0) continue;
                int side = 0;
                if (s.edges(k, 1) == s.edges(j, 1) || s.edges(k, 1) == s.edges(j, 2)) {
                    side = 1;
                } else if (s.edges(k, 2) == s.edges(j, 1) || s.edges(k, 2) == s.edges(j, 2)) {
                    side = 2;
                }
                if (side == 0) continue;
                s.level(k) = l + 1;
                screen.ProgressPrint(IntegerWithBlank(k));
                // 3 - side picks the other column: 2 for side 1, 1 for side 2.
                const int far = s.edges(k, 3 - side);
                if (s.new_number(far) == 0) {
                    numbered = true;
                    Give(s, c, far);
                }
            }
        }
        if (numbered) {
            ++l;
            continue;
        }
        // Rows of every earlier level have been searched, so a row still at level 0 shares no node
        // with the numbered ones. Both its ends are therefore new and can go to Give unchecked.
        int fresh = 0;
        for (int k = 1; k <= ne && fresh == 0; ++k)
            if (s.level(k) == 0) fresh = k;
        if (fresh == 0) break;
        ++l;
        s.level(fresh) = l;
        Give(s, c, s.edges(fresh, 1));
        Give(s, c, s.edges(fresh, 2));
    }

    if (c < n_nodes) {
        screen.ProgressPrint(kUnreachedNodes);
        for (int i = 1; i <= n_nodes; ++i) {
            if (s.new_number(i) != 0) continue;
            screen.ProgressPrint(IntegerWithBlank(i));
            Give(s, c, i);
            // The change is made in the node table itself, from which WriteStructureTables later
            // writes the record.
            s.nodes(i).restraint = kFullRestraint;
        }
    }
    if (c != n_nodes)
        Unfit("the walk gave " + std::to_string(c) + " numbers to " + std::to_string(n_nodes) +
              " nodes");
    screen.CloseProgress();
}

} // namespace kvx::reorder
