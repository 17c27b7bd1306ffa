// Reading the structure records of the analysis data file into the solver's tables, with
// their checks (fatal errors 201-206) and their tables in the result listing.
#pragma once

#include <initializer_list>
#include <string>

#include "solver/solver_io.h"

namespace kvx::solver {

// The node number map file beside the analysis data file ("RNM"), or the identity map.
void ReadNodeNumberMap(SolverState& s);
void ReadNodes(SolverState& s, SolverIo& io);           // 201
void ReadMaterials(SolverState& s, SolverIo& io);       // 202
void ReadSections(SolverState& s, SolverIo& io);        // 203
void ReadMembers(SolverState& s, SolverIo& io);         // 204
void ReadElasticSupports(SolverState& s, SolverIo& io); // 204
void ReadInclinedNodes(SolverState& s, SolverIo& io);   // 206
// Cumulative restrained counts, NDOF and NFREE.
void CountFreeDofs(SolverState& s);
// The nodes with a restraint digit or an elastic support, in internal order.
void CollectReactionNodes(SolverState& s);

// The analysis data file; the general error stop when it is not open.
kvx::ValueStream& DataFile(SolverState& s);

} // namespace kvx::solver
