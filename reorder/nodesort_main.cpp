// Exercises NODESORT on an element list read from standard input: the node count, the
// element count, then per element its number of nodes and its nodes (blank or line
// separated). Prints the side list, then one line per old node: old and new number.
#include <cstdio>
#include <iostream>

#include "platform/error_stop.h"
#include "reorder/nodesort.h"

int main() {
    using namespace kvx::reorder;
    try {
        NodesortTables t;
        NodesortTables* tables = &t;
        long njo = 0, nelt = 0;
        if (!(std::cin >> njo >> nelt)) kvx::RaiseErrorStop(kvx::kErrInputPastEnd, "counts");
        if (njo < 0 || njo > kNodesortNodes || nelt < 0 || nelt > kNodesortElements)
            kvx::RaiseErrorStop(kvx::kErrSubscriptOutOfRange, "counts");
        for (long i = 1; i <= nelt; ++i) {
            long n = 0;
            if (!(std::cin >> n)) kvx::RaiseErrorStop(kvx::kErrInputPastEnd, "element");
            if (n < 0 || n > 4) kvx::RaiseErrorStop(kvx::kErrSubscriptOutOfRange, "element");
            tables->MTYP(i) = static_cast<int32_t>(n);
            for (long j = 1; j <= n; ++j) {
                long node = 0;
                if (!(std::cin >> node)) kvx::RaiseErrorStop(kvx::kErrInputPastEnd, "node");
                tables->JNODE(i, j) = static_cast<int32_t>(node);
            }
        }
        int32_t NJO = static_cast<int32_t>(njo), NELT = static_cast<int32_t>(nelt);
        NODESORT(NJO, NELT, tables->JNODE, tables->MTYP, tables->KDX, tables->JDX, std::cout);
        for (int32_t i = 1; i <= NJO; ++i)
            std::printf(" %5d%5d\n", i, tables->KDX(i));
        return 0;
    } catch (const kvx::ErrorStop& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
