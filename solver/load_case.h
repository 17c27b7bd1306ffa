// One load-case section of the analysis data file: its header, node loads, prescribed
// displacements, member, temperature and prestress loads, each listed in the result
// listing and entered into the case's tables (fatal errors 501, 5011, 502, 503, 504).
#pragma once

#include <vector>

#include "solver/solver_io.h"

namespace kvx::solver {

// Reads and lists load case c, then leaves the equation load vector ready.
void ReadLoadCase(SolverState& s, SolverIo& io, int c);
void NodalLoads(SolverState& s, SolverIo& io);
void PrescribedDisplacements(SolverState& s, SolverIo& io);
void MemberLoads(SolverState& s, SolverIo& io);
void TemperatureLoads(SolverState& s, SolverIo& io);
void PrestressLoads(SolverState& s, SolverIo& io);

// Items named by a range pair (a, b): a..b for b > 0, a alone for b = 0, a and |b| for
// b < 0. The pair (a, -a), whose step would be 0, names a alone. Walked in a range-for
// without building a list.
struct PairItems {
    struct Iterator {
        long item, step;
        long left;
        int operator*() const { return static_cast<int>(item); }
        Iterator& operator++() { return item += step, --left, *this; }
        bool operator!=(const Iterator& end) const { return left != end.left; }
    };
    Iterator begin() const { return {first, step, count}; }
    Iterator end() const { return {0, 0, 0}; }
    long first, step, count;
};
PairItems RangePairItems(int a, int b);

} // namespace kvx::solver
